/*
 * Runs the shipped weapon assets themselves, in place of the small ones written for single
 * components. One test loads everything under Weapons and checks types and animator parameters;
 * the others build fighters from weapon templates, play attacks and compare the relay's events,
 * the damage received or the arrows spawned. The expected numbers and event orders mirror the
 * shipped data, so a change to a weapon's damage, clips or charge times has to be matched here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entities/damage_component.h"
#include "platform/animation/animator_controller.h"
#include "platform/content/content_error.h"
#include "support/engine_fixture.h"
#include "weapons/attack_ranged.h"
#include "weapons/block.h"
#include "weapons/hit_recorder.h"
#include "weapons/weapon_action_hitbox.h"
#include "weapons/weapon_charge.h"
#include "weapons/weapon_modifiers.h"
#include "weapons/weapon_rig.h"

namespace tumble {
namespace {

using testing::DamageRecorder;
using testing::FighterOptions;
using testing::FindFighter;

// Extra scene content for the bow's test, which passes it to LoadArena; the other arenas are built
// without it.
constexpr const char* kProjectileContainer = R"({"name": "Projectiles", "tag": "ProjectileContainer"})";

class WeaponContentTest : public testing::EngineFixture {
protected:
    WeaponContentTest() : EngineFixture(testing::ContentSettings()) {
        testing::RegisterTestController(engine);
    }

    // Every event the relay raises, by name, in order.
    void Listen(WeaponAnimationEventHandler& relay) {
        // Makes a callback that appends a fixed name. Storing just the pointer is enough because
        // the names are string literals, which live as long as the program.
        auto note = [this](const char* name) { return [this, name] { heard.emplace_back(name); }; };
        relay.OnFinish.Add(note("Finish"));
        relay.OnStartMovement.Add(note("StartMovement"));
        relay.OnStopMovement.Add(note("StopMovement"));
        relay.OnAttackAction.Add(note("AttackAction"));
        relay.OnEnableFlip.Add(note("EnableFlip"));
        relay.OnDisableFlip.Add(note("DisableFlip"));
        relay.OnEnableOptionalSprite.Add(note("EnableOptionalSprite"));
        relay.OnDisableOptionalSprite.Add(note("DisableOptionalSprite"));
        relay.OnMinHold.Add(note("MinHold"));
        relay.OnEnableInterrupt.Add(note("EnableInterrupt"));
        // A phase is noted under its enum name in the same list as the triggers, so the order
        // between phases and triggers is checked too.
        relay.OnEnterAttackPhase.Add([this](WeaponAttackPhases p) { heard.push_back(EnumName(p)); });
    }

    std::vector<std::string> heard;
};

TEST_F(WeaponContentTest, EveryShippedWeaponAssetLoads) {
    const std::vector<std::string> paths = engine.Resources().List("Weapons");
    ASSERT_FALSE(paths.empty());
    int weapons = 0;
    for (const std::string& path : paths) {
        Object* loaded = nullptr;
        // The load is wrapped so that a failure is reported with its path. The null check after it
        // then ends the test before the pointer is used.
        EXPECT_NO_THROW(loaded = engine.Resources().LoadOrThrow(path)) << path;
        ASSERT_NE(loaded, nullptr) << path;
        // Other kinds of asset may lie in the same folder; for those, loading without an error is
        // the whole check.
        if (auto* data = dynamic_cast<WeaponDataSO*>(loaded)) {
            ++weapons;
            EXPECT_NE(data->AnimationController.get(), nullptr) << path;
            // These are the component types the weapon's data asks for. Each has to be registered
            // and creatable, or the weapon could not be assembled from its data.
            for (const TypeInfo* type : data->GetAllDependencies())
                EXPECT_TRUE(type->registered && type->CanCreate()) << path << ": " << type->name;
            // The controller declares every parameter the weapon components write.
            for (const char* name : {"Active", "Counter", "Hold", "Cancel", "Parry"}) {
                bool declared = false;
                for (const AnimatorParameter& p : data->AnimationController->parameters)
                    declared = declared || p.name == name;
                EXPECT_TRUE(declared) << path << " lacks " << name;
            }
        }
    }
    // Guards against a listing that holds assets but hardly any weapons, in which case the checks
    // above would pass without testing much.
    EXPECT_GE(weapons, 3);
}

// Each shipped weapon, copied from its template into an entity, plays every attack of its combo through its
// own controller: the clips reach the relay with the phases and triggers the components listen to.
TEST_F(WeaponContentTest, EveryShippedWeaponPlaysItsAttacksThroughItsController) {
    // The number of states is also the expected number of attacks, so a weapon with a longer combo
    // needs one more state here.
    struct Case {
        const char* weapon;
        std::vector<std::string> states;
        std::vector<std::string> events;  // of one attack
    };
    // The order is part of the check: flipping is locked first and released just before the
    // finish, and the hit falls between the start and the stop of the movement.
    const std::vector<std::string> melee = {
        "DisableFlip",  "Anticipation", "StartMovement",   "Action",     "AttackAction",
        "StopMovement", "Break",        "EnableInterrupt", "EnableFlip", "Finish"};
    const std::vector<Case> cases = {
        {"Sword", {"Attack0", "Attack1", "Attack2"}, melee},
        {"Club", {"Attack0"}, melee},
        {"Shield", {"Guard"}, {"DisableFlip", "Anticipation", "Break", "EnableFlip", "Finish"}},
        // Without the button the bow has no charge at the release its start announces: it cancels.
        {"Bow",
         {"Cancel"},
         {"DisableFlip", "Anticipation", "Cancel", "DisableOptionalSprite", "EnableFlip", "Finish"}},
    };
    for (const Case& c : cases) {
        testing::LoadArena(engine,
                           {FighterOptions{.weaponTemplate = std::string("Weapons/Templates/") + c.weapon}});
        Frame();
        testing::Fighter hero = FindFighter("Hero");
        ASSERT_NE(hero.weapon, nullptr) << c.weapon;
        ASSERT_TRUE(hero.weapon->HasWeaponData()) << c.weapon;
        ASSERT_EQ(hero.weapon->WeaponData()->NumberOfAttacks, static_cast<int32_t>(c.states.size()))
            << c.weapon;
        // Done once per weapon, since each arena brings a new relay. Listening again for each
        // attack would note every event twice.
        Listen(*hero.relay);
        for (const std::string& state : c.states) {
            heard.clear();
            hero.weapon->OnEnter();
            // Finish closes each expected list, so waiting for it gathers a whole attack whatever
            // its length. The limit of 60 frames is 1.2 s.
            FramesUntil([&] { return !heard.empty() && heard.back() == "Finish"; }, 60);
            // The state is read before OnExit, while the animator is still in the attack.
            EXPECT_EQ(hero.weaponAnim->GetCurrentStateInfo().name, state) << c.weapon;
            EXPECT_EQ(heard, c.events) << c.weapon << " " << state;
            hero.weapon->OnExit();
            Frame();
        }
        // The counter steps on with each attack and returns to 0 after the last: for the sword 0,
        // 1, 2 and then 0 again.
        EXPECT_EQ(hero.weapon->CurrentAttackCounter(), 0) << c.weapon << ": the combo wrapped";
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.find("has the method"), std::string::npos) << c.weapon << ": " << line;
    }
}

// The sword's combo against a dummy: three hits of growing damage, the third the farthest.
TEST_F(WeaponContentTest, TheSwordsThreeHitsDealTheirOwnDamage) {
    testing::LoadArena(engine,
                       {FighterOptions{.weaponTemplate = "Weapons/Templates/Sword"},
                        FighterOptions{.name = "Dummy", .team = "Team5", .coreLayer = "Enemy", .x = 1.6f}});
    Frame();
    testing::Fighter hero = FindFighter("Hero");
    testing::Fighter dummy = FindFighter("Dummy");
    auto seen = std::make_shared<DamageRecorder>();
    dummy.Get<DamageComponent>()->DamageModifiers.AddModifier(seen);
    // Queued ahead for the three attacks together. A hit takes a critical and an evasion roll, so
    // three hits need six and some are left over.
    for (int i = 0; i < 12; ++i)
        engine.Random().ForceInt(99);
    for (int attack = 0; attack < 3; ++attack) {
        // The lunge moves the hero; keep the distance of the first swing.
        hero.root->SetPosition(Vector3(0, hero.root->Position().y, 0));
        dummy.root->SetPosition(Vector3(1.6f, dummy.root->Position().y, 0));
        hero.weapon->OnEnter();
        // Twenty frames are 0.4 s, long enough for the hit of each of the three attacks to land
        // before the exit.
        Frames(20);
        hero.weapon->OnExit();
    }
    std::vector<float> amounts;
    for (const DamageData& d : seen->seen)
        amounts.push_back(d.DamageAmount);
    // The exact list also proves that each swing hits once and that the combo moves on from one
    // attack to the next.
    EXPECT_EQ(amounts, (std::vector<float>{10, 12, 20}));
}

// The shield's window catches the club from the front: a fifth of the hit gets through and the goblin takes
// the counter.
TEST_F(WeaponContentTest, TheShieldBlocksTheClubAndStrikesBack) {
    testing::LoadArena(engine, {FighterOptions{.weaponTemplate = "Weapons/Templates/Shield"},
                                FighterOptions{.name = "Goblin",
                                               .team = "Team5",
                                               .coreLayer = "Enemy",
                                               .x = 1.5f,
                                               .facing = -1,
                                               .weaponTemplate = "Weapons/Templates/Club"}});
    Frame();
    testing::Fighter hero = FindFighter("Hero");
    testing::Fighter goblin = FindFighter("Goblin");
    for (int i = 0; i < 12; ++i)
        engine.Random().ForceInt(99);
    hero.weapon->OnEnter();
    // The club is swung only once the window is open, so that its hit falls inside it. Started
    // together, the two attacks would depend on how their clips happen to line up.
    FramesUntil([&] { return hero.WeaponPart<Block>()->IsBlockWindowActive(); }, 10);
    auto heroSeen = std::make_shared<DamageRecorder>();
    // Added while the window is open, the recorder sees the amount the block lets through: 8 x 0.2
    // = 1.6, not the club's full 8.
    hero.Get<DamageComponent>()->DamageModifiers.AddModifier(heroSeen);
    auto goblinSeen = std::make_shared<DamageRecorder>();
    goblin.Get<DamageComponent>()->DamageModifiers.AddModifier(goblinSeen);
    goblin.weapon->OnEnter();
    FramesUntil([&] { return !heroSeen->seen.empty(); }, 20);
    ASSERT_EQ(heroSeen->seen.size(), 1u);
    EXPECT_FLOAT_EQ(heroSeen->seen[0].DamageAmount, 8 * 0.2f);
    ASSERT_EQ(goblinSeen->seen.size(), 1u);
    // The goblin's own recorder holds just the counter's 3, which shows that the blocked hit was
    // answered once.
    EXPECT_EQ(goblinSeen->seen[0].DamageAmount, 3);
}

// Held for two charges, the bow looses two arrows in a fan at its release, with the draw and the target it
// found published for them.
TEST_F(WeaponContentTest, TheBowChargesDrawsAndLoosesAFanOfArrows) {
    testing::LoadArena(
        engine,
        {FighterOptions{.weaponTemplate = "Weapons/Templates/Bow"},
         FighterOptions{.name = "Goblin", .team = "Team5", .coreLayer = "Enemy", .x = 6, .facing = -1}},
        kProjectileContainer);
    Frame();
    testing::Fighter hero = FindFighter("Hero");
    auto* ranged = hero.WeaponPart<AttackRanged>();
    ASSERT_NE(ranged, nullptr);
    std::vector<Ref<SceneNode>> arrows;
    // Keeps handles and not raw pointers, as an arrow may be destroyed while the test still holds
    // the list.
    ranged->OnProjectileSpawned.Add([&](SceneNode* arrow) { arrows.emplace_back(arrow); });
    Listen(*hero.relay);
    // The button has to be down before the enter. Without it the bow goes to its Cancel state and
    // no arrow is drawn.
    hero.weapon->SetInput(true);
    hero.weapon->OnEnter();
    Frames(40);  // 0.8 s: charges at 0.35 and 0.7
    EXPECT_EQ(hero.weaponAnim->GetCurrentStateInfo().name, "Aim");
    EXPECT_EQ(hero.WeaponPart<WeaponCharge>()->CurrentCharge(), 2);
    EXPECT_TRUE(arrows.empty());
    auto* modifiers = hero.WeaponPart<WeaponModifiers>();
    // The release publishes the draw and the targets at once: both are read below without a frame
    // in between, before an arrow exists.
    hero.weapon->SetInput(false);
    DrawModifier* draw = nullptr;
    // The pointer's type selects which modifier is looked up, so the two calls return different
    // entries of the same collection.
    ASSERT_TRUE(modifiers->TryGetModifier(draw));
    EXPECT_NEAR(draw->ModifierValue, 1.0f, 1e-4f);
    AccessibleTargetModifier* targets = nullptr;
    ASSERT_TRUE(modifiers->TryGetModifier(targets));
    ASSERT_EQ(targets->ModifierValue.size(), 1u);
    // The target found is a component further down in the goblin, so the name is taken from the
    // root of its node tree.
    EXPECT_EQ(targets->ModifierValue[0]->Node().Root()->Name(), "Goblin");
    FramesUntil([&] { return !arrows.empty(); }, 5);
    // One arrow for each of the two charges.
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(hero.weaponAnim->GetCurrentStateInfo().name, "Loose");
    EXPECT_FALSE(hero.base->Find("OptionalSprite")->GetComponent<SpriteRenderer>()->Enabled())
        << "the arrow left";
    // The attack plays to its finish before the exit, and the exit then empties the modifiers so
    // that the next shot does not start with this draw and these targets.
    FramesUntil([&] { return !heard.empty() && heard.back() == "Finish"; }, 20);
    hero.weapon->OnExit();
    EXPECT_TRUE(modifiers->Modifiers()->Empty());
}

}  // namespace
}  // namespace tumble
