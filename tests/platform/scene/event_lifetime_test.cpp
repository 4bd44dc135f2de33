/*
 * Covers handlers that destroy components while an event is being raised. Herald raises a plain
 * Event or a WiredEvent, and its Strike handler destroys another Herald at once, either a later
 * listener or the event's own owner. The raise must then skip handlers whose target is gone, still
 * reach the others in order, and finish even though the event's owner no longer exists. The shared
 * log gives the order of calls that the tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/wired_event.h"
#include "platform/core/event.h"
#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"

namespace tumble {

// Raises its event and its wired event; the handlers it reaches record into `log`.
class Herald : public Component {
public:
    // Set by the fixture's SetUp and null again after TearDown. The engine is destroyed later than
    // that, so OnDestroyed must not write to it.
    static inline std::vector<std::string>* log = nullptr;
    Event<> shout;
    WiredEvent<> wired;
    std::string label = "herald";
    void Hear() { log->push_back(label + ".Hear"); }
    // Becomes null when the victim is destroyed, which is why both users check it first.
    Ref<Herald> victim;  // what Strike destroys at once
    void Strike() {
        log->push_back(label + ".Strike");
        if (Herald* v = victim.get()) DestroyImmediate(&v->Node());
    }

protected:
    void OnDestroyed() override {
        // The teardown unsubscribes, as owners did by hand before subscriptions were owned by components.
        if (Herald* v = victim.get()) v->shout.Remove(Delegate<void()>::Bind<&Herald::Hear>(this));
        Component::OnDestroyed();
    }
};

// Wired calls find their method by name, so a handler has to be registered here before a WiredCall
// can reach it.
TUMBLE_REGISTER(Herald) {
    t.Base<Component>().Method("Hear", &Herald::Hear).Method("Strike", &Herald::Strike);
}

namespace {

class EventLifetime : public ::testing::Test {
protected:
    void SetUp() override { Herald::log = &log; }
    void TearDown() override { Herald::log = nullptr; }

    Herald* Make(const std::string& label) {
        auto* h = SceneNode::Create(label)->AddComponent<Herald>();
        h->label = label;
        return h;
    }
    // Binds the target and method name by hand before the call is added to an event, and fails the
    // test if the method cannot be resolved.
    static WiredCall Call(Herald* target, const std::string& method) {
        WiredCall call;
        call.target = target;
        call.method = method;
        EXPECT_EQ(detail::ResolveWiredCall(call, nullptr), "");
        return call;
    }

    Engine engine;
    std::vector<std::string> log;
};

TEST_F(EventLifetime, AHandlerThatDestroysAnotherListenerAtOnceKeepsItFromBeingCalled) {
    Herald* source = Make("source");
    Herald* killer = Make("killer");
    Herald* victim = Make("victim");
    Herald* after = Make("after");
    killer->victim = victim;
    victim->victim = source;  // its teardown takes its handler out of the source
    // Strike destroys the victim, whose teardown removes its own handler from this event in the
    // middle of the raise. The list shrinks from three to two, and the last handler must still be
    // called exactly once.
    source->shout.Add(Delegate<void()>::Bind<&Herald::Strike>(killer));
    source->shout.Add(Delegate<void()>::Bind<&Herald::Hear>(victim));
    source->shout.Add(Delegate<void()>::Bind<&Herald::Hear>(after));
    source->shout.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"killer.Strike", "after.Hear"}));
    EXPECT_EQ(source->shout.Count(), 2u);
}

TEST_F(EventLifetime, AWiredCallThatDestroysTheEventsOwnerEndsTheRaiseSafely) {
    Herald* owner = Make("owner");
    Herald* killer = Make("killer");
    Herald* other = Make("other");
    killer->victim = owner;
    // Wired calls run before listeners added in code. The first destroys the owner together with
    // the event being raised; the two handlers bound to the owner are then skipped, while both of
    // other's calls and the lambda, which has no component as target, still run.
    owner->wired.AddCall(Call(killer, "Strike"));
    owner->wired.AddCall(Call(owner, "Hear"));  // its target is gone by then
    owner->wired.AddCall(Call(other, "Hear"));
    owner->wired.AddListener(Delegate<void()>::Bind<&Herald::Hear>(owner));
    owner->wired.AddListener(Delegate<void()>::Bind<&Herald::Hear>(other));
    owner->wired.AddListener([this] { log.push_back("listener"); });
    owner->wired.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"killer.Strike", "other.Hear", "other.Hear", "listener"}));
}

TEST_F(EventLifetime, AHandlerThatDestroysTheEventsOwnerLetsTheRaiseFinish) {
    Herald* owner = Make("owner");
    Herald* killer = Make("killer");
    Herald* other = Make("other");
    killer->victim = owner;
    owner->shout.Add(Delegate<void()>::Bind<&Herald::Strike>(killer));
    // Nothing unsubscribes this handler, since the owner has no victim set. It is skipped because
    // its target has been destroyed.
    owner->shout.Add(Delegate<void()>::Bind<&Herald::Hear>(owner));
    owner->shout.Add(Delegate<void()>::Bind<&Herald::Hear>(other));
    owner->shout.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"killer.Strike", "other.Hear"}));
}

}  // namespace
}  // namespace tumble
