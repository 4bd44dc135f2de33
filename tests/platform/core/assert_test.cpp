/*
 * Checks that a failed assertion reaches the installed handler with its details, that a failure
 * ends the program when the handler is null or returns, and that engine misuse trips the expected
 * assertion. Tests that catch AssertionFailure depend on a handler that throws it being installed
 * beforehand. Tests that need assertions to fire skip themselves when assertions are compiled out.
 */
#include "platform/core/assert.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/detail/world2d.h"
#include "support/recorder.h"

namespace tumble {
namespace {

void Fail() {
    // The tests compare the text of this condition and message literally, so a change here must be
    // made there too.
    TUMBLE_ASSERT(1 + 1 == 3, "arithmetic broke");
}

TEST(Assertions, AFailureReachesTheInstalledHandlerWithItsConditionMessageAndPlace) {
    if (!kAssertionsEnabled) GTEST_SKIP() << "built without TUMBLE_ASSERTIONS";
    try {
        Fail();
        ADD_FAILURE() << "the assertion did not fire";
    } catch (const AssertionFailure& failure) {
        EXPECT_STREQ(failure.condition, "1 + 1 == 3");
        EXPECT_STREQ(failure.message, "arithmetic broke");
        // Fail stands in this same source file, so __FILE__ names the same path in both places,
        // while the line number is taken from the failure itself.
        EXPECT_EQ(failure.What(), std::string(__FILE__) + ":" + std::to_string(failure.line) +
                                      ": 1 + 1 == 3: arithmetic broke");
    }
    TUMBLE_ASSERT(1 + 1 == 2, "arithmetic broke");  // a holding one calls nothing
}

TEST(AssertionsDeathTest, TheDefaultHandlerWritesTheFailureAndAborts) {
    if (!kAssertionsEnabled) GTEST_SKIP() << "built without TUMBLE_ASSERTIONS";
    // The statement runs in a child process, so the null handler set there does not replace the
    // one in the parent.
    EXPECT_DEATH(
        {
            SetAssertionHandler(nullptr);
            Fail();
        },
        "Assertion failed: .*assert_test.cpp:[0-9]+: 1 \\+ 1 == 3: arithmetic broke");
}

TEST(AssertionsDeathTest, AHandlerThatReturnsStillEndsTheProgram) {
    if (!kAssertionsEnabled) GTEST_SKIP() << "built without TUMBLE_ASSERTIONS";
    // The empty pattern matches whatever the child prints, so this checks only that the process
    // ends.
    EXPECT_DEATH(
        {
            SetAssertionHandler([](const AssertionFailure&) {});
            Fail();
        },
        "");
}

TEST(Assertions, SettingAHandlerReturnsTheOneItReplaces) {
    AssertionHandler mine = [](const AssertionFailure& failure) { ThrowAssertionFailure(failure); };
    AssertionHandler before = SetAssertionHandler(mine);
    // One call does two jobs: it puts the former handler back for later tests and returns `mine`,
    // the handler it replaced.
    EXPECT_EQ(SetAssertionHandler(before), mine);
}

class Plain : public Component {};

Task Quick() {
    co_return;
}
Task Awaits(Task* child) {
    co_await *child;
}

// Each row breaks one of the runtime's invariants through its public surface.
struct Broken {
    const char* what;
    std::function<void(Engine&)> act;
    const char* message;  // of the assertion that fires
};

TEST(Assertions, TheRuntimesInvariantsFireWhenBroken) {
    if (!kAssertionsEnabled) GTEST_SKIP() << "built without TUMBLE_ASSERTIONS";
    const Broken cases[] = {
        {"a Ref dereferenced after its target died",
         [](Engine&) {
             SceneNode* node = SceneNode::Create("gone");
             Ref<SceneNode> ref(node);
             DestroyImmediate(node);
             ref->SetActive(false);
         },
         "a Ref dereferenced after its target was destroyed (or while empty)"},
        {"a child index past the children", [](Engine&) { SceneNode::Create("parent")->Child(0); },
         "a child index past the node's children"},
        {"a component without its node",
         [](Engine&) {
             Plain loose;
             loose.Node();
         },
         "a component used without its node"},
        {"a collider looked up in a world it is not in",
         [](Engine&) {
             // The box is added to `other`, so the index it holds names no entry of its own in
             // `world`.
             detail::World2D world, other;
             BoxCollider2D box;
             other.AddCollider(box);
             world.EntryOf(box);
         },
         "a body's or collider's index does not name its entry in its 2D world"},
        {"a task started after another task awaited it",
         [](Engine&) {
             auto* owner = SceneNode::Create("owner")->AddComponent<Plain>();
             // Awaits receives a pointer, so `child` stays in this scope. Once the first StartTask
             // has made Awaits wait on it, the second tries to start a task that already has an
             // awaiter.
             Task child = Quick();
             owner->StartTask(Awaits(&child));
             owner->StartTask(std::move(child));
         },
         "a task started twice, or after a task awaited it"},
        {"a broken invariant inside a frame hook, which logs and survives other failures",
         [](Engine& engine) {
             auto* probe = SceneNode::Create("p")->AddComponent<testing::Probe>("p");
             probe->onFrame = [](testing::Probe&) { SceneNode::Create("leaf")->Child(3); };
             engine.Frame(0.02f);
         },
         "a child index past the node's children"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine for each row keeps one broken invariant from affecting the next. It
        // stands outside the try block, so it is still alive while the failure is caught.
        Engine engine;
        try {
            c.act(engine);
            ADD_FAILURE() << "no assertion fired";
        } catch (const AssertionFailure& failure) {
            EXPECT_STREQ(failure.message, c.message);
        }
    }
}

}  // namespace
}  // namespace tumble
