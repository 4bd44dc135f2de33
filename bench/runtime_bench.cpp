#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "bench/allocation_counter.h"
#include "platform/content/registration.h"
#include "platform/content/wired_event.h"
#include "platform/core/event.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {

// The target of wired calls in the benchmarks.
class WiredReceiver : public Component {
public:
    int32_t total = 0;
    void Take(int32_t v) { total += v; }
};

TUMBLE_REGISTER(WiredReceiver) {
    t.Base<Component>().Method("Take", &WiredReceiver::Take);
}

namespace {

struct Listener {
    int hits = 0;
    void Hit(int v) { hits += v; }
};

// Raises an event whose handler list has not changed since the last raise, counting allocations.
template <typename Listeners>
void RaiseUnchanged(benchmark::State& state, Event<int>& event, Listeners& listeners) {
    event.Invoke(1);
    size_t before = bench::Allocations();
    for (auto _ : state)
        event.Invoke(1);
    state.counters["allocations"] = static_cast<double>(bench::Allocations() - before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(listeners.data());
}

void BM_EventRaise(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    Event<int> event;
    for (Listener& l : listeners)
        event.Add(Delegate<void(int)>::Bind<&Listener::Hit>(&l));
    RaiseUnchanged(state, event, listeners);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(8)->Arg(64);

// The baseline an event raise is measured against: a plain loop over {object, function} pairs, the least a
// multicast call can do.
void BM_PlainLoopRaise(benchmark::State& state) {
    struct Pair {
        void* object;
        void (*function)(void*, int);
    };
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    std::vector<Pair> pairs;
    for (Listener& l : listeners)
        pairs.push_back({&l, [](void* o, int v) { static_cast<Listener*>(o)->Hit(v); }});
    benchmark::DoNotOptimize(pairs.data());
    for (auto _ : state) {
        for (const Pair& p : pairs)
            p.function(p.object, 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(listeners.front().hits);
}
BENCHMARK(BM_PlainLoopRaise)->Arg(1)->Arg(8)->Arg(64);

// Handlers bound to Objects: each call first checks the target's slot and generation.
void BM_EventRaiseToObjects(benchmark::State& state) {
    struct Target : Object {
        int hits = 0;
        void Hit(int v) { hits += v; }
    };
    std::vector<std::unique_ptr<Target>> targets;
    Event<int> event;
    for (int64_t i = 0; i < state.range(0); ++i) {
        targets.push_back(std::make_unique<Target>());
        event.Add(Delegate<void(int)>::Bind<&Target::Hit>(targets.back().get()));
    }
    RaiseUnchanged(state, event, targets);
}
BENCHMARK(BM_EventRaiseToObjects)->Arg(1)->Arg(8)->Arg(64);

// A wired event with one content call and one listener, raised as a stick or a button raises it.
void BM_WiredEventRaise(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    auto* receiver = SceneNode::Create("receiver")->AddComponent<WiredReceiver>();
    WiredEvent<int32_t> event;
    WiredCall call;
    call.target = receiver;
    call.method = "Take";
    if (!detail::ResolveWiredCall(call, &typeid(int32_t)).empty())
        state.SkipWithError("the call does not resolve");
    event.AddCall(call);
    event.AddListener(Delegate<void(int32_t)>::Bind<&WiredReceiver::Take>(receiver));
    event.Invoke(1);
    size_t before = bench::Allocations();
    for (auto _ : state)
        event.Invoke(1);
    state.counters["allocations/raise"] = benchmark::Counter(
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(receiver->total);
}
BENCHMARK(BM_WiredEventRaise);

// The same with a handler added and removed between raises: the copy-on-write path.
void BM_EventRaiseAfterChange(benchmark::State& state) {
    Listener a, b;
    Event<int> event;
    event.Add(Delegate<void(int)>::Bind<&Listener::Hit>(&a));
    auto extra = Delegate<void(int)>::Bind<&Listener::Hit>(&b);
    for (auto _ : state) {
        event.Add(extra);
        event.Invoke(1);
        event.Remove(extra);
    }
}
BENCHMARK(BM_EventRaiseAfterChange);

class Idle : public Component {};

// One engine frame with N enabled components that do nothing: the runtime's per-component overhead.
void BM_FrameOfIdleComponents(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    SceneNode* root = SceneNode::Create("root");
    for (int64_t i = 0; i < state.range(0); ++i)
        SceneNode::Create("n", root)->AddComponent<Idle>();
    engine.Frame(1.0f / 60.0f);
    size_t before = bench::Allocations();
    for (auto _ : state)
        engine.Frame(1.0f / 60.0f);
    state.counters["allocations/frame"] = benchmark::Counter(
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["ns/component"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble

namespace tumble {
namespace {

class Ticking : public Component {
public:
    int ticks = 0;

protected:
    void OnFrame() override { ++ticks; }
};

// The same frame where every component overrides its frame hook: the cost of one hook call each.
void BM_FrameOfTickingComponents(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    SceneNode* root = SceneNode::Create("root");
    for (int64_t i = 0; i < state.range(0); ++i)
        SceneNode::Create("n", root)->AddComponent<Ticking>();
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state)
        engine.Frame(1.0f / 60.0f);
    state.counters["ns/component"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfTickingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble
