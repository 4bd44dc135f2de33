/*
 * Plays one attack of a JSON-built club and checks what the box finds and what the damage,
 * knockback and poise actions hand to the goblins. Load builds the arena and looks up the hero,
 * Strike steps the clip past its attack action, and recorders placed as modifiers on the goblins'
 * components keep the values that arrive. Recorders and forced rolls have to be in place after
 * Load and before the attack, because the hit is dealt inside those frames. The critical and
 * evasion rolls draw on the engine's forced integers in the order they were queued.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entities/damage_component.h"
#include "entities/entity_stats.h"
#include "entities/knockback_component.h"
#include "entities/poise_component.h"
#include "platform/physics2d/physics2d.h"
#include "support/engine_fixture.h"
#include "weapons/damage_on_hitbox_action.h"
#include "weapons/hit_recorder.h"
#include "weapons/knockback_on_hitbox_action.h"
#include "weapons/poise_on_hitbox_action.h"
#include "weapons/weapon_action_hitbox.h"
#include "weapons/weapon_rig.h"

namespace tumble {
namespace {

using testing::FighterOptions;
using testing::FindFighter;
using testing::RegisterJson;

using testing::DamageRecorder;
using testing::KnockbackRecorder;
using testing::PoiseRecorder;

// Runs an action while a hit is folded, as a hit that kills and recycles its target would.
class ActingModifier : public DamageModifier {
public:
    explicit ActingModifier(std::function<void()> act) : act_(std::move(act)) {}
    // Hands the value back unchanged, so the side effect is the only difference from a plain hit.
    // It runs inside the receiver's fold, which means that whatever act_ destroys is gone before
    // the attacker's hit loop gets control back.
    DamageData ModifyValue(DamageData value) override {
        // Calling an empty std::function throws, so a modifier built without an action just passes
        // the value on.
        if (act_) act_();
        return value;
    }

private:
    std::function<void()> act_;
};

// One attack whose box sits one unit ahead of the weapon, damage, knockback and poise; enemies only.
constexpr const char* kClub = R"({"type": "WeaponDataSO", "NumberOfAttacks": 1,
  "AnimationController": {"asset": "Tests/Weapons/Controller"},
  "componentDataList": [
    {"type": "WeaponHitBoxData", "DamageableLayers": ["Enemy"], "repeatData": true,
     "data": [{"Hitbox": {"x": 1, "y": 0, "width": 1, "height": 1}}]},
    {"type": "DamageOnHitboxActionData", "repeatData": true,
     "data": [{"DamageAmount": 10, "PhysicalDamageModifier": 50, "DamageType": "Physical"}]},
    {"type": "KnockbackOnHitboxActionData", "repeatData": true,
     "data": [{"KnockbackAngle": [1, 1], "KnockbackStrength": 4}]},
    {"type": "PoiseOnHitboxActionData", "repeatData": true, "data": [{"PoiseDamageAmount": 7}]}]})";

// Tests may call Load several times. Each call looks the hero up again, so weapon parts and
// goblins have to be fetched after the latest Load.
class WeaponHitboxTest : public testing::EngineFixture {
protected:
    // The club names the controller by its asset path, so both are registered here, before a Load
    // has to resolve them.
    WeaponHitboxTest() : EngineFixture(testing::ContentSettings()) {
        testing::RegisterTestController(engine);
        RegisterJson(engine, "Tests/Weapons/Club", kClub);
    }

    // The hero at 0 facing `facing`; goblins at the given x, on the enemy layer and team.
    void Load(int facing, const std::vector<float>& goblins, std::string heroTeam = "Team1") {
        std::vector<FighterOptions> fighters{
            FighterOptions{.team = heroTeam, .facing = facing, .weaponData = "Tests/Weapons/Club"}};
        // The index becomes part of the name: the first x is Goblin0, the second Goblin1. Tests
        // use these names to find them again. They face left, towards a hero who stands at 0 with
        // goblins on the right.
        for (size_t i = 0; i < goblins.size(); ++i)
            fighters.push_back(FighterOptions{.name = "Goblin" + std::to_string(i),
                                              .team = "Team5",
                                              .coreLayer = "Enemy",
                                              .x = goblins[i],
                                              .facing = -1});
        testing::LoadArena(engine, fighters);
        Frame();
        hero = FindFighter("Hero");
    }

    // Enters an attack and runs frames until the clip's attack action at 0.1 s has passed.
    void Strike() {
        hero.weapon->OnEnter();
        // A frame is 0.02 s, so seven frames reach 0.14 s, past the action at 0.1 s. The exit
        // below then ends the attack without waiting for the clip to finish.
        Frames(7);
        hero.weapon->OnExit();
    }

    // The caller shares ownership of the recorder, so what it saw can still be read after the
    // fighter itself has been destroyed.
    std::shared_ptr<DamageRecorder> WatchDamage(const testing::Fighter& f) {
        auto recorder = std::make_shared<DamageRecorder>();
        f.Get<DamageComponent>()->DamageModifiers.AddModifier(recorder);
        return recorder;
    }

    testing::Fighter hero;
};

// One goblin stands on each side at the same distance, so a box on the wrong side would hit the
// wrong one and not simply miss. Facing 1 puts the box at weaponX + 1, facing -1 at weaponX - 1.
TEST_F(WeaponHitboxTest, TheBoxIsMirroredByFacingInPositionOnly) {
    for (int facing : {1, -1}) {
        Load(facing, {1.5f, -1.5f});
        auto right = WatchDamage(FindFighter("Goblin0"));
        auto left = WatchDamage(FindFighter("Goblin1"));
        engine.Random().ForceInt(99);  // no critical hit
        Strike();
        auto* hitbox = hero.WeaponPart<WeaponActionHitbox>();
        const float weaponX = hero.weapon->Node().Position().x;
        EXPECT_EQ(hitbox->Offset().x, weaponX + static_cast<float>(facing));  // the hero stands still in x
        // The offset was taken at the attack action but the node is read after the strike, so the
        // tolerance allows for a small vertical move in between.
        EXPECT_NEAR(hitbox->Offset().y, hero.weapon->Node().Position().y, 0.01f);  // y is not mirrored
        EXPECT_EQ(right->seen.size(), facing == 1 ? 1u : 0u) << facing;
        EXPECT_EQ(left->seen.size(), facing == 1 ? 0u : 1u) << facing;
        // Only the hurt box is on the enemy layer; the body is not.
        ASSERT_EQ(hitbox->Detected().size(), 1u);
        // The hurt box hangs on the goblin's core node, so comparing nodes tells which goblin the
        // collider belongs to.
        EXPECT_EQ(&hitbox->Detected()[0]->Node(),
                  &FindFighter(facing == 1 ? "Goblin0" : "Goblin1").core->Node());
    }
}

// The goblin at 5 is far beyond a box one unit wide and one unit ahead. The event must stay silent
// for an empty result, so listeners need not expect an empty list from it.
TEST_F(WeaponHitboxTest, AnEmptyBoxAnnouncesNothingAndNoActionRuns) {
    Load(1, {5});
    int announced = 0;
    hero.WeaponPart<WeaponActionHitbox>()->OnDetected.Add(
        [&](const std::vector<Ref<Collider2D>>&) { ++announced; });
    auto goblin = WatchDamage(FindFighter("Goblin0"));
    Strike();
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(goblin->seen.empty());
    EXPECT_TRUE(hero.WeaponPart<WeaponActionHitbox>()->Detected().empty());
}

// Damage is the amount plus the stat share cut toward zero, times the crit power on a critical roll.
TEST_F(WeaponHitboxTest, DamageFollowsTheEntryTheStatAndTheCriticalRoll) {
    // Expected is amount + trunc(physical x modifier / 100), then x 150 / 100 on a critical. Only
    // the stat share is cut: an amount of 0.5 with a stat of 0 stays 0.5. Cutting toward zero
    // matters for the negative case, where rounding down would give -8 and a result of 2 instead
    // of 3.
    struct Case {
        float amount;
        float modifier;
        int32_t physical;
        bool critical;
        float expected;
    };
    const std::vector<Case> cases = {
        {10, 50, 15, false, 17},    // 7.5 cut to 7
        {10, 50, 15, true, 25.5f},  // 17 x 150 / 100
        {10, 0, 999, false, 10},    // no share: exactly the amount
        {10, -50, 15, false, 3},    // -7.5 cut toward zero to -7
        {0.5f, 100, 0, false, 0.5f},
    };
    for (const Case& c : cases) {
        Load(1, {1.5f});
        auto* damage = hero.WeaponPart<DamageOnHitboxAction>();
        auto* record = damage->data();
        // The loaded record is edited in place before the attack reads it. Both fields are set in
        // each case, so no number from the case before can carry over.
        record->data[0].DamageAmount = c.amount;
        record->data[0].PhysicalDamageModifier = c.modifier;
        hero.Get<EntityStats>()->PhysicalDamage.SetBaseValue(c.physical);
        auto goblin = WatchDamage(FindFighter("Goblin0"));
        // The order of the two calls matters: swapped, the critical case would give its 0 to the
        // evasion roll. A 0 makes the roll succeed and a 99 makes it fail.
        engine.Random().ForceInt(c.critical ? 0 : 99);  // the attacker's critical roll
        engine.Random().ForceInt(99);                   // the receiver's evasion roll
        Strike();
        ASSERT_EQ(goblin->seen.size(), 1u) << c.amount << " " << c.modifier;
        EXPECT_FLOAT_EQ(goblin->seen[0].DamageAmount, c.expected) << c.amount << " " << c.modifier;
        EXPECT_EQ(goblin->seen[0].damageType, DamageType::Physical);
        EXPECT_EQ(goblin->seen[0].Source.get(), hero.entity);
    }
}

// Angle and direction travel separately. The attacker sends (1, 1) as written in the data together
// with its facing of -1, and the receiver combines them. Mirroring the angle on the attacker's
// side as well would turn the goblin's flight back to the right.
TEST_F(WeaponHitboxTest, KnockbackCarriesTheUnmirroredAngleAndTheAttackersFacingAndPoiseTheAmount) {
    Load(-1, {-1.5f});
    testing::Fighter goblin = FindFighter("Goblin0");
    auto knockback = std::make_shared<KnockbackRecorder>();
    goblin.Get<KnockbackComponent>()->KnockbackModifiers.AddModifier(knockback);
    auto poise = std::make_shared<PoiseRecorder>();
    goblin.Get<PoiseComponent>()->PoiseDamageModifiers().AddModifier(poise);
    // Read before the strike, because the check at the end is on the difference and not on a fixed
    // total.
    const int32_t poiseBefore = goblin.Get<EntityStats>()->Poise.TotalValue();
    Strike();
    ASSERT_EQ(knockback->seen.size(), 1u);
    EXPECT_EQ(knockback->seen[0].Angle, Vector2(1, 1));
    EXPECT_EQ(knockback->seen[0].Direction, -1);
    EXPECT_EQ(knockback->seen[0].Strength, 4);
    EXPECT_EQ(knockback->seen[0].Source.get(), hero.entity);
    // The receiver applies the direction: the goblin flies away to the left, through real Box2D.
    Frame();
    // Only the direction and a minimum speed are checked, as the exact velocity is left to the
    // receiver and the physics step.
    EXPECT_LT(goblin.entity->GetComponent<Rigidbody2D>()->Velocity().x, -1.0f);
    ASSERT_EQ(poise->seen.size(), 1u);
    EXPECT_EQ(poise->seen[0].PoiseDamageAmount, 7);
    // The recorder passes the data on unchanged, so the full 7 from the club's record comes off.
    EXPECT_EQ(goblin.Get<EntityStats>()->Poise.TotalValue(), poiseBefore - 7);
}

// Hits are counted per collider, not per receiver, and one action goes through the whole list of
// colliders before the next action starts.
TEST_F(WeaponHitboxTest, TwoCollidersOfOneReceiverTakeTheHitTwiceAndAllDamageComesBeforeAnyKnockback) {
    Load(1, {1.5f});
    testing::Fighter goblin = FindFighter("Goblin0");
    // The second collider goes on the core's own node, next to the hurt box, so it shares that
    // node's layer and leads to the same receiver. As a trigger it can be found by the query
    // without pushing other bodies.
    auto* head = goblin.core->Node().AddComponent<BoxCollider2D>();
    head->size = Vector2(0.5f, 0.5f);
    head->offset = Vector2(0, 0.2f);
    head->isTrigger = true;
    std::vector<std::string> order;
    struct Order : DamageModifier {
        // Has to be set before the first hit, as ModifyValue uses it without a check. It points at
        // the test's local list, which both modifiers write to, so the entries show the order
        // across the two components.
        std::vector<std::string>* out;
        DamageData ModifyValue(DamageData v) override {
            out->push_back("damage");
            return v;
        }
    };
    struct KOrder : KnockbackModifier {
        std::vector<std::string>* out;
        KnockbackData ModifyValue(KnockbackData v) override {
            out->push_back("knockback");
            return v;
        }
    };
    auto d = std::make_shared<Order>();
    d->out = &order;
    auto k = std::make_shared<KOrder>();
    k->out = &order;
    goblin.Get<DamageComponent>()->DamageModifiers.AddModifier(d);
    goblin.Get<KnockbackComponent>()->KnockbackModifiers.AddModifier(k);
    engine.Random().ForceInt(99);
    engine.Random().ForceInt(99);
    engine.Random().ForceInt(99);
    Strike();
    // An action order nested per collider would give damage, knockback, damage, knockback instead.
    EXPECT_EQ(order, (std::vector<std::string>{"damage", "damage", "knockback", "knockback"}));
}

// The hero joins the goblins' Team5, while the goblin stays on the enemy layer. The query filters
// by layer alone and still finds it; the team is what stops the damage, knockback and poise.
TEST_F(WeaponHitboxTest, TheAttackersOwnTeamTakesNothing) {
    Load(1, {1.5f}, "Team5");
    testing::Fighter goblin = FindFighter("Goblin0");
    auto damage = WatchDamage(goblin);
    auto knockback = std::make_shared<KnockbackRecorder>();
    goblin.Get<KnockbackComponent>()->KnockbackModifiers.AddModifier(knockback);
    const int32_t poiseBefore = goblin.Get<EntityStats>()->Poise.TotalValue();
    Strike();
    EXPECT_EQ(hero.WeaponPart<WeaponActionHitbox>()->Detected().size(), 1u) << "found, but spared";
    EXPECT_TRUE(damage->seen.empty());
    EXPECT_TRUE(knockback->seen.empty());
    EXPECT_EQ(goblin.Get<EntityStats>()->Poise.TotalValue(), poiseBefore);
}

// A hit that destroys the next target, or the attacker's own weapon, inside the hit loop: the loop skips
// what is gone and reads nothing freed.
TEST_F(WeaponHitboxTest, AHitThatDestroysATargetOrTheWeaponMidLoopEndsCleanly) {
    for (const char* victim : {"next goblin", "weapon"}) {
        // Both goblins stand within the box. The weapon case relies on Goblin0 being hit first,
        // since its modifier does the destroying and Goblin1 must then have received nothing.
        Load(1, {1.4f, 1.6f});
        testing::Fighter first = FindFighter("Goblin0");
        testing::Fighter second = FindFighter("Goblin1");
        // These handles turn false once their object is destroyed, which the checks below rely on.
        // A raw pointer would dangle and could not be tested.
        const Ref<SceneNode> secondRoot(second.root);
        const Ref<SceneNode> weaponNode(&hero.weapon->Node());
        const bool killWeapon = std::string(victim) == "weapon";
        auto secondSeen = WatchDamage(second);
        auto act = std::make_shared<ActingModifier>([&, killWeapon] {
            // The object goes at once, in the middle of the first goblin's damage, so the loop
            // meets the gap on its very next step.
            DestroyImmediate(killWeapon ? weaponNode.get() : static_cast<Object*>(secondRoot.get()));
        });
        first.Get<DamageComponent>()->DamageModifiers.AddModifier(act);
        auto firstKnock = std::make_shared<KnockbackRecorder>();
        first.Get<KnockbackComponent>()->KnockbackModifiers.AddModifier(firstKnock);
        for (int i = 0; i < 4; ++i)
            engine.Random().ForceInt(99);
        // Strike is not used here because it ends with OnExit on the hero's weapon, which no
        // longer exists in the weapon case.
        hero.weapon->OnEnter();
        Frames(7);
        if (killWeapon) {
            EXPECT_FALSE(weaponNode);
            EXPECT_TRUE(firstKnock->seen.empty()) << "the knockback action went with the weapon";
            EXPECT_TRUE(secondSeen->seen.empty());
        } else {
            EXPECT_FALSE(secondRoot);
            // Damage and knockback run as separate passes over the same hits, so the second
            // goblin's removal during the first pass must not stop the later one from reaching the
            // first goblin.
            EXPECT_EQ(firstKnock->seen.size(), 1u) << "the first goblin is still knocked back";
            hero.weapon->OnExit();
        }
        // One more frame runs after the destruction, so a leftover use of the destroyed object in
        // the next update would also show.
        Frame();
    }
}

// The attacker's facing at the moment of the attack action decides, not at enter.
TEST_F(WeaponHitboxTest, TheQueryUsesTheFacingAtTheAttackAction) {
    Load(1, {-1.5f});
    auto goblin = WatchDamage(FindFighter("Goblin0"));
    engine.Random().ForceInt(99);
    engine.Random().ForceInt(99);
    hero.weapon->OnEnter();
    // The turn comes after the enter and before the action at 0.1 s. With the facing taken at
    // enter, the box would lie at +1 and miss the goblin at -1.5.
    hero.entity->SetFacingDirection(-1);
    Frames(7);
    hero.weapon->OnExit();
    EXPECT_EQ(goblin->seen.size(), 1u);
}

}  // namespace
}  // namespace tumble
