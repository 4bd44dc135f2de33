/*
 * Checks how a shield blocks hits and a blade parries things, mainly by running attacks between
 * two fighters in a loaded arena. The fixtures register weapon data as JSON, load the arena and
 * look up the fighters; a test then calls OnEnter on a weapon, steps frames of 0.02 s and reads
 * the outcome. Recorders in a fighter's modifier lists show what a hit still carries at that
 * point. Content has to be registered before the arena loads, and a recorder meant to see blocked
 * values has to join its list after the open window has added the block's own modifiers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entities/combat_utilities.h"
#include "entities/damage_component.h"
#include "entities/entity_stats.h"
#include "entities/knockback_component.h"
#include "entities/poise_component.h"
#include "platform/content/content_error.h"
#include "platform/content/registration.h"
#include "platform/physics2d/physics2d.h"
#include "support/engine_fixture.h"
#include "weapons/block.h"
#include "weapons/damage_on_block.h"
#include "weapons/damage_on_parried.h"
#include "weapons/hit_recorder.h"
#include "weapons/knockback_on_parried.h"
#include "weapons/parry.h"
#include "weapons/weapon_rig.h"

namespace tumble {

// A parryable thing of the tests: counts its parries and names an owner; it may end itself when parried.
class ParryProbe : public Component, public IParryable {
public:
    int parries = 0;
    Ref<Entity> owner;
    Ref<Entity> parriedBy;
    bool destroySelf = false;
    // The count and the source are written before the destroy, because this component goes away
    // with its node. After DestroyImmediate returns, no member may be touched, so it has to stay
    // the last statement.
    void Parry(ParryData data) override {
        ++parries;
        parriedBy = data.source;
        if (destroySelf) DestroyImmediate(&Node());
    }
    // Null when no owner was set or the owner is gone, so a caller has to cope with a parried
    // thing that belongs to nobody.
    Entity* GetParent() override { return owner.get(); }
};
TUMBLE_REGISTER(ParryProbe) {
    t.Base<Component>();
}

namespace {

using testing::FighterOptions;
using testing::FindFighter;
using testing::RegisterJson;

using testing::DamageRecorder;
using testing::KnockbackRecorder;
using testing::PoiseRecorder;

// Anticipation at 0, the attack action at 0.1, Break at 0.3, the end at 0.4.
constexpr const char* kGuardClip = R"({"type": "AnimationClip", "length": 0.5, "events": [
    {"time": 0, "method": "EnterAttackPhaseTrigger", "argument": "Anticipation"},
    {"time": 0.1, "method": "AttackActionTrigger"},
    {"time": 0.3, "method": "EnterAttackPhaseTrigger", "argument": "Break"},
    {"time": 0.4, "method": "AnimationFinishTrigger"}]})";

// The goblin's club hits the player's layer one unit ahead.
constexpr const char* kClub = R"({"type": "WeaponDataSO", "NumberOfAttacks": 1,
  "AnimationController": {"asset": "Tests/Weapons/Controller"},
  "componentDataList": [
    {"type": "WeaponHitBoxData", "DamageableLayers": ["Player"], "repeatData": true,
     "data": [{"Hitbox": {"x": 1, "y": 0, "width": 1, "height": 1}}]},
    {"type": "DamageOnHitboxActionData", "repeatData": true, "data": [{"DamageAmount": 20}]},
    {"type": "KnockbackOnHitboxActionData", "repeatData": true, "data": [{"KnockbackAngle": [1, 0.5], "KnockbackStrength": 6}]},
    {"type": "PoiseOnHitboxActionData", "repeatData": true, "data": [{"PoiseDamageAmount": 8}]}]})";

// A shield whose window opens 0.04 s after Anticipation and closes at Break, with the given directions.
std::string Shield(std::string directions, std::string startPhase = "Anticipation") {
    // The directions are spliced in as raw JSON, so they must form a whole array, "[]" included,
    // while startPhase lands between quotes and must be a bare phase name. The Break edge has
    // duration 0, which puts the close at the phase change itself, 0.3 s into the guard clip. Each
    // shield also carries counter damage of 4.
    return R"({"type": "WeaponDataSO", "NumberOfAttacks": 1,
      "AnimationController": {"asset": "Tests/Weapons/Controller"},
      "componentDataList": [
        {"type": "BlockData", "repeatData": true, "data": [{
            "BlockWindowStart": {"Duration": 0.04, "Phase": ")" +
           startPhase + R"("}, "BlockWindowEnd": {"Duration": 0, "Phase": "Break"},
            "BlockParticlesOffset": [0.5, 0], "BlockDirections": )" +
           directions + R"(}]},
        {"type": "DamageOnBlockData", "repeatData": true, "data": [{"DamageAmount": 4}]}]})";
}

// Against the club this leaves 20 x 0.25 = 5 damage, 6 x 0.5 = 3 knockback and 8 x 0.5 = 4 poise
// damage. Absorption is the share taken away, not the share let through.
constexpr const char* kFront =
    R"([{"MinAngle": -45, "MaxAngle": 45, "DamageAbsorption": 0.75, "KnockbackAbsorption": 0.5, "PoiseDamageAbsorption": 0.5}])";

// Sets a hero with a shield against a goblin with a club. The goblin at x = 1.5 faces left, so a
// club box one unit ahead of it is centred at x = 0.5, on the hero's side.
class BlockWindowTest : public testing::EngineFixture {
protected:
    BlockWindowTest() : EngineFixture(testing::ContentSettings()) {
        // The controller and the club are registered here because the arena refers to them by
        // path. A test that needs another clip can still register it under the clip's path before
        // it calls Load.
        testing::RegisterTestController(engine, kGuardClip);
        RegisterJson(engine, "Tests/Weapons/Club", kClub);
    }

    // May be called more than once in a test: each call builds the arena anew and then refreshes
    // hero, goblin and block. Pointers and recorders taken from an earlier arena must not be used
    // after it. The lookups come last, after one frame has run in the new arena.
    void Load(const std::string& shield) {
        RegisterJson(engine, "Tests/Weapons/Shield", shield);
        testing::LoadArena(engine, {FighterOptions{.weaponData = "Tests/Weapons/Shield"},
                                    FighterOptions{.name = "Goblin",
                                                   .team = "Team5",
                                                   .coreLayer = "Enemy",
                                                   .x = 1.5f,
                                                   .facing = -1,
                                                   .weaponData = "Tests/Weapons/Club"}});
        Frame();
        hero = FindFighter("Hero");
        goblin = FindFighter("Goblin");
        block = hero.WeaponPart<Block>();
        for (int i = 0; i < 20; ++i)
            engine.Random().ForceInt(99);  // no critical hits, no evasion
    }

    testing::Fighter hero;
    testing::Fighter goblin;
    // Null until Load has run, and it stays null in the parry tests, which load their arena
    // through LoadParry instead.
    Block* block = nullptr;
};

TEST(BlockDirectionTest, IsBetweenCoversItsRangeAndWrapsThroughTheBack) {
    struct Case {
        float min, max, angle;
        bool inside;
    };
    // Both bounds are inclusive. A minimum above the maximum wraps through the back: 135 to -135
    // takes 135, 180 and -180 but leaves out 90. Equal bounds do not mean one single angle but the
    // full circle, so 30 to 30 also takes 29, 0 and -179.
    const std::vector<Case> cases = {
        {-45, 45, 0, true},     {-45, 45, 45, true},     {-45, 45, -45, true},   {-45, 45, 46, false},
        {135, -135, 180, true}, {135, -135, -180, true}, {135, -135, 135, true}, {135, -135, 90, false},
        {30, 30, 30, true},     {30, 30, 180, true},     {30, 30, -180, true},   {30, 30, 29, true},
        {30, 30, 0, true},      {30, 30, -179, true},
    };
    for (const Case& c : cases) {
        BlockDirection d;
        d.MinAngle = c.min;
        d.MaxAngle = c.max;
        EXPECT_EQ(d.IsBetween(c.angle), c.inside) << c.min << ".." << c.max << " at " << c.angle;
    }
}

// A blocked hit loses its share, announces the attacker and draws the counter damage inside the hit.
TEST_F(BlockWindowTest, TheWindowOpensAfterItsPhaseAndAbsorbsHitsFromTheFront) {
    Load(Shield(kFront));
    auto seenDamage = std::make_shared<DamageRecorder>();
    auto seenKnockback = std::make_shared<KnockbackRecorder>();
    auto seenPoise = std::make_shared<PoiseRecorder>();
    auto counter = std::make_shared<DamageRecorder>();
    // This list sits on the goblin, not the hero: it catches the damage that the shield sends back
    // to the attacker.
    goblin.Get<DamageComponent>()->DamageModifiers.AddModifier(counter);
    std::vector<SceneNode*> blocked;
    block->OnBlock.Add([&](SceneNode* attacker) { blocked.push_back(attacker); });

    hero.weapon->OnEnter();
    // Two frames make 0.04 s, exactly the start duration, and the window is still closed. The
    // third frame opens it, which is why the other block tests step three frames before they rely
    // on it.
    Frames(2);
    EXPECT_FALSE(block->IsBlockWindowActive()) << "0.04 s after Anticipation, not yet";
    Frame();
    ASSERT_TRUE(block->IsBlockWindowActive());
    // Recorders after the block modifiers see what the block left.
    hero.Get<DamageComponent>()->DamageModifiers.AddModifier(seenDamage);
    hero.Get<KnockbackComponent>()->KnockbackModifiers.AddModifier(seenKnockback);
    hero.Get<PoiseComponent>()->PoiseDamageModifiers().AddModifier(seenPoise);

    // The goblin starts 0.06 s after the hero and strikes 0.1 s later, at about 0.16 s on the
    // hero's clock. That lies well before Break at 0.3 s, so the hit meets an open window.
    goblin.weapon->OnEnter();
    FramesUntil([&] { return !seenDamage->seen.empty(); }, 10);
    ASSERT_EQ(seenDamage->seen.size(), 1u);
    EXPECT_FLOAT_EQ(seenDamage->seen[0].DamageAmount, 5);  // 20 x (1 - 0.75)
    ASSERT_EQ(seenKnockback->seen.size(), 1u);
    EXPECT_FLOAT_EQ(seenKnockback->seen[0].Strength, 3);
    ASSERT_EQ(seenPoise->seen.size(), 1u);
    EXPECT_FLOAT_EQ(seenPoise->seen[0].PoiseDamageAmount, 4);
    // One hit touches the damage, knockback and poise modifiers, yet OnBlock fires once for it.
    // Its argument is the attacker's root node.
    EXPECT_EQ(blocked, std::vector<SceneNode*>{goblin.root});
    ASSERT_EQ(counter->seen.size(), 1u) << "the shield's counter reached the goblin";
    EXPECT_EQ(counter->seen[0].DamageAmount, 4);
    EXPECT_EQ(counter->seen[0].Source.get(), hero.entity);

    // Break closes it in the frame after.
    FramesUntil([&] { return !block->IsBlockWindowActive(); }, 20);
    // Closing takes out the block's own damage modifier and leaves foreign entries alone; the one
    // entry that remains is the recorder added above.
    EXPECT_TRUE(hero.Get<DamageComponent>()->DamageModifiers.Modifiers.size() == 1u)
        << "only the recorder is left";
    goblin.weapon->OnExit();
    hero.weapon->OnExit();
}

// The club strikes from angle 0, which lies in both ranges. Damage and knockback stop at the first
// entry in list order, so the narrower second entry with 0.9 is passed over: 20 x 0.5 = 10 and 6 x
// 0.5 = 3. Poise applies both entries, 8 x 0.5 x 0.5 = 2. Reordering the directions in a shield's
// data can therefore change its damage and knockback.
TEST_F(BlockWindowTest, DamageAndKnockbackUseTheFirstMatchWhilePoiseCompoundsOverEveryMatch) {
    Load(Shield(
        R"([{"MinAngle": -90, "MaxAngle": 90, "DamageAbsorption": 0.5, "KnockbackAbsorption": 0.5, "PoiseDamageAbsorption": 0.5},
                    {"MinAngle": -10, "MaxAngle": 10, "DamageAbsorption": 0.9, "KnockbackAbsorption": 0.9, "PoiseDamageAbsorption": 0.5}])"));
    hero.weapon->OnEnter();
    Frames(3);
    ASSERT_TRUE(block->IsBlockWindowActive());
    auto seenDamage = std::make_shared<DamageRecorder>();
    auto seenKnockback = std::make_shared<KnockbackRecorder>();
    auto seenPoise = std::make_shared<PoiseRecorder>();
    hero.Get<DamageComponent>()->DamageModifiers.AddModifier(seenDamage);
    hero.Get<KnockbackComponent>()->KnockbackModifiers.AddModifier(seenKnockback);
    hero.Get<PoiseComponent>()->PoiseDamageModifiers().AddModifier(seenPoise);
    goblin.weapon->OnEnter();
    FramesUntil([&] { return !seenPoise->seen.empty(); }, 10);
    ASSERT_EQ(seenDamage->seen.size(), 1u);
    EXPECT_FLOAT_EQ(seenDamage->seen[0].DamageAmount, 10);
    EXPECT_FLOAT_EQ(seenKnockback->seen[0].Strength, 3);
    EXPECT_FLOAT_EQ(seenPoise->seen[0].PoiseDamageAmount, 2);  // a quarter of 8
}

// A hit from straight behind reads +180 facing +1 and -180 facing -1; a back range catches both.
TEST_F(BlockWindowTest, AHitFromBehindIsCaughtByABackRangeForEitherFacing) {
    for (int facing : {1, -1}) {
        Load(Shield(R"([{"MinAngle": 135, "MaxAngle": -135, "DamageAbsorption": 1}])"));
        if (facing == -1) hero.entity->Flip();
        // The goblin stands behind the hero.
        goblin.root->SetPosition(Vector3(-1.5f * static_cast<float>(facing), hero.root->Position().y, 0));
        // The goblin gets the same facing as the hero, so from behind it looks at the hero's back
        // and its club box reaches him.
        goblin.entity->SetFacingDirection(facing);
        // The goblin was moved through its node, so the physics side has to take over the new
        // position before the hit boxes are queried.
        Physics2D::SyncTransforms();
        const float angle = CombatUtilities::AngleFromFacingDirection(*hero.root, *goblin.root, facing);
        // The sign follows the facing, +180 or -180 for the same spot behind the hero. A range
        // ending at 180 would miss one of them; 135 to -135 wraps and takes both.
        EXPECT_EQ(angle, 180.0f * static_cast<float>(facing));
        hero.weapon->OnEnter();
        Frames(3);
        auto seen = std::make_shared<DamageRecorder>();
        hero.Get<DamageComponent>()->DamageModifiers.AddModifier(seen);
        goblin.weapon->OnEnter();
        FramesUntil([&] { return !seen->seen.empty(); }, 10);
        ASSERT_EQ(seen->seen.size(), 1u) << facing;
        EXPECT_EQ(seen->seen[0].DamageAmount, 0) << "absorption 1 removes all, the record still arrives";
    }
}

TEST_F(BlockWindowTest, AnotherPhaseBeforeTheStartEdgeCancelsTheOpening) {
    // Registered before Load so that the arena is built with this clip. The Idle phase comes at
    // 0.02 s, ahead of the 0.04 s at which the window would have opened.
    RegisterJson(engine, "Tests/Weapons/Attack0", R"({"type": "AnimationClip", "length": 0.5, "events": [
        {"time": 0, "method": "EnterAttackPhaseTrigger", "argument": "Anticipation"},
        {"time": 0.02, "method": "EnterAttackPhaseTrigger", "argument": "Idle"}]})");
    Load(Shield(kFront));
    hero.weapon->OnEnter();
    Frames(10);
    EXPECT_FALSE(block->IsBlockWindowActive());
    // The pending check is dropped too, not just delayed: 0.2 s have passed, five times the start
    // duration, and nothing waits to open any more.
    EXPECT_FALSE(block->ShouldCheckBlockTime());
}

// Deactivating the weapon with the window open leaves the entity blocking; destroying the Block ends it.
TEST_F(BlockWindowTest, AnOpenWindowOutlivesTheAttackButNotItsBlock) {
    Load(Shield(kFront));
    hero.weapon->OnEnter();
    Frames(3);
    ASSERT_TRUE(block->IsBlockWindowActive());
    // The exit comes at 0.06 s, so the clip never gets to its Break event at 0.3 s, and that event
    // is what would close the window.
    hero.weapon->OnExit();
    Frames(5);
    EXPECT_TRUE(block->IsBlockWindowActive());
    // A reference to the hero's own list, not a copy, so the checks after the weapon swap read its
    // current content.
    auto& modifiers = hero.Get<DamageComponent>()->DamageModifiers.Modifiers;
    ASSERT_EQ(modifiers.size(), 1u);
    EXPECT_EQ(modifiers[0], block->DamageModifier());
    // A data asset without block strips it: its modifiers go with it.
    hero.weapon->SetWeaponData(Resources::Load<WeaponDataSO>("Tests/Weapons/Club"));
    // From here on the block pointer must not be read, since the swap took away the component it
    // points to. Only the hero's lists are checked.
    Frame();
    EXPECT_TRUE(modifiers.empty());
    EXPECT_TRUE(hero.Get<KnockbackComponent>()->KnockbackModifiers.Modifiers.empty());
    EXPECT_TRUE(hero.Get<PoiseComponent>()->PoiseDamageModifiers().Modifiers.empty());
}

// The shield's counter ends the attacker inside the attacker's own hit: the goblin, its club and the hit
// actions still walking their colliders are gone when the counter returns, and nothing reads them after.
TEST_F(BlockWindowTest, ACounterThatDestroysTheAttackerInsideItsOwnHitEndsTheHitCleanly) {
    Load(Shield(kFront));
    class Vanish : public DamageModifier {
    public:
        explicit Vanish(SceneNode* victim) : victim_(victim) {}
        DamageData ModifyValue(DamageData value) override {
            // The goblin's damage component, whose list holds this modifier, is destroyed by this
            // call. What follows returns the parameter and touches no member, since this object
            // may be gone as well.
            DestroyImmediate(victim_.get());
            return value;
        }

    private:
        Ref<SceneNode> victim_;
    };
    // A Ref turns false once its node is destroyed, which lets the loop below detect the end. The
    // raw goblin.root would be left dangling, so nothing uses it or the goblin's other pointers
    // after the hit.
    const Ref<SceneNode> goblinRoot(goblin.root);
    goblin.Get<DamageComponent>()->DamageModifiers.AddModifier(std::make_shared<Vanish>(goblin.root));
    hero.weapon->OnEnter();
    Frames(3);
    ASSERT_TRUE(block->IsBlockWindowActive());
    auto heroKnock = std::make_shared<KnockbackRecorder>();
    hero.Get<KnockbackComponent>()->KnockbackModifiers.AddModifier(heroKnock);
    goblin.weapon->OnEnter();
    FramesUntil([&] { return !goblinRoot; }, 10);
    // The blocked damage draws the counter that removes the goblin, and the knockback, listed
    // after the damage in the club's data, then never reaches the hero.
    EXPECT_TRUE(heroKnock->seen.empty()) << "the club's knockback action went with the goblin";
    Frames(3);
    // The hero's side is unharmed by the loss of the attacker: at most 0.32 s of stepping is
    // allowed here, and the goblin's hit is expected near 0.16 s, so this check falls before
    // Break.
    EXPECT_TRUE(block->IsBlockWindowActive());
}

// An empty list matches no angle, so the club's full 20 damage arrives and OnBlock stays silent.
// Opening and closing depend on the phases and durations alone, not on whether a direction exists.
TEST_F(BlockWindowTest, NoDirectionsBlockNothingButTheWindowStillOpensAndCloses) {
    Load(Shield("[]"));
    int blocks = 0;
    block->OnBlock.Add([&](SceneNode*) { ++blocks; });
    hero.weapon->OnEnter();
    Frames(3);
    EXPECT_TRUE(block->IsBlockWindowActive());
    auto seen = std::make_shared<DamageRecorder>();
    hero.Get<DamageComponent>()->DamageModifiers.AddModifier(seen);
    goblin.weapon->OnEnter();
    // Running until the window closes at Break covers the whole of the goblin's strike, so the
    // single record also shows that the hit did not land twice.
    FramesUntil([&] { return !block->IsBlockWindowActive(); }, 30);
    ASSERT_EQ(seen->seen.size(), 1u);
    EXPECT_EQ(seen->seen[0].DamageAmount, 20);
    EXPECT_EQ(blocks, 0);
}

TEST_F(BlockWindowTest, BadBlockDataIsRefusedAtLoading) {
    struct Case {
        std::string directions;
        std::string location;
    };
    // The location leads to the exact field, with list indexes counted from 0. In the second case
    // the empty first entry passes on its defaults and the error names entry 1.
    const std::vector<Case> cases = {
        {R"([{"MinAngle": -190}])", "/componentDataList/0/data/0/BlockDirections/0/MinAngle"},
        {R"([{}, {"DamageAbsorption": 1.5}])",
         "/componentDataList/0/data/0/BlockDirections/1/DamageAbsorption"},
        {R"([{"PoiseDamageAbsorption": -0.1}])",
         "/componentDataList/0/data/0/BlockDirections/0/PoiseDamageAbsorption"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a path of its own, BadShield0 to BadShield2, so no case can be answered
        // by content registered for an earlier one.
        const std::string path = "Tests/Weapons/BadShield" + std::to_string(n++);
        RegisterJson(engine, path, Shield(c.directions));
        try {
            engine.Resources().LoadOrThrow(path);
            ADD_FAILURE() << c.directions;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Location(), c.location);
        }
    }
}

// A parry box in front of the hero, open from 0.06 s to 0.2 s after the attack starts.
constexpr const char* kParryBlade = R"({"type": "WeaponDataSO", "NumberOfAttacks": 1,
  "AnimationController": {"asset": "Tests/Weapons/Controller"},
  "componentDataList": [
    {"type": "ParryComponentData", "ParryableLayer": ["Parryable"], "ParryParticlesOffset": [0.3, 0],
     "repeatData": true,
     "data": [{"ParryWindowStart": 0.06, "ParryWindowEnd": 0.2, "ParryHitbox": {"x": 1, "y": 0, "width": 1, "height": 1}}]},
    {"type": "DamageOnParriedData", "repeatData": true, "data": [{"DamageAmount": 9}]},
    {"type": "KnockbackOnParriedData", "repeatData": true, "data": [{"KnockbackAngle": [1, 0], "KnockbackStrength": 2}]}]})";

// Reuses the registered controller and the fighter fields but loads another arena. Here the goblin
// stands at x = 6 without weapon data, beyond the parry box, and serves as the owner that counters
// are sent to.
class ParryWindowTest : public BlockWindowTest {
protected:
    void LoadParry(std::string blade = kParryBlade) {
        RegisterJson(engine, "Tests/Weapons/ParryBlade", blade);
        testing::LoadArena(engine,
                           {FighterOptions{.weaponData = "Tests/Weapons/ParryBlade"},
                            FighterOptions{.name = "Goblin", .team = "Team5", .coreLayer = "Enemy", .x = 6}});
        Frame();
        hero = FindFighter("Hero");
        goblin = FindFighter("Goblin");
        parry = hero.WeaponPart<Parry>();
        for (int i = 0; i < 20; ++i)
            engine.Random().ForceInt(99);
    }

    // A parryable trigger on the "Parryable" layer at x, owned by the goblin, without gravity.
    ParryProbe* Arrow(float x) {
        SceneNode* node = SceneNode::Create("Arrow");
        node->SetLayer(LayerMask::NameToLayer("Parryable"));
        node->SetPosition(Vector3(x, 1, 0));
        // A box 0.4 wide covers 0.2 to each side of x. With the hero at 0 the parry box spans 0.5
        // to 1.5, so arrows at 0.9, 1 and 1.2 overlap it, while one at 3 starts at 2.8 and stays
        // out.
        auto* box = node->AddComponent<BoxCollider2D>();
        box->size = Vector2(0.4f, 0.1f);
        box->isTrigger = true;
        auto* probe = node->AddComponent<ParryProbe>();
        probe->owner = goblin.entity;
        return probe;
    }

    Parry* parry = nullptr;
};

TEST_F(ParryWindowTest, EverythingParryableInTheOpenBoxIsParriedAndItsOwnerIsHitBack) {
    LoadParry();
    ParryProbe* a = Arrow(0.9f);
    ParryProbe* b = Arrow(1.2f);
    ParryProbe* far = Arrow(3);
    std::vector<SceneNode*> owners;
    parry->OnParry.Add([&](SceneNode* o) { owners.push_back(o); });
    auto counter = std::make_shared<DamageRecorder>();
    goblin.Get<DamageComponent>()->DamageModifiers.AddModifier(counter);
    auto knock = std::make_shared<KnockbackRecorder>();
    goblin.Get<KnockbackComponent>()->KnockbackModifiers.AddModifier(knock);

    hero.weapon->OnEnter();
    Frames(2);
    EXPECT_EQ(a->parries, 0) << "the window opens 0.06 s after the start";
    // Checking runs from the start of the attack, before the window is open; it means that the
    // times are being watched, not that a parry can already happen.
    EXPECT_TRUE(parry->ShouldCheckParryTime());
    FramesUntil([&] { return a->parries > 0; }, 5);
    EXPECT_EQ(a->parries, 1);
    EXPECT_EQ(b->parries, 1) << "both in the same frame";
    EXPECT_EQ(far->parries, 0);
    EXPECT_EQ(a->parriedBy.get(), hero.entity);
    // OnParry fires per parried thing, not per owner, so the goblin is announced twice and takes
    // both counters of 9 damage and strength 2.
    EXPECT_EQ(owners, (std::vector<SceneNode*>{goblin.root, goblin.root}));
    EXPECT_EQ(counter->seen.size(), 2u);
    EXPECT_EQ(counter->seen[0].DamageAmount, 9);
    EXPECT_EQ(knock->seen.size(), 2u);
    EXPECT_EQ(knock->seen[0].Strength, 2);
    // The first frame that parries something ends the window early, well before 0.2 s. Everything
    // in the box during that frame still counts, as both arrows show.
    EXPECT_FALSE(parry->IsParryWindowActive());
    EXPECT_FALSE(parry->ShouldCheckParryTime());
    Frame();
    EXPECT_EQ(hero.weaponAnim->GetCurrentStateInfo().name, "Parried") << "the \"Parry\" trigger was set";

    // Closed until the next attack: another arrow flies in unparried.
    ParryProbe* late = Arrow(1);
    Frames(3);
    EXPECT_EQ(late->parries, 0);
    // Only a new attack arms the check again. The late arrow still lies in the box, so it is
    // parried once the 0.06 s have passed again.
    hero.weapon->OnExit();
    hero.weapon->OnEnter();
    FramesUntil([&] { return late->parries == 1; }, 6);
}

// Twelve frames make 0.24 s. With nothing to parry, the window ends by time alone, and the arrow
// is created only after that.
TEST_F(ParryWindowTest, ThingsThatArriveAfterTheWindowAreNotParried) {
    LoadParry();
    hero.weapon->OnEnter();
    Frames(12);
    EXPECT_FALSE(parry->ShouldCheckParryTime()) << "0.2 s passed";
    ParryProbe* a = Arrow(1);
    Frames(3);
    EXPECT_EQ(a->parries, 0);
}

TEST_F(ParryWindowTest, AStartAtOrAfterTheEndNeverChecks) {
    std::string blade = kParryBlade;
    // The searched text is exactly 24 characters long, and it must match the blade's JSON to the
    // letter: if find fails, replace throws. The start moves to 0.30 s, past the end at 0.2 s.
    blade.replace(blade.find("\"ParryWindowStart\": 0.06"), 24, "\"ParryWindowStart\": 0.30");
    LoadParry(blade);
    ParryProbe* a = Arrow(1);
    hero.weapon->OnEnter();
    // 0.4 s pass both edges, so neither the early end nor the late start lets the arrow be
    // parried.
    Frames(20);
    EXPECT_EQ(a->parries, 0);
}

// A parried thing that ends itself in its Parry: the loop goes on, the effect and trigger still come.
TEST_F(ParryWindowTest, AThingThatDestroysItselfWhenParriedLeavesTheLoopSound) {
    LoadParry();
    ParryProbe* a = Arrow(0.9f);
    a->destroySelf = true;
    const Ref<ParryProbe> aRef(a);
    ParryProbe* b = Arrow(1.2f);
    std::vector<SceneNode*> owners;
    parry->OnParry.Add([&](SceneNode* o) { owners.push_back(o); });
    hero.weapon->OnEnter();
    FramesUntil([&] { return b->parries > 0; }, 8);
    EXPECT_FALSE(aRef);
    // The first arrow had the goblin as its owner but no longer exists when the owner is
    // announced, so listeners get null for it. A handler of OnParry has to accept that.
    EXPECT_EQ(owners, (std::vector<SceneNode*>{nullptr, goblin.root}));
}

}  // namespace
}  // namespace tumble
