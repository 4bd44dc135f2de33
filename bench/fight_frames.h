#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/allocation_counter.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace tumble::bench {

// Times `frame` (one steady frame of a fight among `entities` entities) and reports the heap allocations
// per frame, the scene's new root nodes per frame (effect objects that are not handed out again would show
// here) and the time of one entity's share of a frame.
template <typename Frame>
void MeasureFightFrames(benchmark::State& state, Engine& engine, int entities, Frame&& frame) {
    const size_t nodesBefore = engine.ActiveScene().Roots().size();
    const size_t before = Allocations();
    for (auto _ : state)
        frame();
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
    state.counters["effect_objects/frame"] = benchmark::Counter(
        static_cast<double>(engine.ActiveScene().Roots().size()) - static_cast<double>(nodesBefore),
        benchmark::Counter::kAvgIterations);
    state.counters["per_entity"] =
        benchmark::Counter(static_cast<double>(entities),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace tumble::bench
