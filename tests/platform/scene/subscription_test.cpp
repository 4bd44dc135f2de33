/*
 * Checks that a component's event subscriptions live no longer than the component or the event.
 * Mouth owns the events, Ear subscribes to them, and raised events leave lines in the fixture's
 * log, so the log shows which handlers ran and in what order. A subscription belongs to the
 * component whose Subscribe was called, while Add on the event itself leaves a handler without
 * such an owner. The tests then destroy either side, also in the middle of a raise, and look at
 * the handlers left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

class Hearing {
public:
    virtual ~Hearing() = default;
    virtual void Heard() = 0;
};

// Subscribes to other components' events and records what reaches it.
class Ear : public Component, public Hearing {
public:
    // Null until MakeEar points it at the fixture's log; both methods write through it unchecked,
    // so an Ear made another way needs it set before an event reaches it.
    Lines* log = nullptr;
    std::string label = "ear";
    void Hear() { log->push_back(label); }
    void Heard() override { log->push_back(label + " heard"); }
};

class Mouth : public Component {
public:
    Event<> said;
    Event<int> counted;
    Event<const std::string&> spoke;
};

class Subscriptions : public ::testing::Test {
protected:
    Ear* MakeEar(const std::string& label, SceneNode* parent = nullptr) {
        auto* ear = SceneNode::Create(label, parent)->AddComponent<Ear>();
        ear->log = &log;
        ear->label = label;
        return ear;
    }
    Mouth* MakeMouth() { return SceneNode::Create("mouth")->AddComponent<Mouth>(); }
    // Builds a new delegate on every call. Unsubscribe finds a handler by comparing method and
    // object, so a second HearOf of the same ear matches the first.
    static Delegate<void()> HearOf(Ear* ear) { return Delegate<void()>::Bind<&Ear::Hear>(ear); }

    Engine engine;
    Lines log;
};

TEST_F(Subscriptions, EveryTeardownDropsTheComponentsSubscriptions) {
    struct Row {
        const char* name;
        std::function<void(Engine&, Ear&)> destroy;
    };
    const Row rows[] = {
        {"Destroy, then the end of the frame",
         [](Engine& e, Ear& ear) {
             // Destroy takes effect at the end of the frame, so a frame has to run before the
             // handler count can drop.
             Destroy(&ear);
             e.Frame(0.02f);
         }},
        {"DestroyImmediate of the component", [](Engine&, Ear& ear) { DestroyImmediate(&ear); }},
        {"DestroyImmediate of its node", [](Engine&, Ear& ear) { DestroyImmediate(&ear.Node()); }},
        {"DestroyImmediate of its parent", [](Engine&, Ear& ear) { DestroyImmediate(ear.Node().Parent()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        Mouth* mouth = MakeMouth();
        Ear* ear = MakeEar("ear", SceneNode::Create("parent"));
        ear->Subscribe(mouth->said, HearOf(ear));
        // The lambda holds a bare pointer to the ear. If its subscription outlived the ear, the
        // second raise below would write through a dead component.
        ear->Subscribe(mouth->said, [ear] { ear->log->push_back("lambda"); });
        mouth->said.Invoke();
        EXPECT_EQ(log, (Lines{"ear", "lambda"}));
        row.destroy(engine, *ear);
        EXPECT_EQ(mouth->said.Count(), 0u);
        mouth->said.Invoke();
        EXPECT_EQ(log.size(), 2u);
        DestroyImmediate(&mouth->Node());
    }
}

TEST_F(Subscriptions, UnsubscribeTakesTheLastOccurrenceAndForgetsItsSubscription) {
    Mouth* mouth = MakeMouth();
    Ear* subscriber = MakeEar("subscriber");
    Ear* other = MakeEar("other");
    mouth->said.Add(HearOf(other));  // the same handler, added by someone else first
    // The handler is bound to other, but the subscription is owned by subscriber, so it goes when
    // subscriber unsubscribes or dies.
    subscriber->Subscribe(mouth->said, HearOf(other));
    // The event now holds two equal handlers. Removing the last one takes subscriber's own and
    // leaves the one that was added directly.
    EXPECT_TRUE(subscriber->Unsubscribe(mouth->said, HearOf(other)));
    // This handler was not subscribed, so nothing is removed and the answer is false.
    EXPECT_FALSE(subscriber->Unsubscribe(mouth->said, HearOf(subscriber)));
    DestroyImmediate(subscriber);  // its teardown leaves the other occurrence alone
    ASSERT_EQ(mouth->said.Count(), 1u);
    mouth->said.Invoke();
    EXPECT_EQ(log, (Lines{"other"}));
}

TEST_F(Subscriptions, AHandlerSubscribedTwiceRunsTwiceAndGoesAtTeardown) {
    Mouth* mouth = MakeMouth();
    Ear* ear = MakeEar("ear");
    ear->Subscribe(mouth->said, HearOf(ear));
    ear->Subscribe(mouth->said, HearOf(ear));
    mouth->said.Invoke();
    EXPECT_EQ(log, (Lines{"ear", "ear"}));
    DestroyImmediate(ear);
    EXPECT_TRUE(mouth->said.Empty());
}

TEST_F(Subscriptions, AnEventThatDiesFirstLetsItsSubscribersGo) {
    Mouth* first = MakeMouth();
    Ear* ear = MakeEar("ear");
    Ear* other = MakeEar("other");
    ear->Subscribe(first->said, HearOf(ear));
    // The event goes while ear still keeps a record of its subscription, which must not lead back
    // into the freed event.
    DestroyImmediate(&first->Node());
    Mouth* second = MakeMouth();  // may take the first one's memory
    second->said.Add(HearOf(other));
    ear->Subscribe(second->said, HearOf(ear));
    DestroyImmediate(ear);  // drops the live subscription; the one on the dead event touches nothing
    // If the stale record were matched by address alone, it could also remove the handler of other
    // from the second event. One handler has to remain.
    ASSERT_EQ(second->said.Count(), 1u);
    second->said.Invoke();
    EXPECT_EQ(log, (Lines{"other"}));
}

TEST_F(Subscriptions, AComponentDestroyedDuringARaiseIsNotCalledFromIt) {
    Mouth* mouth = MakeMouth();
    Ear* killer = MakeEar("killer");
    Ear* victim = MakeEar("victim");
    killer->Subscribe(mouth->said, [this, victim] {
        // At this point the raise has run the first of four handlers. The victim's two come next
        // and have to be skipped, while the killer's own handler after them still runs.
        log.push_back("kill");
        DestroyImmediate(victim);
    });
    // Neither a lambda owned by the victim nor its bound method may run after it died.
    victim->Subscribe(mouth->said, [victim] { victim->log->push_back("victim lambda"); });
    victim->Subscribe(mouth->said, HearOf(victim));
    killer->Subscribe(mouth->said, HearOf(killer));
    mouth->said.Invoke();
    EXPECT_EQ(log, (Lines{"kill", "killer"}));
    EXPECT_EQ(mouth->said.Count(), 2u);
}

TEST_F(Subscriptions, SubscribingThroughAnInterfaceAndUnsubscribingThroughTheClassMatch) {
    Mouth* mouth = MakeMouth();
    Ear* ear = MakeEar("ear");
    Hearing* hearing = ear;
    ear->Subscribe(mouth->said, Delegate<void()>::Bind<&Hearing::Heard>(hearing));
    mouth->said.Invoke();
    // Binding through the Ear pointer has to end up at the same Hearing part of the object as
    // binding through the interface, or the two delegates would not compare equal.
    EXPECT_TRUE(ear->Unsubscribe(mouth->said, Delegate<void()>::Bind<&Hearing::Heard>(ear)));
    mouth->said.Invoke();
    EXPECT_EQ(log, (Lines{"ear heard"}));
    EXPECT_TRUE(mouth->said.Empty());
}

TEST_F(Subscriptions, SubscriptionsOfEveryArgumentListKeepTheirHandlersWhileTheListGrowsAndShrinks) {
    Mouth* mouth = MakeMouth();
    Ear* ear = MakeEar("ear");
    // Lambdas whose captures live on the heap, so a handler moved without its owner would be freed twice.
    std::vector<Delegate<void(int)>> counters;
    for (int i = 0; i < 12; ++i) {
        const std::string tag = std::to_string(i) + std::string(40, '.');  // too long to sit inline
        // Cuts the padding off again, so the tag made for 3 yields "3" in the log while the
        // capture stays long.
        const auto name = [tag] { return tag.substr(0, tag.find('.')); };
        counters.emplace_back([this, name](int n) { log.push_back(name() + " " + std::to_string(n)); });
        // Three events with different argument lists take turns, so the subscriber's list mixes
        // their kinds, and a removal has to leave neighbours of another kind intact.
        ear->Subscribe(mouth->counted, counters.back());
        ear->Subscribe(mouth->said, HearOf(ear));
        ear->Subscribe(mouth->spoke, [this, name](const std::string& w) { log.push_back(w + name()); });
    }
    for (int i : {0, 5, 11})  // from the front, the middle and the end of the subscriber's list
        EXPECT_TRUE(ear->Unsubscribe(mouth->counted, counters[static_cast<size_t>(i)]));
    mouth->counted.Invoke(3);
    // Twelve counters less numbers 0, 5 and 11 leave nine, still in the order they were
    // subscribed.
    EXPECT_EQ(log, (Lines{"1 3", "2 3", "3 3", "4 3", "6 3", "7 3", "8 3", "9 3", "10 3"}));
    log.clear();
    mouth->spoke.Invoke("w");
    ASSERT_EQ(log.size(), 12u);
    EXPECT_EQ(log.front(), "w0");
    EXPECT_EQ(log.back(), "w11");
    EXPECT_EQ(mouth->said.Count(), 12u);
    DestroyImmediate(ear);
    EXPECT_TRUE(mouth->counted.Empty());
    EXPECT_TRUE(mouth->said.Empty());
    EXPECT_TRUE(mouth->spoke.Empty());
}

}  // namespace
}  // namespace tumble
