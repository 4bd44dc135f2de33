/*
 * Pins down how the object pools create, hand out, take back, drop and destroy scene nodes and
 * components. A pool keeps handed-out objects in acquiredQueue and idle ones in waitAcquireQueue,
 * and createdCount is held against Capacity. The tests drive Acquire, Release, Remove and Clear,
 * then compare the queues, the raised events and the logged lines. Setup steps raise events and
 * may log too, so the recorders are cleared just before the step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/component_pool.h"
#include "foundation/scene_node_pool.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Builds the line as GameLog writes it at Info level, so the pool messages below can be compared
// whole.
std::string GameLine(std::string_view text) {
    return "<color=green>GameLog:</color> " + std::string(text);
}

// In order, the texts say: over capacity, creation failed; over capacity, taking the object that
// went in first; the object to take out is gone, creating one; no template, making a temporary
// object. They must match the pool's own messages exactly.
const std::string kOverflowFailed = GameLine("当前池子内对象数量大于最大容量 -- 创建失败");
const std::string kOverflowRecycled = GameLine("当前池子内对象数量大于最大容量 -- 取最先进入的物体");
const std::string kRecycledWasGone = GameLine("要取出的物体为空 --- 创建");
const std::string kNoTemplate = GameLine("当前预制体为空 - 生成临时物体");

// Every event a pool raises, as (event, object), in order.
template <typename T>
struct PoolEvents {
    std::vector<std::pair<std::string, T*>> seen;

    // The handlers hold a pointer to this recorder, so it must not move or die while the pool can
    // still raise events. Objects are stored as raw pointers for comparing identity; they may be
    // dead by the time a test looks.
    void Watch(BaseObjectPool<T>& pool) {
        pool.OnCreate.Add([this](T* o) { seen.emplace_back("Create", o); });
        pool.OnAcquire.Add([this](T* o) { seen.emplace_back("Acquire", o); });
        pool.OnRelease.Add([this](T* o) { seen.emplace_back("Release", o); });
        pool.OnRemove.Add([this](T* o) { seen.emplace_back("Remove", o); });
        pool.OnDestroy.Add([this](T* o) { seen.emplace_back("Destroy", o); });
    }
};

// Lists the queue from front to back, oldest first. An entry whose object has been destroyed comes
// out as nullptr, which lets tests see dead entries still in place.
template <typename T>
std::vector<T*> Entries(const std::deque<Ref<T>>& list) {
    std::vector<T*> out;
    for (const Ref<T>& r : list)
        out.push_back(r.get());
    return out;
}

class ObjectPoolTest : public testing::EngineFixture {
protected:
    // allPool is static and would carry a pool, with its createdCount and handlers, into the next
    // test. Clearing it here also drops the pools before the fixture's event recorder is
    // destroyed.
    void TearDown() override { SceneNodePool::allPool.clear(); }

    SceneNode* BulletTemplate() {
        engine.Resources().RegisterSource(
            "Templates/Bullet",
            Json{{"node", {{"name", "Bullet"}, {"components", {{{"type", "Text"}, {"text", "bang"}}}}}}});
        return Resources::Load<SceneNode>("Templates/Bullet");
    }

    // CreatePool returns the existing pool for a name it knows, so a second call in one test would
    // add the recorder again and record events twice, unless allPool is cleared first.
    SceneNodePool& BulletPool(int32_t capacity) {
        SceneNodePool* pool = SceneNodePool::CreatePool(BulletTemplate(), capacity);
        events.Watch(*pool);
        return *pool;
    }

    PoolEvents<SceneNode> events;
};

TEST_F(ObjectPoolTest, AFullPoolWithAcquirePrevTakesBackTheOldestHandedOutObject) {
    SceneNodePool& pool = BulletPool(2);
    SceneNode* first = pool.Acquire();
    SceneNode* second = pool.Acquire();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    events.seen.clear();
    log.Clear();

    SceneNode* third = pool.Acquire(AcquireTypeWhenOverflow::AcquirePrev);

    EXPECT_EQ(third, first);
    EXPECT_TRUE(first->ActiveSelf());
    using Seen = std::vector<std::pair<std::string, SceneNode*>>;
    // Recycling looks like a normal return and hand-out: Release, then Acquire, with no Create.
    // The object moves from the front of the queue to the back, so [first, second] becomes
    // [second, first].
    EXPECT_EQ(events.seen, (Seen{{"Release", first}, {"Acquire", first}}));
    EXPECT_EQ(Entries(pool.acquiredQueue), (std::vector<SceneNode*>{second, first}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kOverflowRecycled}));
    EXPECT_EQ(pool.createdCount, 2);

    // The recycling goes round in hand-out order.
    EXPECT_EQ(pool.Acquire(), second);
    EXPECT_EQ(Entries(pool.acquiredQueue), (std::vector<SceneNode*>{first, second}));
}

TEST_F(ObjectPoolTest, NewObjectsAreCopiesOfTheTemplateUnderTheParentAndRaiseCreateThenAcquire) {
    SceneNodePool& pool = BulletPool(3);
    SceneNode* parent = SceneNode::Create("Gun");
    SceneNode* bullet = pool.Acquire(parent);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Parent(), parent);
    EXPECT_EQ(bullet->Name(), "Bullet");
    EXPECT_FALSE(bullet->IsTemplate());
    ASSERT_NE(bullet->GetComponent<Text>(), nullptr);
    EXPECT_EQ(bullet->GetComponent<Text>()->text, "bang");
    using Seen = std::vector<std::pair<std::string, SceneNode*>>;
    EXPECT_EQ(events.seen, (Seen{{"Create", bullet}, {"Acquire", bullet}}));
    EXPECT_EQ(pool.createdCount, 1);
    // CurrentCount counts idle objects; one that is handed out is not included.
    EXPECT_EQ(pool.CurrentCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ObjectPoolTest, WhenNothingMoreMayBeMadeAcquireGivesNone) {
    struct Case {
        const char* name;
        int32_t capacity;
        int32_t handedOutBefore;
        AcquireTypeWhenOverflow type;
        std::vector<std::string> lines;
    };
    // AcquireNull on a full pool with objects out is a quiet refusal. With capacity 0 nothing has
    // been handed out that could be taken back, so both types fail and log it.
    const Case cases[] = {
        {"full, AcquireNull", 2, 2, AcquireTypeWhenOverflow::AcquireNull, {}},
        {"capacity 0, AcquirePrev", 0, 0, AcquireTypeWhenOverflow::AcquirePrev, {kOverflowFailed}},
        {"capacity 0, AcquireNull", 0, 0, AcquireTypeWhenOverflow::AcquireNull, {kOverflowFailed}},
    };
    SceneNode* bullet = BulletTemplate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made directly instead of through CreatePool, so each case starts with a createdCount of
        // 0 and no handlers.
        SceneNodePool pool(c.capacity);
        pool.template_ = bullet;
        for (int32_t i = 0; i < c.handedOutBefore; ++i)
            ASSERT_NE(pool.Acquire(), nullptr);
        PoolEvents<SceneNode> seen;
        seen.Watch(pool);
        log.Clear();
        EXPECT_EQ(pool.Acquire(c.type), nullptr);
        EXPECT_EQ(log.Lines(), c.lines);
        EXPECT_TRUE(seen.seen.empty());
        // A refused Acquire must leave the handed-out list as it was.
        EXPECT_EQ(pool.acquiredQueue.size(), static_cast<size_t>(c.handedOutBefore));
    }
}

TEST_F(ObjectPoolTest, AReleasedObjectIsHiddenAndHandedOutAgainWithoutCreating) {
    SceneNodePool& pool = BulletPool(1);
    SceneNode* bullet = pool.Acquire();
    events.seen.clear();

    pool.Release(bullet);
    EXPECT_FALSE(bullet->ActiveSelf());
    EXPECT_EQ(pool.CurrentCount(), 1);
    EXPECT_TRUE(pool.acquiredQueue.empty());

    // The idle object is used before capacity matters: the pool is at its limit of 1, yet no
    // overflow handling is needed and createdCount stays 1.
    EXPECT_EQ(pool.Acquire(), bullet);
    EXPECT_TRUE(bullet->ActiveSelf());
    EXPECT_EQ(pool.CurrentCount(), 0);
    using Seen = std::vector<std::pair<std::string, SceneNode*>>;
    EXPECT_EQ(events.seen, (Seen{{"Release", bullet}, {"Acquire", bullet}}));
    EXPECT_EQ(pool.createdCount, 1);
}

TEST_F(ObjectPoolTest, ReleasingTwiceMakesTheObjectIdleTwice) {
    SceneNodePool& pool = BulletPool(2);
    SceneNode* bullet = pool.Acquire();
    pool.Release(bullet);
    pool.Release(bullet);
    // Release adds an entry even if the object is already idle. One created object thus counts as
    // two idle ones, and the next two calls to Acquire return the same pointer.
    EXPECT_EQ(pool.CurrentCount(), 2);
    EXPECT_EQ(pool.Acquire(), bullet);
    EXPECT_EQ(pool.Acquire(), bullet);
    EXPECT_EQ(pool.createdCount, 1);
}

TEST_F(ObjectPoolTest, AnIdleObjectDestroyedMeanwhileIsReplacedOutsideTheBudgetAndWithoutParent) {
    SceneNodePool& pool = BulletPool(1);
    SceneNode* parent = SceneNode::Create("Gun");
    SceneNode* bullet = pool.Acquire(parent);
    pool.Release(bullet);
    DestroyImmediate(bullet);
    events.seen.clear();

    // The idle entry is still in the queue but its object is dead, so Acquire makes a new one in
    // its place. This path ignores the parent argument and leaves createdCount at 1, although two
    // objects have been made by now.
    SceneNode* replacement = pool.Acquire(parent);

    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->Parent(), nullptr);
    EXPECT_TRUE(replacement->ActiveSelf());
    using Seen = std::vector<std::pair<std::string, SceneNode*>>;
    EXPECT_EQ(events.seen, (Seen{{"Create", replacement}, {"Acquire", replacement}}));
    EXPECT_EQ(pool.createdCount, 1);
    EXPECT_EQ(Entries(pool.acquiredQueue), (std::vector<SceneNode*>{replacement}));
}

TEST_F(ObjectPoolTest, AHandedOutObjectDestroyedMeanwhileIsRemadeWhenItsTurnToBeRecycledComes) {
    SceneNodePool& pool = BulletPool(1);
    SceneNode* parent = SceneNode::Create("Gun");
    // Destroyed without Release, so its dead entry stays in acquiredQueue and still fills the
    // pool's only place.
    DestroyImmediate(pool.Acquire());
    events.seen.clear();
    log.Clear();

    SceneNode* remade = pool.Acquire(parent);

    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->Parent(), parent);
    EXPECT_TRUE(remade->ActiveSelf());
    using Seen = std::vector<std::pair<std::string, SceneNode*>>;
    // The new object stands in for the dead one before the recycling goes on, so it gets a Release
    // between its Create and its Acquire. Unlike the replacement of a dead idle object, it is
    // placed under the given parent.
    EXPECT_EQ(events.seen, (Seen{{"Create", remade}, {"Release", remade}, {"Acquire", remade}}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kRecycledWasGone, kOverflowRecycled}));
    EXPECT_EQ(Entries(pool.acquiredQueue), (std::vector<SceneNode*>{remade}));
}

// A pool's handler may destroy the object it was raised with at once; the pool then neither lists, hands out
// nor raises anything more with the freed object: its entry reads as none and Acquire gives nothing.
TEST_F(ObjectPoolTest, AnObjectThatAHandlerDestroysAtOnceIsNeitherListedNorHandedOut) {
    for (const std::string event : {"Create", "Acquire", "Release"}) {
        SCOPED_TRACE(event);
        // Without this, BulletPool would return the pool of the previous round, with its
        // destroying handler still attached.
        SceneNodePool::allPool.clear();
        SceneNodePool& pool = BulletPool(1);
        auto destroy = [](SceneNode* o) { DestroyImmediate(o); };
        if (event == "Release") {
            ASSERT_NE(pool.Acquire(), nullptr);  // the pool is full: the next Acquire recycles this one
        }
        events.seen.clear();
        if (event == "Create") pool.OnCreate.Add(destroy);
        if (event == "Acquire") pool.OnAcquire.Add(destroy);
        if (event == "Release") pool.OnRelease.Add(destroy);
        // For Create and Acquire the pool is empty and makes a new object; for Release it is full
        // and recycles. In all three rounds the dead object leaves one entry that reads as
        // nullptr.
        EXPECT_EQ(pool.Acquire(AcquireTypeWhenOverflow::AcquirePrev), nullptr);
        EXPECT_EQ(Entries(pool.acquiredQueue), (std::vector<SceneNode*>{nullptr}));
        ASSERT_FALSE(events.seen.empty());
        EXPECT_EQ(events.seen.back().first, event) << "nothing is raised after the object died";
    }
}

TEST_F(ObjectPoolTest, RemoveTakesAnObjectOutWithoutDestroyingItAndItsBudgetStaysUsed) {
    SceneNodePool& pool = BulletPool(2);
    SceneNode* kept = pool.Acquire();
    SceneNode* idle = pool.Acquire();
    pool.Release(idle);
    events.seen.clear();

    pool.Remove(kept);
    pool.Remove(idle);
    // Destroy takes effect at the end of a frame, so a frame must pass before the check that kept
    // is still alive means anything.
    Frame();

    using Seen = std::vector<std::pair<std::string, SceneNode*>>;
    EXPECT_EQ(events.seen, (Seen{{"Remove", kept}, {"Remove", idle}}));
    EXPECT_TRUE(pool.acquiredQueue.empty());
    EXPECT_TRUE(pool.waitAcquireQueue.empty());
    EXPECT_TRUE(Ref<SceneNode>(kept));  // still alive, now the caller's own
    EXPECT_EQ(pool.createdCount, 2);
    log.Clear();
    // createdCount is 2 of 2 and both queues are empty, so there is neither room for a new object
    // nor one to take back.
    EXPECT_EQ(pool.Acquire(), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kOverflowFailed}));
}

TEST_F(ObjectPoolTest, ClearDestroysEveryObjectAtTheEndOfTheFrameAndAFullPoolMakesNothingMore) {
    SceneNodePool& pool = BulletPool(2);
    // Held as Ref, which turns false once the object is destroyed; a raw pointer could not be
    // tested after the frame.
    Ref<SceneNode> handedOut = pool.Acquire();
    Ref<SceneNode> idle = pool.Acquire();
    pool.Release(idle.get());
    events.seen.clear();

    pool.Clear();

    using Seen = std::vector<std::pair<std::string, SceneNode*>>;
    // Clear raises Destroy once for the whole pool, with nullptr, so a handler must not expect an
    // object.
    EXPECT_EQ(events.seen, (Seen{{"Destroy", nullptr}}));
    EXPECT_TRUE(pool.acquiredQueue.empty());
    EXPECT_TRUE(pool.waitAcquireQueue.empty());
    EXPECT_TRUE(handedOut);  // Destroy takes effect at the end of the frame
    Frame();
    EXPECT_FALSE(handedOut);
    EXPECT_FALSE(idle);
    // Clear does not give the budget back. A pool that had reached its capacity can make nothing
    // afterwards.
    EXPECT_EQ(pool.createdCount, 2);
    log.Clear();
    EXPECT_EQ(pool.Acquire(), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kOverflowFailed}));
}

TEST_F(ObjectPoolTest, PoolsAreSharedByTemplateNameAndTakeTheLatestTemplateAndCapacity) {
    SceneNode* firstTemplate = SceneNode::Create("Spark");
    SceneNode* secondTemplate = SceneNode::Create("Spark");
    SceneNodePool* first = SceneNodePool::CreatePool(firstTemplate, 4);
    // The name is the key, so two different templates called "Spark" meet in one pool. The later
    // call replaces both the template and the capacity, here 4 by 7.
    SceneNodePool* second = SceneNodePool::CreatePool(secondTemplate, 7);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->template_.get(), secondTemplate);
    EXPECT_EQ(second->Capacity, 7);

    SceneNodePool* other = SceneNodePool::CreatePool(BulletTemplate());
    EXPECT_NE(other, first);
    EXPECT_EQ(other->Capacity, 20);

    // Every pool without a template shares one name.
    SceneNodePool* bare = SceneNodePool::CreatePool(nullptr, 3);
    EXPECT_EQ(SceneNodePool::CreatePool(nullptr, 5), bare);
    EXPECT_EQ(bare->template_.get(), nullptr);
    EXPECT_EQ(bare->Capacity, 5);

    std::vector<std::string> names;
    for (const auto& [name, pool] : SceneNodePool::allPool)
        names.push_back(name);
    // The pools were made in the order Spark, Bullet, none, but allPool is walked in name order.
    EXPECT_EQ(names, (std::vector<std::string>{"Bullet", "SceneNode - 0", "Spark"}));
    EXPECT_EQ(SceneNodePool::allPool.at("Spark").get(), first);
}

TEST_F(ObjectPoolTest, WithoutATemplateASceneNodePoolMakesEmptyNodesUnderTheParent) {
    SceneNodePool* pool = SceneNodePool::CreatePool(nullptr, 2);
    SceneNode* parent = SceneNode::Create("Holder");
    SceneNode* made = pool->Acquire(parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), parent);
    EXPECT_EQ(made->ComponentCount(), 0u);
    // Working without a template is allowed but logged, since the result is a bare node with no
    // components.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kNoTemplate}));
}

TEST_F(ObjectPoolTest, ComponentPoolWithoutATemplatePutsEachComponentOnATemporaryNode) {
    ComponentPool<Text> pool;
    // A pool made directly has a default capacity of 10, while CreatePool uses 20.
    EXPECT_EQ(pool.Capacity, 10);
    PoolEvents<Text> seen;
    seen.Watch(pool);
    SceneNode* parent = SceneNode::Create("Canvas");

    Text* text = pool.Acquire(parent);

    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Node().Name(), "ComponentPool_Temp0_Text");
    EXPECT_EQ(text->Node().Parent(), parent);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{kNoTemplate}));
    using Seen = std::vector<std::pair<std::string, Text*>>;
    EXPECT_EQ(seen.seen, (Seen{{"Create", text}, {"Acquire", text}}));

    pool.Release(text);
    // Releasing a component hides the whole node it sits on, and acquiring it shows that node
    // again.
    EXPECT_FALSE(text->Node().ActiveSelf());
    EXPECT_EQ(pool.Acquire(), text);
    EXPECT_TRUE(text->Node().ActiveSelf());
}

TEST_F(ObjectPoolTest, ComponentPoolCopiesTheTemplatesNodeAndHandsOutTheMatchingComponent) {
    engine.Resources().RegisterSource(
        "Templates/Labels",
        Json{{"node",
              {{"name", "Labels"},
               {"components", {{{"type", "Text"}, {"text", "one"}}, {{"type", "Text"}, {"text", "two"}}}}}}});
    SceneNode* labels = Resources::Load<SceneNode>("Templates/Labels");
    ASSERT_NE(labels, nullptr);
    ComponentPool<Text> pool(3);
    // The template is the second of two Text components on one node. Copying the node copies both,
    // so the pool has to pick the copy at the same position: "two", not "one".
    pool.template_ = labels->GetComponents<Text>().at(1);

    Text* text = pool.Acquire();

    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "two");
    EXPECT_NE(&text->Node(), labels);
    // With no parent given, the copy is placed in the engine's SurvivorScene.
    EXPECT_EQ(text->Node().GetScene(), &engine.SurvivorScene());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ObjectPoolTest, ComponentPoolClearDestroysTheComponentsButKeepsTheirNodes) {
    ComponentPool<Text> pool(2);
    Text* handedOut = pool.Acquire();
    Text* idle = pool.Acquire();
    pool.Release(idle);
    // The nodes must be fetched before Clear, because the components that lead to them are gone
    // after the frame.
    Ref<SceneNode> handedOutNode = &handedOut->Node();
    Ref<SceneNode> idleNode = &idle->Node();
    Ref<Text> handedOutRef = handedOut;
    Ref<Text> idleRef = idle;

    pool.Clear();
    Frame();

    EXPECT_FALSE(handedOutRef);
    EXPECT_FALSE(idleRef);
    ASSERT_TRUE(handedOutNode);
    ASSERT_TRUE(idleNode);
    // The nodes outlive the pool's hold on them, so whoever clears a ComponentPool still has to
    // deal with the empty nodes.
    EXPECT_EQ(handedOutNode->ComponentCount(), 0u);
    EXPECT_EQ(idleNode->ComponentCount(), 0u);
}

TEST_F(ObjectPoolTest, EachComponentClassHasOneSharedPoolAndDirectlyMadePoolsAreSeparate) {
    SceneNode* holder = SceneNode::Create("Holder");
    Text* model = holder->AddComponent<Text>();
    ComponentPool<Text>* shared = ComponentPool<Text>::CreatePool(model, 4);
    EXPECT_EQ(shared, &ComponentPool<Text>::pool());
    EXPECT_EQ(shared->template_.get(), model);
    EXPECT_EQ(shared->Capacity, 4);
    // Leaving out the capacity does not keep the old value: 4 becomes the default 20, and the
    // nullptr removes the template.
    EXPECT_EQ(ComponentPool<Text>::CreatePool(nullptr), shared);
    EXPECT_EQ(shared->Capacity, 20);
    EXPECT_EQ(shared->template_.get(), nullptr);

    ComponentPool<Text> own;
    EXPECT_NE(&own, shared);
    own.Acquire();
    EXPECT_EQ(own.createdCount, 1);
    // The shared pool is static and TearDown does not reset it, so this count holds as long as no
    // test in the same process acquires from it.
    EXPECT_EQ(shared->createdCount, 0);
}

}  // namespace
}  // namespace tumble
