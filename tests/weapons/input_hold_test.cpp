/*
 * Checks how the attack button reaches the animator's Hold parameter around the clip's min-hold
 * event. The fixture's weapon carries only the input-hold component; tests call SetInput and
 * OnEnter themselves and then step frames to the event. A release before the event is put off
 * until it comes, while later changes are written at once, and each enter starts the wait again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "weapons/weapon_input_hold.h"
#include "weapons/weapon_rig.h"

namespace tumble {
namespace {

using testing::FighterOptions;
using testing::FindFighter;
using testing::RegisterJson;

// The min-hold point at 0.1 s.
constexpr const char* kHoldClip = R"({"type": "AnimationClip", "length": 0.5, "events": [
    {"time": 0.1, "method": "MinHoldTrigger"}]})";

class InputHoldTest : public testing::EngineFixture {
protected:
    InputHoldTest() : EngineFixture(testing::ContentSettings()) {
        testing::RegisterTestController(engine, kHoldClip);
        RegisterJson(engine, "Tests/Weapons/Holder", R"({"type": "WeaponDataSO", "NumberOfAttacks": 1,
            "AnimationController": {"asset": "Tests/Weapons/Controller"},
            "componentDataList": [{"type": "WeaponInputHoldData"}]})");
        testing::LoadArena(engine, {FighterOptions{.weaponData = "Tests/Weapons/Holder"}});
        Frame();
        hero = FindFighter("Hero");
        hold = hero.WeaponPart<WeaponInputHold>();
    }

    // Reads the animator's own parameter and not the component's state, so the tests see what the
    // animation would act on.
    bool Hold() const { return hero.weaponAnim->GetBool("Hold"); }

    testing::Fighter hero;
    WeaponInputHold* hold = nullptr;
};

TEST_F(InputHoldTest, AReleaseBeforeTheMinHoldPointTakesEffectOnlyThere) {
    ASSERT_NE(hold, nullptr);
    hero.weapon->SetInput(true);
    hero.weapon->OnEnter();
    EXPECT_TRUE(Hold());
    // Two frames are 0.04 s, well short of the event at 0.1 s.
    Frames(2);
    hero.weapon->SetInput(false);
    EXPECT_TRUE(Hold()) << "still holding: the min-hold point has not come";
    FramesUntil([&] { return hold->IsMinHoldPassed(); }, 10);
    EXPECT_FALSE(Hold());
    hero.weapon->OnExit();
}

TEST_F(InputHoldTest, AfterTheMinHoldPointTheButtonDecidesAtOnce) {
    hero.weapon->SetInput(true);
    hero.weapon->OnEnter();
    FramesUntil([&] { return hold->IsMinHoldPassed(); }, 10);
    EXPECT_TRUE(Hold()) << "still held";
    Frames(3);
    hero.weapon->SetInput(false);
    EXPECT_FALSE(Hold());
    hero.weapon->SetInput(true);
    EXPECT_TRUE(Hold());
    hero.weapon->OnExit();

    // The next attack starts with the min-hold point ahead again; a start without the button writes nothing.
    hero.weapon->OnEnter();
    EXPECT_FALSE(hold->IsMinHoldPassed());
    EXPECT_TRUE(Hold());
    hero.weapon->OnExit();
    // The button is up from here on, so the true set by hand next can only be cleared by the
    // min-hold event, which writes the button's current state.
    hero.weapon->SetInput(false);
    hero.weaponAnim->SetBool("Hold", true);  // left over from elsewhere
    hero.weapon->OnEnter();
    EXPECT_TRUE(Hold()) << "not held at the start: the parameter keeps its value";
    FramesUntil([&] { return hold->IsMinHoldPassed(); }, 10);
    EXPECT_FALSE(Hold());
}

}  // namespace
}  // namespace tumble
