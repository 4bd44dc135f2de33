/*
 * Tests ranged attacks end to end: a bow built as JSON is loaded into a small arena, its weapon is
 * entered, and frames run until the attack action fires. Load must come before Attack, because it
 * finds the fighter and subscribes the handler that collects projectiles in spawned. The tests
 * then inspect those nodes for position, angle, data and gravity. Charge and draw modifiers travel
 * through the weapon's modifier list, which the projectiles share. The last two tests skip the
 * attack: one wires a projectile by hand, the other loads a faulty bow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/physics2d/rigidbody2d.h"
#include "projectiles/attack_modifier_kinds.h"
#include "projectiles/delayed_gravity.h"
#include "projectiles/projectile.h"
#include "projectiles/projectile_modifiers.h"
#include "support/engine_fixture.h"
#include "weapons/attack_ranged.h"
#include "weapons/charge_projectile_spawn_modifier.h"
#include "weapons/gravity_delay_draw_modifier.h"
#include "weapons/weapon_modifiers.h"
#include "weapons/weapon_rig.h"

namespace tumble {
namespace {

using testing::FighterOptions;
using testing::FindFighter;
using testing::RegisterJson;

// A still bolt (no movement) that switches on gravity after 2 units or 0.4 s, scaled by the draw.
constexpr const char* kBoltTemplate = R"({"node": {"name": "Bolt", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "Projectile"}, {"type": "ProjectileModifiers"},
    {"type": "GravityDelayDrawModifier"}, {"type": "DelayedGravity"}],
  "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}]}]}})";
// Gravity 2 differs from the template's gravityScale of 0, so a test can tell from the body alone
// when the delay has run out.
constexpr const char* kBolt = R"({"type": "ProjectileDataSO", "ProjectileTemplate": {"asset": "Tests/BoltT"},
  "ComponentDataList": [
    {"type": "DelayedGravityData", "Gravity": 2, "DistanceDelay": -1, "TimeDelay": 0.4},
    {"type": "GravityDelayDrawModifierData"}]})";

// Splices spawnPoints in as the AttackData array, so it must be a complete JSON array. The order
// of the components matters to the refused-load test, which expects AttackRangedData at index 1.
std::string Bow(std::string spawnPoints, float angleVariation = 15) {
    return R"({"type": "WeaponDataSO", "NumberOfAttacks": 1,
      "AnimationController": {"asset": "Tests/Weapons/Controller"},
      "componentDataList": [
        {"type": "WeaponModifierData"},
        {"type": "AttackRangedData", "repeatData": true, "data": [{"AttackData": )" +
           spawnPoints + R"(}]},
        {"type": "ChargeProjectileSpawnModifierData", "repeatData": true,
         "data": [{"AngleVariation": )" +
           std::to_string(angleVariation) + R"(}]}]})";
}

constexpr const char* kOnePoint =
    R"([{"offset": [0.5, 0.25], "direction": [1, 0], "projectileData": {"asset": "Tests/Bolt"}}])";

class AttackRangedTest : public testing::EngineFixture {
protected:
    // The keys form a chain: a bow's spawn points name Tests/Bolt, whose record names Tests/BoltT.
    // Renaming one means changing the JSON that refers to it.
    AttackRangedTest() : EngineFixture(testing::ContentSettings()) {
        testing::RegisterTestController(engine);
        RegisterJson(engine, "Tests/BoltT", kBoltTemplate);
        RegisterJson(engine, "Tests/Bolt", kBolt);
    }

    // Can run several times in one test, replacing the bow under the same key and looking up hero
    // and ranged afresh. It does not clear spawned, so looping tests do that themselves.
    void Load(const std::string& bow, int facing = 1) {
        RegisterJson(engine, "Tests/Weapons/Bow", bow);
        testing::LoadArena(engine, {FighterOptions{.facing = facing, .weaponData = "Tests/Weapons/Bow"}},
                           R"({"name": "Projectiles", "tag": "ProjectileContainer"})");
        Frame();
        hero = FindFighter("Hero");
        ranged = hero.WeaponPart<AttackRanged>();
        ASSERT_NE(ranged, nullptr);
        ranged->OnProjectileSpawned.Add([this](SceneNode* p) { spawned.push_back(p); });
    }

    // Enters the weapon and runs frames until its attack action fired.
    void Attack(const std::shared_ptr<AttackModifier>& charge = nullptr) {
        hero.weapon->OnEnter();
        // The modifier goes in after entering and before any frame runs, so it is listed when the
        // attack fires. The casts recover the concrete class, since the list tells modifiers apart
        // by class; a kind other than these two would be dropped silently.
        if (charge) {
            if (auto c = std::dynamic_pointer_cast<ChargeModifier>(charge)) {
                hero.WeaponPart<WeaponModifiers>()->AddModifier(c);
            } else if (auto d = std::dynamic_pointer_cast<DrawModifier>(charge)) {
                hero.WeaponPart<WeaponModifiers>()->AddModifier(d);
            }
        }
        bool fired = false;
        hero.relay->OnAttackAction.Add([&fired] { fired = true; });
        FramesUntil([&] { return fired; }, 20);
    }

    // Gives degrees between -180 and 180 from the node's right axis: a direction of [1, 1] gives
    // 45, and one pointing left gives 180.
    static float AngleOf(SceneNode* node) {
        const Vector3 r = node->Right();
        return std::atan2(r.y, r.x) * 180.0f / 3.14159265f;
    }

    testing::Fighter hero;
    AttackRanged* ranged = nullptr;
    // In spawn order, which the fan test relies on to match projectiles to spawn points.
    std::vector<SceneNode*> spawned;
};

TEST_F(AttackRangedTest, WithoutAChargeEachSpawnPointFiresOneProjectileMirroredByFacing) {
    for (int facing : {1, -1}) {
        SCOPED_TRACE(facing);
        spawned.clear();
        Load(Bow(kOnePoint), facing);
        Attack();
        ASSERT_EQ(spawned.size(), 1u);
        SceneNode* bolt = spawned[0];
        EXPECT_EQ(bolt->Parent(), engine.FindWithTag("ProjectileContainer"));
        const Vector3 weaponAt = hero.weapon->Node().Position();
        EXPECT_NEAR(bolt->Position().x, weaponAt.x + 0.5f * static_cast<float>(facing), 1e-5f);
        EXPECT_NEAR(bolt->Position().y, weaponAt.y + 0.25f, 1e-5f) << "y is not mirrored";
        EXPECT_NEAR(AngleOf(bolt), facing == 1 ? 0.0f : 180.0f, 1e-3f);
        auto* projectile = bolt->GetComponent<Projectile>();
        EXPECT_EQ(projectile->SpawningEntity(), hero.entity);
        EXPECT_EQ(projectile->FacingDirection, facing);
        // Compares pointers, so the projectile must hold the very record that Resources returns
        // for this key.
        EXPECT_EQ(projectile->Data(), Resources::Load<ProjectileDataSO>("Tests/Bolt"));
        EXPECT_EQ(ranged->Direction(), Vector2(static_cast<float>(facing), 0));
    }
}

TEST_F(AttackRangedTest, AChargeBecomesAFanOfThatManyProjectilesPerSpawnPoint) {
    struct Case {
        int32_t charge;
        std::vector<float> angles;  // per spawn point
    };
    // AngleVariation 15 is the reach to either side, so the fan spans 30 degrees whatever the
    // charge. Three projectiles are 30 / 2 = 15 apart and five are 30 / 4 = 7.5 apart; a single
    // one flies straight, and a charge of 0 fires none.
    const Case cases[] = {{0, {}}, {1, {0}}, {3, {-15, 0, 15}}, {5, {-15, -7.5f, 0, 7.5f, 15}}};
    const std::string twoPoints = R"([
        {"offset": [0.5, 0], "direction": [1, 0], "projectileData": {"asset": "Tests/Bolt"}},
        {"offset": [0.5, 1], "direction": [1, 1], "projectileData": {"asset": "Tests/Bolt"}}])";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charge);
        spawned.clear();
        Load(Bow(twoPoints));
        auto charge = std::make_shared<ChargeModifier>();
        charge->ModifierValue = c.charge;
        Attack(charge);
        ASSERT_EQ(spawned.size(), 2 * c.angles.size());
        for (size_t i = 0; i < spawned.size(); ++i) {
            // The first point's whole fan comes before the second's. With charge 3, index 4
            // belongs to the second point and takes angle 4 % 3 = 1, so 45 + 0 degrees. With
            // charge 0 the loop is not entered, so the modulo has no zero divisor.
            const bool second = i >= c.angles.size();
            const float base = second ? 45.0f : 0.0f;
            EXPECT_NEAR(AngleOf(spawned[i]), base + c.angles[i % c.angles.size()], 1e-3f) << i;
            EXPECT_NEAR(spawned[i]->Position().y, hero.weapon->Node().Position().y + (second ? 1.0f : 0.0f),
                        1e-5f);
        }
    }
}

TEST_F(AttackRangedTest, ProjectilesShareTheWeaponsListUntilTheAttackEnds) {
    Load(Bow(kOnePoint));
    auto draw = std::make_shared<DrawModifier>();
    draw->ModifierValue = 0.5f;
    Attack(draw);
    ASSERT_EQ(spawned.size(), 1u);
    auto* weaponModifiers = hero.WeaponPart<WeaponModifiers>();
    auto* boltModifiers = spawned[0]->GetComponent<ProjectileModifiers>();
    EXPECT_EQ(boltModifiers->Modifiers(), weaponModifiers->Modifiers()) << "the same list object";
    // A second modifier of a class already listed is refused, even another instance.
    EXPECT_FALSE(weaponModifiers->AddModifier(std::make_shared<DrawModifier>()));
    DrawModifier* found = nullptr;
    ASSERT_TRUE(boltModifiers->TryGetModifier(found));
    EXPECT_EQ(found, draw.get());
    // Leaving the weapon empties the one shared list, so a projectile has to read its modifiers
    // before then.
    hero.weapon->OnExit();
    EXPECT_FALSE(boltModifiers->TryGetModifier(found)) << "the weapon's exit emptied the projectile's view";
}

TEST_F(AttackRangedTest, TheDrawStrengthScalesTheGravityDelayOfTheProjectilesItFires) {
    struct Case {
        const char* name;
        float draw;      // < 0: no draw modifier
        int32_t frames;  // until gravity switches on (0.4 s unscaled)
    };
    // The unscaled 0.4 s takes 20 frames, or 0.02 s a frame. A draw of 0.5 makes it 0.2 s, hence
    // 10. The check allows one frame either way.
    const Case cases[] = {{"no draw: the record's delay", -1, 20}, {"half drawn: half the delay", 0.5f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawned.clear();
        Load(Bow(kOnePoint));
        std::shared_ptr<DrawModifier> draw;
        if (c.draw >= 0) {
            draw = std::make_shared<DrawModifier>();
            draw->ModifierValue = c.draw;
        }
        Attack(draw);
        ASSERT_EQ(spawned.size(), 1u);
        const Ref<Rigidbody2D> body(spawned[0]->GetComponent<Rigidbody2D>());
        const int32_t frames = FramesUntil([&] { return body->gravityScale == 2; }, 40);
        EXPECT_NEAR(frames, c.frames, 1);
    }
}

TEST_F(AttackRangedTest, WithoutDelayedGravityTheDrawModifierChangesNothing) {
    SceneNode* node = SceneNode::Create("Loose");
    node->AddComponent<Rigidbody2D>();
    node->AddComponent<Projectile>();
    auto* list = node->AddComponent<ProjectileModifiers>();
    auto* draw = node->AddComponent<GravityDelayDrawModifier>();
    auto modifiers = std::make_shared<AttackModifierList>();
    auto half = std::make_shared<DrawModifier>();
    half->ModifierValue = 0.5f;
    ASSERT_TRUE(modifiers->AddModifier(half));
    list->SetModifiers(modifiers);
    // No DelayedGravity exists on the node yet, so this call has nothing to attach to and must
    // cope with that.
    draw->OnInit(nullptr);
    EXPECT_EQ(draw->ModifyDelay(3), 1.5f) << "asked directly it still scales";
    // With a DelayedGravity added later and no draw in the list, the delay passes unchanged.
    auto* gravity = node->AddComponent<DelayedGravity>();
    draw->OnInit(nullptr);
    modifiers->ResetModifiers();
    // The fallback -7 matches neither expected result, so getting 2 back shows that the modifier
    // answered. Resetting empties the list but keeps the object, so the draw added next is seen
    // without another SetModifiers: 2 * 0.5 = 1.
    EXPECT_EQ(gravity->OnSetDelay.InvokeOr(-7, 2), 2.0f);
    ASSERT_TRUE(modifiers->AddModifier(half));
    EXPECT_EQ(gravity->OnSetDelay.InvokeOr(-7, 2), 1.0f);
    EXPECT_EQ(gravity->OnSetDelay.Count(), 1u) << "attached once however often initialised";
    // Disabling the component must take its handler off the delegate again.
    draw->SetEnabled(false);
    EXPECT_TRUE(gravity->OnSetDelay.Empty());
}

TEST_F(AttackRangedTest, ASpawnPointWithoutAProjectileAssetIsRefusedAtLoad) {
    // Registered outside the try block, so the expected error has to come from the load itself.
    RegisterJson(engine, "Tests/Weapons/BadBow", Bow(R"([{"offset": [0, 0], "direction": [1, 0]}])"));
    try {
        engine.Resources().LoadOrThrow("Tests/Weapons/BadBow");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        // Searches for the path as a substring, so the location may carry more text around it. The
        // path leads to the exact field of the first spawn point.
        EXPECT_NE(e.Location().find("/componentDataList/1/data/0/AttackData/0/projectileData"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace tumble
