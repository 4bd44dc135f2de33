/*
 * Tests Hook, a list of handlers that return a value, where the last handler to run supplies the
 * result. Results are not chained: handlers receive the caller's original argument. When no
 * handler runs, Invoke returns an empty optional and InvokeOr returns its fallback.
 */
#include "platform/core/hook.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/component.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

class Scaler : public Component {
public:
    float factor = 1;
    std::vector<float>* calls = nullptr;
    float Scale(float value) {
        // Recording is optional; a null list leaves just the calculation.
        if (calls) calls->push_back(value);
        return value * factor;
    }
};

using HookTest = testing::EngineFixture;

TEST_F(HookTest, TheLastHandlerThatRanAnswersAndEveryOneSeesTheSameArgument) {
    std::vector<float> calls;
    SceneNode* node = SceneNode::Create("Scalers");
    auto* half = node->AddComponent<Scaler>();
    half->factor = 0.5f;
    half->calls = &calls;
    auto* triple = node->AddComponent<Scaler>();
    triple->factor = 3;
    triple->calls = &calls;

    Hook<float(float)> hook;
    EXPECT_FALSE(hook.Invoke(2).has_value());
    // The first argument is the fallback and the second goes to the handlers, so an empty hook
    // gives 7.
    EXPECT_EQ(hook.InvokeOr(7, 2), 7);

    hook.Add(Hook<float(float)>::Handler::Bind<&Scaler::Scale>(half));
    hook.Add(Hook<float(float)>::Handler::Bind<&Scaler::Scale>(triple));
    // half returns 1 and triple returns 6, and the later answer wins. Chaining would have passed 1
    // to triple and given 3.
    EXPECT_EQ(hook.Invoke(2), 6.0f);
    EXPECT_EQ(calls, (std::vector<float>{2, 2}));

    // Remove takes the last occurrence of a handler present twice.
    hook.Add(Hook<float(float)>::Handler::Bind<&Scaler::Scale>(half));
    // The order is now half, triple, half, so the last answer is 2 * 0.5 = 1.
    EXPECT_EQ(hook.Invoke(2), 1.0f);
    EXPECT_TRUE(hook.Remove(Hook<float(float)>::Handler::Bind<&Scaler::Scale>(half)));
    EXPECT_EQ(hook.Invoke(2), 6.0f);
    // A newly wrapped lambda has an identity of its own and matches no handler in the list.
    EXPECT_FALSE(hook.Remove([](float v) { return v; }));
}

TEST_F(HookTest, AHandlerWhoseTargetDiedIsSkippedAndGivesNoAnswer) {
    SceneNode* node = SceneNode::Create("Scalers");
    auto* first = node->AddComponent<Scaler>();
    first->factor = 10;
    SceneNode* other = SceneNode::Create("Doomed");
    auto* doomed = other->AddComponent<Scaler>();
    // A factor of zero makes the answer 0, which must stay distinct from no answer at all.
    doomed->factor = 0;

    Hook<float(float)> hook;
    hook.Add(Hook<float(float)>::Handler::Bind<&Scaler::Scale>(first));
    hook.Add(Hook<float(float)>::Handler::Bind<&Scaler::Scale>(doomed));
    EXPECT_EQ(hook.Invoke(1), 0.0f);
    DestroyImmediate(other);
    EXPECT_EQ(hook.Invoke(1), 10.0f);  // the live one answers
    DestroyImmediate(node);
    EXPECT_FALSE(hook.Invoke(1).has_value());
}

TEST_F(HookTest, AHandlerRemovedDuringACallStillRunsInIt) {
    Hook<int(int)> hook;
    Hook<int(int)>::Handler second = [](int v) { return v + 100; };
    hook.Add([&](int v) {
        hook.Remove(second);
        return v + 1;
    });
    hook.Add(second);
    // The first handler returns 2, then the removed one still runs and returns 101. In the next
    // call the first is alone and its 2 stands.
    EXPECT_EQ(hook.Invoke(1), 101);
    EXPECT_EQ(hook.Invoke(1), 2);
    EXPECT_EQ(hook.Count(), 1u);
}

}  // namespace
}  // namespace tumble
