/*
 * Checks how CombatUtilities finds a damage, poise, knockback or parry receiver from a node, a
 * collider or a physics hit, and when it delivers to it. The tests build entities through
 * MakeEntity, mostly by way of the Fighter helper, deliver a hit, and then look at the returned
 * flag, the receiver handed out and what changed: health, the poise modifier or the body's
 * velocity. Where health is meant to drop, the random integer is forced first, because a hit can
 * be evaded. Two local modifiers, one that zeroes a hit and one that destroys a node, go into the
 * receivers' own modifier lists to test what happens while a hit is being folded.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "entities/combat_utilities.h"
#include "entities/entity_rig.h"
#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {

// A parryable thing on a node of its own.
class ParryTarget : public Component, public IParryable {
public:
    int parries = 0;
    Ref<Entity> lastSource;
    // The count tells a delivered parry from a mere lookup, and the kept source shows that the
    // data arrived unchanged.
    void Parry(ParryData data) override {
        ++parries;
        lastSource = data.source;
    }
    Entity* GetParent() override { return nullptr; }
};
TUMBLE_REGISTER(ParryTarget) {
    t.Base<Component>();
}

namespace {

using testing::EntityRig;
using testing::MakeEntity;
using Strings = std::vector<std::string>;

// Keeps nothing of a hit.
class AbsorbAll : public DamageModifier {
public:
    // Only the amount is zeroed. The source stays in the data that goes back to the receiver.
    DamageData ModifyValue(DamageData value) override {
        value.DamageAmount = 0;
        return value;
    }
};

// Destroys a node at once from inside the fold, as a block that ends its owner's life would.
template <typename Base, typename Data>
class DestroyingModifier : public Base {
public:
    explicit DestroyingModifier(SceneNode* victim) : victim_(victim) {}
    // The data goes back unchanged, so if the hit then fails to land, the destroyed receiver is
    // the reason and not a lowered amount.
    Data ModifyValue(Data value) override {
        DestroyImmediate(victim_.get());
        return value;
    }

private:
    Ref<SceneNode> victim_;
};

class CombatTest : public testing::EngineFixture {
protected:
    // The components sit on the core node and not on the root, so a check made on the root
    // succeeds only if it searches descendants. The team has to be given here, before
    // initialisation, because the receivers take their copy of it then.
    EntityRig Fighter(const std::string& name, TeamId team, Vector2 at = {0, 0}) {
        return MakeEntity({.name = name, .team = team, .position = at, .body = false}, [](EntityRig& r) {
            r.coreNode->AddComponent<EntityStats>();
            r.coreNode->AddComponent<DamageComponent>();
            auto* hurtBox = r.coreNode->AddComponent<BoxCollider2D>();
            // With no body on this entity, the trigger box is what a raycast finds, which puts the
            // hit's collider on the core node beside the receivers.
            hurtBox->isTrigger = true;
            r.coreNode->AddComponent<PoiseComponent>();
            r.coreNode->AddComponent<Death>();
            r.coreNode->AddComponent<ParticleComponent>();
        });
    }
    // A null source is allowed. Such a hit has no team to compare and is therefore not refused as
    // friendly.
    DamageData Hit(Entity* source, float amount) {
        DamageData data;
        data.SetData(source, amount, DamageType::Physical);
        return data;
    }
    // Reading the total is not a passive act once health is at zero or below, since the read
    // itself raises the death event again. The amounts used in these tests keep health above zero.
    int32_t Health(const EntityRig& rig) { return rig.Get<EntityStats>()->currentHealth.TotalValue(); }
};

TEST_F(CombatTest, DamageIsDeliveredByNodeToTheFirstReceiverInActiveDescendants) {
    EntityRig hero = Fighter("Hero", TeamId::Team1);
    EntityRig goblin = Fighter("Goblin", TeamId::Team5);
    IDamageable* receiver = nullptr;
    // The forced roll of 99 means no evasion, so the outcome is exact: 100 - 10 = 90. Without it
    // the test would depend on chance.
    engine.Random().ForceInt(99);
    EXPECT_TRUE(CombatUtilities::CheckIfDamageable(goblin.root, Hit(hero.entity, 10), receiver));
    EXPECT_EQ(receiver, static_cast<IDamageable*>(goblin.Get<DamageComponent>()));
    EXPECT_EQ(Health(goblin), 90);
}

TEST_F(CombatTest, ASameTeamHitIsRefusedAndRaisesNothing) {
    EntityRig hero = Fighter("Hero", TeamId::Team1);
    EntityRig ally = Fighter("Ally", TeamId::Team1);
    int damaged = 0;
    ally.Get<DamageComponent>()->OnDamage.Add([&](SceneNode*) { ++damaged; });
    IDamageable* receiver = nullptr;
    // A refused hit still fills in the receiver, so a caller has to go by the returned flag and
    // must not take a non-null receiver as proof of delivery.
    EXPECT_FALSE(CombatUtilities::CheckIfDamageable(ally.root, Hit(hero.entity, 10), receiver));
    EXPECT_EQ(receiver, static_cast<IDamageable*>(ally.Get<DamageComponent>()))
        << "the receiver is handed out";
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(Health(ally), 100);
    // Without a source a hit is never refused for its team.
    engine.Random().ForceInt(99);
    EXPECT_TRUE(CombatUtilities::CheckIfDamageable(ally.root, Hit(nullptr, 10), receiver));
    EXPECT_EQ(damaged, 1);
}

TEST_F(CombatTest, NothingIsDeliveredWithoutAReceiverOrToAnInactiveOne) {
    EntityRig goblin = Fighter("Goblin", TeamId::Team5);
    SceneNode* rock = SceneNode::Create("Rock");
    // The pointer starts as an arbitrary non-null address, so that finding null afterwards proves
    // the check writes its out parameter even when it finds nothing. It must not be dereferenced.
    IDamageable* receiver = reinterpret_cast<IDamageable*>(&receiver);
    EXPECT_FALSE(CombatUtilities::CheckIfDamageable(rock, Hit(nullptr, 10), receiver));
    EXPECT_EQ(receiver, nullptr);
    // Only the core node is switched off and the root stays active, so the refusal comes from
    // skipping inactive descendants during the search.
    goblin.coreNode->SetActive(false);
    EXPECT_FALSE(CombatUtilities::CheckIfDamageable(goblin.root, Hit(nullptr, 10), receiver));
    EXPECT_FALSE(CombatUtilities::CheckIfDamageable(nullptr, Hit(nullptr, 10), receiver));
    // A default hit has no collider, as after a ray that met nothing, and has to be refused like a
    // null node.
    RaycastHit2D miss;
    EXPECT_FALSE(CombatUtilities::CheckIfDamageable(miss, Hit(nullptr, 10), receiver));
}

TEST_F(CombatTest, TheTeamIsCopiedAtInitialisationAndLaterChangesDoNotReachTheReceivers) {
    EntityRig hero = Fighter("Hero", TeamId::Team1);
    EntityRig turncoat = Fighter("Turncoat", TeamId::Team5);
    EXPECT_EQ(turncoat.Get<DamageComponent>()->teamID(), TeamId::Team5);
    EXPECT_EQ(turncoat.Get<PoiseComponent>()->teamID(), TeamId::Team5);
    // Changing the entity's field now leaves the receivers on Team5. If they read the team afresh
    // at each hit, hero and target would both be Team1 and the hit below would be refused.
    turncoat.entity->TeamID = TeamId::Team1;
    IDamageable* receiver = nullptr;
    engine.Random().ForceInt(99);
    EXPECT_TRUE(CombatUtilities::CheckIfDamageable(turncoat.root, Hit(hero.entity, 10), receiver));
}

TEST_F(CombatTest, AFullyBlockedHitStillRaisesOnDamageButChangesNothingElse) {
    EntityRig hero = Fighter("Hero", TeamId::Team1);
    EntityRig goblin = Fighter("Goblin", TeamId::Team5);
    auto* damage = goblin.Get<DamageComponent>();
    damage->damageParticles = SceneNode::Create("Blood");
    std::vector<SceneNode*> attackers;
    damage->OnDamage.Add([&](SceneNode* attacker) { attackers.push_back(attacker); });
    damage->DamageModifiers.AddModifier(std::make_shared<AbsorbAll>());
    // Counted after the template is created, because the template is a root node itself. An effect
    // started by the hit would be one more root.
    const size_t roots = engine.ActiveScene().RootCount();
    damage->Damage(Hit(hero.entity, 30));
    // Exactly one event, and its argument is the node of the source's entity, not the entity
    // itself.
    EXPECT_EQ(attackers, (std::vector<SceneNode*>{hero.root}));
    EXPECT_EQ(Health(goblin), 100);
    EXPECT_EQ(engine.ActiveScene().RootCount(), roots) << "no particles for an absorbed hit";
}

TEST_F(CombatTest, ALandedHitStartsTheDamageParticlesAtARandomAngleAndLowersHealth) {
    EntityRig goblin = Fighter("Goblin", TeamId::Team5, {3, 1});
    auto* damage = goblin.Get<DamageComponent>();
    // Serves as the template: the hit starts a separate node that takes over its name.
    damage->damageParticles = SceneNode::Create("Blood");
    engine.Random().ForceFloat(90);  // the particles' angle
    engine.Random().ForceInt(99);    // no evasion
    damage->Damage(Hit(nullptr, 12));
    EXPECT_EQ(Health(goblin), 88);
    Scene& scene = engine.ActiveScene();
    // The effect is looked up as the last root, which relies on the hit adding no other root after
    // it. Its name equals the template's, so it is the position that tells them apart: the
    // template was never moved, while the effect stands at the fighter's (3, 1).
    SceneNode* effect = scene.Root(scene.RootCount() - 1);
    EXPECT_EQ(effect->Name(), "Blood");
    EXPECT_EQ(effect->Position(), Vector3(3, 1, 0));
    EXPECT_NEAR(effect->EulerAngles().z, 90, 1e-3f);
}

TEST_F(CombatTest, DamageWithoutStatsLogsTheMissingSiblingAtEveryUseUntilItExists) {
    // The entity has a damage receiver but no EntityStats, so a hit reaches the receiver and then
    // finds no health to lower.
    EntityRig husk = MakeEntity({.name = "Husk", .body = false}, [](EntityRig& r) {
        r.coreNode->AddComponent<DamageComponent>();
        r.coreNode->AddComponent<ParticleComponent>();
    });
    // Drops whatever building the entity logged, so that the lines compared below come from the
    // hits alone.
    log.Clear();
    auto* damage = husk.Get<DamageComponent>();
    int damaged = 0;
    damage->OnDamage.Add([&](SceneNode*) { ++damaged; });
    // Both hits raise OnDamage in spite of the missing stats, and both log an error, since a
    // failed lookup is not remembered.
    damage->Damage(Hit(nullptr, 5));
    damage->Damage(Hit(nullptr, 5));
    EXPECT_EQ(damaged, 2);
    EXPECT_EQ(log.Lines(LogLevel::Error), (Strings{"Husk 没有找到EntityStats", "Husk 没有找到EntityStats"}));
    // Stats added later are found at the next use: nothing was cached in their place.
    SceneNode* late = SceneNode::Create("Late", husk.coreNode);
    auto* stats = late->AddComponent<EntityStats>();
    // The Core gathered its components when the entity was built, so a later one has to be
    // registered and initialised by hand, in the order the Core itself uses: into the list first,
    // then OnInit.
    husk.core->RegisterComponent(*stats);
    stats->OnInit(*husk.core);
    engine.Random().ForceInt(99);
    damage->Damage(Hit(nullptr, 5));
    // 100 - 5 = 95: the two hits taken before the stats existed left nothing behind to be applied
    // later.
    EXPECT_EQ(stats->currentHealth.TotalValue(), 95);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
}

TEST_F(CombatTest, PoiseIsFoundOnTheNodeItselfAndLowersPoiseByTheTruncatedAmount) {
    EntityRig hero = Fighter("Hero", TeamId::Team1);
    EntityRig goblin = Fighter("Goblin", TeamId::Team5);
    IPoiseable* receiver = nullptr;
    PoiseData poise;
    // The fraction is cut off and not rounded: 2.9 becomes 2, so the Poise modifier ends at -2
    // where rounding would give -3.
    poise.SetData(hero.entity, 2.9f);
    // Unlike the damage check, this one does not search below the given node, so a caller that
    // holds only the root gets nothing.
    EXPECT_FALSE(CombatUtilities::CheckIfPoiseDamageable(goblin.root, poise, receiver))
        << "not in descendants";
    EXPECT_EQ(receiver, nullptr);
    EXPECT_TRUE(CombatUtilities::CheckIfPoiseDamageable(goblin.coreNode, poise, receiver));
    auto* stats = goblin.Get<EntityStats>();
    EXPECT_EQ(stats->Poise.ModifierValue(), -2);
    poise.SetData(hero.entity, 0.5f);
    int changes = 0;
    // Subscribed after the first hit, so that only the effect of the 0.5 hit is counted.
    stats->Poise.ValueChange.Add([&] { ++changes; });
    // The flag reports delivery and not effect: it is true although the stat stays as it was.
    EXPECT_TRUE(CombatUtilities::CheckIfPoiseDamageable(goblin.Get<BoxCollider2D>(), poise, receiver));
    EXPECT_EQ(stats->Poise.ModifierValue(), -2);
    EXPECT_EQ(changes, 0) << "0.5 truncates to 0, which the stat ignores";
    // The two delivered hits each logged a line, including the one worth 0. The failed lookup on
    // the root logged none.
    EXPECT_EQ(log.Count("Poise Damaged"), 2u);
    // The goblin as its own source is the simplest same-team case.
    poise.SetData(goblin.entity, 5);
    EXPECT_FALSE(CombatUtilities::CheckIfPoiseDamageable(goblin.coreNode, poise, receiver)) << "same team";
}

TEST_F(CombatTest, PoiseAmountsBeyondTheIntegerRangeSaturateAndNaNChangesNothing) {
    EntityRig hero = Fighter("Hero", TeamId::Team1);
    EntityRig goblin = Fighter("Goblin", TeamId::Team5);
    auto* stats = goblin.Get<EntityStats>();
    struct Case {
        float amount;
        int32_t poiseAfter;  // the Poise modifier
    };
    // The cases run in order against one goblin, so each expected modifier includes what the
    // earlier ones left. NaN counts as 0. 3e9 is beyond 2147483647 and is held there, giving
    // -2147483647. -3e9 is held at -2147483647 and not at the type's minimum, which is one further
    // from zero and would not bring the modifier back to exactly 0.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3e9f, -std::numeric_limits<int32_t>::max()},
        {-3e9f, 0},  // -max + max: a negative hit restores what the first took
    };
    IPoiseable* receiver = nullptr;
    for (const Case& c : cases) {
        PoiseData poise;
        poise.SetData(hero.entity, c.amount);
        EXPECT_TRUE(CombatUtilities::CheckIfPoiseDamageable(goblin.coreNode, poise, receiver));
        EXPECT_EQ(stats->Poise.ModifierValue(), c.poiseAfter) << c.amount;
    }
}

TEST_F(CombatTest, KnockbackIsDeliveredToOtherTeamsOrWithoutASourceByEveryForm) {
    EntityRig hero = Fighter("Hero", TeamId::Team1);
    EntityRig ally = Fighter("Ally", TeamId::Team1);
    const testing::RigOptions options{
        .name = "Goblin", .team = TeamId::Team5, .position = {3, 0}, .gravityScale = 0};
    // This goblin keeps its body, because knockback shows up as body velocity. Gravity is off, and
    // the position lies in the path of the ray cast below.
    EntityRig goblin = MakeEntity(options, [](EntityRig& r) {
        r.coreNode->AddComponent<Movement>();
        r.coreNode->AddComponent<KnockbackComponent>();
        r.coreNode->AddComponent<BoxCollider2D>()->isTrigger = true;
    });
    auto* knockback = goblin.Get<KnockbackComponent>();
    struct Case {
        const char* form;
        Entity* source;
        bool delivered;
    };
    // The goblin's own entity serves as the same-team source, so refusal is tested on the same
    // receiver that accepts the hero's push and the one without a source.
    const Case cases[] = {{"node", hero.entity, true},    {"collider", hero.entity, true},
                          {"hit", hero.entity, true},     {"node", nullptr, true},
                          {"node", goblin.entity, false}, {"collider", goblin.entity, false},
                          {"hit", goblin.entity, false}};
    // The two colliders differ on purpose: the collider form gets the trigger box on the core
    // node, the hit form the solid collider that the ray meets. Both have to lead to the same
    // receiver.
    Collider2D* hurtBox = goblin.coreNode->GetComponent<BoxCollider2D>();
    // Starts at x = 1 to get past the hero's and ally's boxes at the origin. The asserts below
    // stop the test if the ray meets something other than the goblin's solid collider.
    RaycastHit2D hit = Physics2D::Raycast(Vector2(1, 0), Vector2(1, 0), 10);
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit.collider.get(), static_cast<Collider2D*>(goblin.solid));
    for (const Case& c : cases) {
        // Each case starts at rest and with velocity changes allowed. Otherwise a refused push
        // would still show the 5 left over from the delivered one before it.
        goblin.Get<Movement>()->SetCanSetVelocity(true);
        goblin.body->SetVelocity(Vector2(0, 0));
        const KnockbackData data(Vector2(1, 0), 5, 1, c.source);
        IKnockbackable* receiver = nullptr;
        // A std::string makes the comparisons below compare characters. With plain char pointers,
        // == would compare addresses.
        const std::string form = c.form;
        bool delivered = false;
        if (form == "node") delivered = CombatUtilities::CheckIfKnockbackable(goblin.root, data, receiver);
        if (form == "collider") delivered = CombatUtilities::CheckIfKnockbackable(hurtBox, data, receiver);
        if (form == "hit") delivered = CombatUtilities::CheckIfKnockbackable(hit, data, receiver);
        const std::string what =
            form + (c.source ? " from " + std::string(c.source->Node().Name()) : " sourceless");
        EXPECT_EQ(delivered, c.delivered) << what;
        // Expected for refused cases too: the lookup comes out the same whether or not the team
        // test then lets the push through.
        EXPECT_EQ(receiver, static_cast<IKnockbackable*>(knockback)) << what;
        EXPECT_FLOAT_EQ(goblin.body->Velocity().x, c.delivered ? 5.0f : 0.0f) << what;
    }
    IKnockbackable* receiver = nullptr;
    const KnockbackData push(Vector2(1, 0), 5, 1, hero.entity);
    EXPECT_FALSE(CombatUtilities::CheckIfKnockbackable(ally.root, push, receiver))
        << "the ally has no receiver";
    // The ally also shares the hero's team, so the false result alone would not show the cause.
    // The null receiver shows that the lookup failed before teams mattered.
    EXPECT_EQ(receiver, nullptr);
}

// A modifier of any receiver may destroy the receiving entity at once: the hit is then not applied, and
// nothing reads the freed entity or its container afterwards.
TEST_F(CombatTest, AModifierThatDestroysTheReceiverAtOnceLeavesTheHitUnapplied) {
    const char* const receivers[] = {"damage", "knockback", "poise"};
    for (const std::string receiver : receivers) {
        SCOPED_TRACE(receiver);
        // Built anew for each pass, since the previous goblin is gone by then, and with what all
        // three branches need.
        EntityRig goblin =
            MakeEntity({.name = "Goblin", .team = TeamId::Team5, .gravityScale = 0}, [](EntityRig& r) {
                r.coreNode->AddComponent<Movement>();
                r.coreNode->AddComponent<EntityStats>();
                r.coreNode->AddComponent<DamageComponent>();
                r.coreNode->AddComponent<KnockbackComponent>();
                r.coreNode->AddComponent<PoiseComponent>();
                r.coreNode->AddComponent<BoxCollider2D>()->isTrigger = true;
            });
        // A Ref turns false when its object is destroyed. After the hit, the raw pointers in
        // goblin must not be used.
        Ref<SceneNode> root(goblin.root);
        log.Clear();
        if (receiver == "damage") {
            auto* damage = goblin.Get<DamageComponent>();
            damage->DamageModifiers.AddModifier(
                std::make_shared<DestroyingModifier<DamageModifier, DamageData>>(goblin.root));
            // Added second, so the list still has an entry left when the first modifier destroys
            // the component that owns the list.
            damage->DamageModifiers.AddModifier(std::make_shared<AbsorbAll>());
            damage->Damage(Hit(nullptr, 12));
        } else if (receiver == "knockback") {
            auto* knockback = goblin.Get<KnockbackComponent>();
            knockback->KnockbackModifiers.AddModifier(
                std::make_shared<DestroyingModifier<KnockbackModifier, KnockbackData>>(goblin.root));
            // The receivers are called directly in all three branches, without CombatUtilities, so
            // no lookup or team test stands before the modifiers.
            knockback->Knockback(KnockbackData(Vector2(1, 0), 5, 1, nullptr));
        } else {
            auto* poise = goblin.Get<PoiseComponent>();
            poise->PoiseDamageModifiers().AddModifier(
                std::make_shared<DestroyingModifier<PoiseModifier, PoiseData>>(goblin.root));
            PoiseData data;
            data.SetData(nullptr, 3);
            poise->PoiseDamage(data);
        }
        // Also proves that the modifier really ran. Without this, a hit that never reached the
        // list would pass unnoticed.
        EXPECT_FALSE(root);
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.find("被击退"), std::string::npos) << "a knockback not applied is not reported";
    }
}

TEST_F(CombatTest, ParryIsFoundOnTheNodeItselfWithoutATeamTest) {
    EntityRig hero = Fighter("Hero", TeamId::Team1);
    SceneNode* arrow = SceneNode::Create("Arrow");
    // The arrow is a bare node without an entity, and the target reports no parent, so there is no
    // team that the check could compare.
    auto* target = arrow->AddComponent<ParryTarget>();
    IParryable* receiver = nullptr;
    ParryData parry{hero.entity};
    EXPECT_TRUE(CombatUtilities::CheckIfParryable(arrow, parry, receiver));
    EXPECT_EQ(receiver, static_cast<IParryable*>(target));
    EXPECT_EQ(target->lastSource.get(), hero.entity);
    SceneNode* quiver = SceneNode::Create("Quiver");
    // Now the parent is asked while the target sits on its child. The count staying at 1 shows
    // that the search does not go down.
    arrow->SetParent(quiver);
    EXPECT_FALSE(CombatUtilities::CheckIfParryable(quiver, parry, receiver));
    EXPECT_EQ(target->parries, 1);
}

TEST_F(CombatTest, DeliveryByColliderAndByPhysicsHitUsesTheCollidersNode) {
    EntityRig hero = Fighter("Hero", TeamId::Team1, {-3, 0});
    EntityRig goblin = Fighter("Goblin", TeamId::Team5, {3, 0});
    // Cast from between the two fighters towards +x, so only the goblin at x = 3 is in the way and
    // the hero at x = -3 is behind the ray.
    RaycastHit2D hit = Physics2D::Raycast(Vector2(0, 0), Vector2(1, 0), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->Node(), goblin.coreNode);
    IDamageable* damageable = nullptr;
    engine.Random().ForceInt(99);
    EXPECT_TRUE(CombatUtilities::CheckIfDamageable(hit, Hit(hero.entity, 10), damageable));
    EXPECT_EQ(Health(goblin), 90);
    IPoiseable* poiseable = nullptr;
    PoiseData poise;
    poise.SetData(hero.entity, 3);
    // The poise check looks only at the given node, so it succeeds because the box that was hit
    // shares the core node with the PoiseComponent.
    EXPECT_TRUE(CombatUtilities::CheckIfPoiseDamageable(hit, poise, poiseable));
    EXPECT_EQ(goblin.Get<EntityStats>()->Poise.ModifierValue(), -3);
}

TEST_F(CombatTest, AngleFromFacingDirection) {
    SceneNode* receiver = SceneNode::Create("Receiver");
    // Receiver and source get different z values, 5 and -7, so a result that took depth into
    // account would miss the expected angles.
    receiver->SetPosition(Vector3(1, 1, 5));
    SceneNode* source = SceneNode::Create("Source");
    struct Case {
        Vector2 offset;
        int32_t direction;
        float angle;
    };
    // Zero is straight ahead, positive is above and negative below, whichever way the receiver
    // faces. With offset (-1, -1) and facing -1, the source is 1 ahead and 1 down, hence -45.
    // Exactly behind, the sign follows the facing: 180 for facing 1, -180 for facing -1.
    // Coincident points give 0.
    const Case cases[] = {
        {{2, 0}, 1, 0},    {{-2, 0}, -1, 0},     // ahead
        {{0, 3}, 1, 90},   {{0, 3}, -1, 90},     // above, either facing
        {{0, -3}, 1, -90}, {{0, -3}, -1, -90},   // below
        {{-1, 0}, 1, 180}, {{1, 0}, -1, -180},   // behind
        {{1, -1}, 1, -45}, {{-1, -1}, -1, -45},  // ahead and below: negative
        {{-1, 1}, 1, 135}, {{0, 0}, 1, 0},       // coincident points
    };
    for (const Case& c : cases) {
        // The offsets are relative to the receiver at (1, 1): {2, 0} puts the source at (3, 1).
        source->SetPosition(Vector3(1 + c.offset.x, 1 + c.offset.y, -7));
        EXPECT_NEAR(CombatUtilities::AngleFromFacingDirection(*receiver, *source, c.direction), c.angle,
                    1e-3f)
            << "(" << c.offset.x << ", " << c.offset.y << ") facing " << c.direction;
    }
}

}  // namespace
}  // namespace tumble
