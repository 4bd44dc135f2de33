/*
 * Checks what a weapon publishes when the attack button is released: a charge count, a draw
 * strength or lists of targets. Each test builds a weapon from JSON records, holds the input,
 * enters the attack, steps frames of 0.02 s and lets go. The release puts a modifier into the
 * weapon's WeaponModifiers, and that is where the tests read the result. They must read it before
 * OnExit, which empties the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "entities/particle_component.h"
#include "platform/content/content_error.h"
#include "platform/core/subscription.h"
#include "platform/physics2d/physics2d.h"
#include "support/engine_fixture.h"
#include "weapons/targeter.h"
#include "weapons/weapon_charge.h"
#include "weapons/weapon_draw.h"
#include "weapons/weapon_input_hold.h"
#include "weapons/weapon_modifiers.h"
#include "weapons/weapon_rig.h"

namespace tumble {
namespace {

using testing::FighterOptions;
using testing::FindFighter;
using testing::RegisterJson;

// A bow's clip: nothing happens in it but the time passing.
constexpr const char* kQuietClip = R"({"type": "AnimationClip", "length": 2})";

class ChargeDrawTest : public testing::EngineFixture {
protected:
    ChargeDrawTest() : EngineFixture(testing::ContentSettings()) {
        testing::RegisterTestController(engine, kQuietClip);
        // The node names matter: the fixture tells the two effects apart by them when it counts
        // the effects that were started.
        RegisterJson(engine, "Tests/Weapons/Fx/Charge", R"({"node": {"name": "ChargeFx"}})");
        RegisterJson(engine, "Tests/Weapons/Fx/MaxCharge", R"({"node": {"name": "MaxChargeFx"}})");
    }

    // Records are spliced raw into componentDataList, and doubled braces are literal ones for fmt.
    // The hero goes in front of the other fighters. Each call builds a new arena and refreshes
    // hero and modifiers, but the list of started effects is kept, so effect counts run over the
    // whole test.
    void Load(std::string records, std::vector<FighterOptions> others = {}, std::string extraNodes = "") {
        RegisterJson(engine, "Tests/Weapons/Bow",
                     fmt::format(R"({{"type": "WeaponDataSO", "NumberOfAttacks": 1,
            "AnimationController": {{"asset": "Tests/Weapons/Controller"}}, "componentDataList": [{}]}})",
                                 records));
        others.insert(others.begin(), FighterOptions{.weaponData = "Tests/Weapons/Bow"});
        testing::LoadArena(engine, others, extraNodes);
        Frame();
        hero = FindFighter("Hero");
        modifiers = hero.WeaponPart<WeaponModifiers>();
    }

    // The booleans are written out as JSON words. No value is checked here, so a negative charge
    // time can be passed on to test the loader.
    static std::string Charge(bool startWithOne, float chargeTime = 0.1f, int charges = 3) {
        return fmt::format(R"({{"type": "WeaponChargeData", "repeatData": true, "data": [{{"StartWithOne": {},
            "ChargeTime": {}, "NumOfCharges": {}, "Offset": [0.5, 0],
            "ChargeParticlesTemplate": {{"asset": "Tests/Weapons/Fx/Charge"}},
            "MaxChargeParticlesTemplate": {{"asset": "Tests/Weapons/Fx/MaxCharge"}}}}]}})",
                           startWithOne ? "true" : "false", chargeTime, charges);
    }

    // The effects placed so far with this name (a node is handed out again once its frame is over).
    int Effects(const char* name) const {
        int n = 0;
        for (const std::string& placed : started_)
            if (placed == name) ++n;
        return n;
    }

    // -1 stands for no modifier in the list. It differs from 0, which is a real result: a release
    // without any charge publishes 0.
    int32_t PublishedCharge() const {
        ChargeModifier* m = nullptr;
        return modifiers->TryGetModifier(m) ? m->ModifierValue : -1;
    }

    testing::Fighter hero;
    WeaponModifiers* modifiers = nullptr;

private:
    std::vector<std::string> started_;
    Delegate<void(const SceneNode&)> onStarted_ = [this](const SceneNode& node) {
        started_.emplace_back(node.Name());
    };
    // Members are destroyed in reverse order, so the subscription goes first, ahead of the
    // delegate it was given and the list that delegate writes to. Keep it declared last.
    Subscription listening_{ParticleComponent::OnAnyStarted, onStarted_};
};

TEST_F(ChargeDrawTest, AChargeRecordBringsTheModifiersTheHoldAndTheCharge) {
    Load(Charge(false));
    std::vector<std::string> names;
    for (WeaponComponent* c : hero.weapon->Node().GetComponents<WeaponComponent>())
        names.emplace_back(c->GetType().name);
    // A single charge record brings in the two components it relies on, and both stand ahead of it
    // in the node's component order.
    EXPECT_EQ(names, (std::vector<std::string>{"WeaponModifiers", "WeaponInputHold", "WeaponCharge"}));
}

// Charges every 0.1 s while held: effects per charge, the stronger one at full charge, then no more.
TEST_F(ChargeDrawTest, HoldingChargesUpToFullAndTheReleasePublishesTheCount) {
    Load(Charge(false));
    auto* charge = hero.WeaponPart<WeaponCharge>();
    hero.weapon->SetInput(true);
    hero.weapon->OnEnter();
    EXPECT_EQ(charge->CurrentCharge(), 0);
    EXPECT_EQ(PublishedCharge(), -1) << "nothing before the release";
    FramesUntil([&] { return charge->CurrentCharge() == 1; }, 10);
    EXPECT_EQ(Effects("ChargeFx"), 1);
    FramesUntil([&] { return charge->CurrentCharge() == 3; }, 15);
    // Charges 1 and 2 start the plain effect. The third reaches NumOfCharges and starts only the
    // stronger one, so three charges give two plain effects and one of full charge.
    EXPECT_EQ(Effects("ChargeFx"), 2);
    EXPECT_EQ(Effects("MaxChargeFx"), 1);
    // 0.4 s is four more charge times; a timer still running would raise the count or repeat the
    // effect.
    Frames(20);
    EXPECT_EQ(charge->CurrentCharge(), 3) << "full charge holds";
    EXPECT_EQ(Effects("MaxChargeFx"), 1);
    hero.weapon->SetInput(false);
    // No frame lies between the release and this check: the count is published inside the SetInput
    // call.
    EXPECT_EQ(PublishedCharge(), 3);
    EXPECT_FALSE(hero.weaponAnim->GetBool("Cancel"));
    // A second release in the same attack changes the value of the modifier already in the list.
    hero.weapon->SetInput(true);
    hero.weapon->SetInput(false);
    EXPECT_EQ(modifiers->Modifiers()->Modifiers().size(), 1u);
    hero.weapon->OnExit();
    EXPECT_EQ(PublishedCharge(), -1) << "the exit empties the weapon's list";
}

// The second attack's timer starts at that attack, whether the first one's ran out at full charge or was
// stopped by a release.
TEST_F(ChargeDrawTest, EachAttackChargesFromItsOwnStartAfterAFullOrAStoppedCharge) {
    Load(Charge(false));
    auto* charge = hero.WeaponPart<WeaponCharge>();
    for (int fullFirst : {1, 0}) {
        hero.weapon->SetInput(true);
        hero.weapon->OnEnter();
        FramesUntil([&] { return charge->CurrentCharge() == (fullFirst ? 3 : 1); }, 20);
        hero.weapon->SetInput(false);
        hero.weapon->OnExit();
        // 0.6 s of rest is six charge times. A timer left running, or one that kept its old start,
        // would show a charge at once in the next attack.
        Frames(30);
        hero.weapon->SetInput(true);
        hero.weapon->OnEnter();
        EXPECT_EQ(charge->CurrentCharge(), 0) << fullFirst;
        Frames(3);  // 0.06 s of the 0.1 s charge time
        EXPECT_EQ(charge->CurrentCharge(), 0) << fullFirst;
        FramesUntil([&] { return charge->CurrentCharge() == 1; }, 5);
        FramesUntil([&] { return charge->CurrentCharge() == 3; }, 15);
        hero.weapon->SetInput(false);
        EXPECT_EQ(PublishedCharge(), 3) << fullFirst;
        hero.weapon->OnExit();
        Frames(30);
    }
}

// A release cancels when the count is 0, whether the button was tapped or never held. With
// StartWithOne the count is already 1, so the same tap is a valid release that publishes 1.
TEST_F(ChargeDrawTest, AReleaseWithoutAChargeCancelsAndTheExitClearsTheCancel) {
    struct Case {
        bool startWithOne;
        bool heldAtStart;
        int32_t published;
        bool cancel;
    };
    for (const Case& c : std::vector<Case>{{false, true, 0, true},
                                           {true, true, 1, false},
                                           {false, false, 0, true},
                                           {true, false, 1, false}}) {
        Load(Charge(c.startWithOne));
        hero.weapon->SetInput(c.heldAtStart);
        hero.weapon->OnEnter();
        Frame();
        hero.weapon->SetInput(false);  // a quick tap, or no press at all
        EXPECT_EQ(PublishedCharge(), c.published) << c.startWithOne << c.heldAtStart;
        EXPECT_EQ(hero.weaponAnim->GetBool("Cancel"), c.cancel) << c.startWithOne << c.heldAtStart;
        // Two charge times pass after the release, enough for a timer still running to raise the
        // count.
        Frames(10);
        EXPECT_EQ(hero.WeaponPart<WeaponCharge>()->CurrentCharge(), c.published)
            << "the release stopped the timer";
        hero.weapon->OnExit();
        EXPECT_FALSE(hero.weaponAnim->GetBool("Cancel"));
    }
}

// The count starts at 1, already equal to NumOfCharges, and fullness is checked only when a charge
// completes. The first completion makes it 2, starts the full effect and ends the charging, though
// 30 frames would allow six. Code that reads the count must not take NumOfCharges as its upper
// limit.
TEST_F(ChargeDrawTest, FullChargeAtOrBelowTheStartIsReachedByTheFirstCompletion) {
    Load(Charge(true, 0.1f, 1));
    auto* charge = hero.WeaponPart<WeaponCharge>();
    hero.weapon->SetInput(true);
    hero.weapon->OnEnter();
    Frames(30);
    EXPECT_EQ(charge->CurrentCharge(), 2);
    EXPECT_EQ(Effects("MaxChargeFx"), 1);
    EXPECT_EQ(Effects("ChargeFx"), 0);
}

TEST_F(ChargeDrawTest, ANegativeChargeOrDrawTimeIsRefusedAtLoading) {
    struct Case {
        std::string record;
        std::string location;
    };
    // For a pair such as Size the location names the field as a whole, not the negative element in
    // it.
    const std::vector<Case> cases = {
        {Charge(false, -0.5f), "/componentDataList/0/data/0/ChargeTime"},
        {R"({"type": "WeaponDrawData", "repeatData": true, "data": [{"drawTime": -1}]})",
         "/componentDataList/0/data/0/drawTime"},
        {R"({"type": "TargeterData", "repeatData": true, "data": [{"Size": [2, -1]}]})",
         "/componentDataList/0/data/0/Size"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "Tests/Weapons/BadBow" + std::to_string(n++);
        RegisterJson(engine, path, R"({"type": "WeaponDataSO", "componentDataList": [)" + c.record + "]}");
        try {
            engine.Resources().LoadOrThrow(path);
            ADD_FAILURE() << c.record;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), path + ".json");
            EXPECT_EQ(e.Location(), c.location);
        }
    }
}

// Draw: the curve (0 -> 0.2, 1 -> 1, linear) at the held share of 0.5 s.
TEST_F(ChargeDrawTest, TheDrawIsTheCurveAtTheHeldShareOfTheDrawTime) {
    struct Case {
        int heldFrames;  // 0.02 s each
        float expected;
    };
    // Ten frames are 0.2 s, a share of 0.4, which gives 0.2 + 0.8 x 0.4 = 0.52. Without any frame
    // the curve's start of 0.2 is published. Sixty frames are 1.2 s, far beyond the draw time, and
    // the result stays at the curve's end.
    for (const Case& c : std::vector<Case>{{0, 0.2f}, {10, 0.52f}, {25, 1.0f}, {60, 1.0f}}) {
        Load(R"({"type": "WeaponDrawData", "repeatData": true, "data": [{"drawTime": 0.5,
            "curve": {"keys": [{"time": 0, "value": 0.2, "tangentMode": "Linear"}, {"time": 1, "value": 1, "tangentMode": "Linear"}]}}]})");
        hero.weapon->SetInput(true);
        hero.weapon->OnEnter();
        Frames(c.heldFrames);
        hero.weapon->SetInput(false);
        DrawModifier* m = nullptr;
        ASSERT_TRUE(modifiers->TryGetModifier(m)) << c.heldFrames;
        EXPECT_NEAR(m->ModifierValue, c.expected, 1e-4f) << c.heldFrames;
        hero.weapon->OnExit();
    }
}

// Targets: a box two units ahead (mirrored by facing), enemies only; a wall on the ground layer blocks sight.
constexpr const char* kTargeter = R"({"type": "TargeterData", "repeatData": true,
    "data": [{"Offset": [2, 0], "Size": [3, 2], "damageableLayer": ["Enemy"], "groundLayer": ["Ground"]}]})";

// The box reaches from 0.5 to 3.5 units ahead, so it takes Near at 1.5 and Walled at 3.2 but not
// Behind at -2. The wall covers 2.4 to 2.6, between the two. All positions are multiplied by the
// facing, so both rounds expect the same names.
TEST_F(ChargeDrawTest, TheTargeterListsEveryTargetInTheBoxAndThoseInSight) {
    for (int facing : {1, -1}) {
        const float f = static_cast<float>(facing);
        Load(kTargeter,
             {FighterOptions{.name = "Near", .team = "Team5", .coreLayer = "Enemy", .x = 1.5f * f},
              FighterOptions{.name = "Walled", .team = "Team5", .coreLayer = "Enemy", .x = 3.2f * f},
              FighterOptions{.name = "Behind", .team = "Team5", .coreLayer = "Enemy", .x = -2 * f}},
             fmt::format(R"({{"name": "Wall", "layer": "Ground", "position": [{}, 1, 0],
                 "components": [{{"type": "BoxCollider2D", "size": [0.2, 3]}}]}})",
                         2.5f * f));
        hero.entity->SetFacingDirection(facing);
        auto* targeter = hero.WeaponPart<Targeter>();
        std::vector<std::vector<std::string>> all;
        std::vector<std::vector<std::string>> accessible;
        // A collider may sit on a child node, so the name is taken from the root, which carries
        // the fighter's name.
        auto names = [](const std::vector<Ref<Collider2D>>& cs) {
            std::vector<std::string> out;
            for (const auto& c : cs)
                out.emplace_back(c->Node().Root()->Name());
            return out;
        };
        targeter->OnFindAllTargets.Add(
            [&](const std::vector<Ref<Collider2D>>& cs) { all.push_back(names(cs)); });
        targeter->OnFindAccesibleTargets.Add(
            [&](const std::vector<Ref<Collider2D>>& cs) { accessible.push_back(names(cs)); });
        hero.weapon->SetInput(true);
        hero.weapon->OnEnter();
        EXPECT_TRUE(all.empty()) << "the button is held";
        Frame();
        // The search runs inside the release itself, and both events have fired by the next line.
        hero.weapon->SetInput(false);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0], (std::vector<std::string>{"Near", "Walled"})) << facing;
        ASSERT_EQ(accessible.size(), 1u);
        EXPECT_EQ(accessible[0], std::vector<std::string>{"Near"}) << facing;
        AllTargetModifier* allModifier = nullptr;
        AccessibleTargetModifier* accessibleModifier = nullptr;
        ASSERT_TRUE(modifiers->TryGetModifier(allModifier));
        ASSERT_TRUE(modifiers->TryGetModifier(accessibleModifier));
        // The published lists match the announced ones: two targets in the box, one of them in
        // sight.
        EXPECT_EQ(allModifier->ModifierValue.size(), 2u);
        EXPECT_EQ(accessibleModifier->ModifierValue.size(), 1u);
        hero.weapon->OnExit();
    }
}

// With nobody in the box only the search is announced; nothing is published. A start without the button
// searches at once.
TEST_F(ChargeDrawTest, AnEmptySearchPublishesNothing) {
    // At x = 9 the fighter is far beyond the box's edge at 3.5.
    Load(kTargeter, {FighterOptions{.name = "Far", .team = "Team5", .coreLayer = "Enemy", .x = 9}});
    auto* targeter = hero.WeaponPart<Targeter>();
    int searches = 0;
    int sights = 0;
    targeter->OnFindAllTargets.Add([&](const std::vector<Ref<Collider2D>>& cs) {
        ++searches;
        EXPECT_TRUE(cs.empty());
    });
    targeter->OnFindAccesibleTargets.Add([&](const std::vector<Ref<Collider2D>>&) { ++sights; });
    hero.weapon->OnEnter();
    EXPECT_EQ(searches, 1);
    // An empty result skips the sight step altogether, so a listener to that event is not told
    // that nothing was found.
    EXPECT_EQ(sights, 0);
    // Neither list is published, not even as an empty one, so a reader has to handle a failed
    // TryGetModifier.
    EXPECT_TRUE(modifiers->Modifiers()->Empty());
}

}  // namespace
}  // namespace tumble
