/*
 * Follows a projectile from its JSON records to its reuse from the pool. The records name the
 * components a projectile needs, Init runs the launch step on those already on the node,
 * CreateProjectile then adds and removes components to match the records, and Disable sends the
 * projectile back at the end of the frame. The order of these calls and of the Frame calls between
 * them decides what each check sees. Bad records are covered too: loading them must throw with the
 * file and the place of the mistake.
 */
#include "projectiles/projectile.h"

#include <gtest/gtest.h>

#include "platform/content/content_error.h"
#include "projectile_fixture.h"
#include "projectiles/attack_modifier_kinds.h"
#include "projectiles/delayed_gravity.h"
#include "projectiles/direct_towards_accessible_target.h"
#include "projectiles/hitbox.h"
#include "projectiles/projectile_modifiers.h"
#include "projectiles/projectile_movement.h"
#include "projectiles/projectile_pool.h"
#include "projectiles/rotate_towards_movement.h"

namespace tumble {
namespace {

// Counts its launch steps and initialisations.
class LaunchRecorder : public ProjectileComponent {
public:
    int32_t inits = 0;
    int32_t onInits = 0;
    void Init() override { ++inits; }
    // Calls the base before counting, so the recorder observes the launch without replacing what
    // the base does with it.
    void OnInit(Entity* _entity) override {
        ProjectileComponent::OnInit(_entity);
        ++onInits;
    }
};

using ProjectileTest = testing::ProjectileFixture;
using testing::EntityRig;

// Keeps the order and any repeats of the list, so comparing the result with an expected vector
// also catches a component named twice.
std::vector<std::string> Names(const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> names;
    for (const TypeInfo* t : types)
        names.push_back(t->name);
    return names;
}

TEST_F(ProjectileTest, TheDataAssetReadsRecordsByClassAndNamesEachNeededComponentOnce) {
    ProjectileDataSO* data =
        Data("Test/Homing", Json::array({
                                {{"type", "DelayedGravityData"}, {"TimeDelay", 0.5}},
                                {{"type", "DirectTowardsAccessibleTargetData"}, {"ComponentName", "Homing"}},
                                {{"type", "HitboxData"},
                                 {"Hitbox", {{"x", -0.5}, {"y", -0.25}, {"width", 1}, {"height", 0.5}}},
                                 {"LayerMask", Json::array({"Enemy", "Ground"})}},
                            }));
    ASSERT_NE(data, nullptr);
    // Names follow record order, and the gravity record brings in ProjectileModifiers right after
    // its own component. Three records therefore give four names, and the exact comparison fails
    // if one is repeated.
    EXPECT_EQ(Names(data->GetAllDependencies()),
              (std::vector<std::string>{"DelayedGravity", "ProjectileModifiers",
                                        "DirectTowardsAccessibleTarget", "Hitbox"}));
    const HitboxData* hitbox = data->GetComponentData<HitboxData>();
    ASSERT_NE(hitbox, nullptr);
    // The record's x and y are the lower corner, not the centre: -0.5 + 1 / 2 = 0 across and -0.25
    // + 0.5 / 2 = 0 up.
    EXPECT_EQ(hitbox->Hitbox.Center(), Vector2(0, 0));
    EXPECT_EQ(hitbox->Hitbox.Size(), Vector2(1, 0.5f));
    // Each layer name in the record sets one bit, so the two names combine into one mask.
    EXPECT_EQ(hitbox->LayerMask.value, (1 << kEnemy) | (1 << kGround));
    EXPECT_TRUE(hitbox->DoInitialCheck) << "a new record checks at launch";
    // A lookup by the base class matches every record and returns the first in list order, while a
    // class with no record gives null rather than an error.
    EXPECT_EQ(data->GetComponentData<ProjectileComponentData>(), data->ComponentDataList[0].get());
    EXPECT_EQ(data->GetComponentData<ProjectileMovementData>(), nullptr);
    // A record that leaves ComponentName out takes its own class name; the second record shows
    // that a given name wins.
    EXPECT_EQ(data->ComponentDataList[0]->ComponentName, "DelayedGravityData");
    EXPECT_EQ(data->ComponentDataList[1]->ComponentName, "Homing");
    EXPECT_EQ(data->GetComponentData<DelayedGravityData>()->Gravity, 4) << "the record's initial value";
}

TEST_F(ProjectileTest, BadProjectileDataIsAContentErrorNamingTheFileAndThePlace) {
    struct Case {
        const char* name;
        Json record;
        const char* location;
        const char* says;
    };
    // Every bad record ends up at index 1 of the list, so a location such as
    // "/ComponentDataList/1/Velocity" proves that the error counts records and names the field
    // inside. For a missing required field the location still names that field.
    const Case cases[] = {
        {"a class that does not exist",
         {{"type", "BoomerangData"}},
         "/ComponentDataList/1/type",
         "unknown class"},
        {"a component named as a record", {{"type", "Hitbox"}}, "/ComponentDataList/1/type", "is not a"},
        {"the abstract record", Json::object(), "/ComponentDataList/1", "cannot be made"},
        {"no record at all", nullptr, "/ComponentDataList/1", "null"},
        {"a speed that is text",
         {{"type", "ProjectileMovementData"}, {"Velocity", "fast"}},
         "/ComponentDataList/1/Velocity",
         "number"},
        {"an unknown field",
         {{"type", "ProjectileMovementData"}, {"Speed", 3}},
         "/ComponentDataList/1/Speed",
         ""},
        {"a negative despawn time",
         {{"type", "DespawnProjectileOnStickData"}, {"DespawnTime", -1}},
         "/ComponentDataList/1/DespawnTime",
         "0 or more"},
        {"a ramp of no time",
         {{"type", "DirectTowardsAccessibleTargetData"}, {"TimeToMaxRotSpeed", 0}},
         "/ComponentDataList/1/TimeToMaxRotSpeed",
         "above 0"},
        {"a box of negative size",
         {{"type", "HitboxData"}, {"Hitbox", {{"x", 0}, {"y", 0}, {"width", -1}, {"height", 1}}}},
         "/ComponentDataList/1/Hitbox",
         "not negative"},
        {"a parry without its replacement",
         {{"type", "ProjectileParryData"}},
         "/ComponentDataList/1/ParrySceneNode",
         "template"},
        {"a trail without a template",
         {{"type", "ParticlesData"}},
         "/ComponentDataList/1/trailTemplate",
         "template"},
    };
    // Each case gets its own path, so the lookup after a failed load cannot find an asset from an
    // earlier case.
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "Test/Bad" + std::to_string(index++);
        // A valid record comes first, which puts the bad one at index 1 and shows that one bad
        // record fails the whole asset.
        engine.Resources().RegisterSource(
            path,
            Json{{"type", "ProjectileDataSO"},
                 {"ComponentDataList", Json::array({{{"type", "RotateTowardsMovementData"}}, c.record})}});
        try {
            engine.Resources().LoadOrThrow(path);
            // Reached only when the load did not throw; without it a record accepted by mistake
            // would pass the case unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(e.File().find(path), std::string::npos) << e.what();
            // The location must match exactly, while the file and the message only need to contain
            // the expected text.
            EXPECT_EQ(e.Location(), c.location) << e.what();
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(engine.Resources().FindLoaded(path), nullptr) << "nothing half-loaded is kept";
    }
}

TEST_F(ProjectileTest, TheLaunchStepReachesOnlyTemplateComponentsAndCreationAddsExactlyTheNeededOnes) {
    ProjectileDataSO* data =
        Data("Test/Arrow", Json::array({
                               {{"type", "ProjectileMovementData"}, {"Velocity", 5}},
                               {{"type", "DelayedGravityData"}, {"Gravity", 2}, {"TimeDelay", 0}},
                               {{"type", "DirectTowardsAccessibleTargetData"}},
                           }));
    // The template carries the movement (needed) and a rotation no record asks for.
    SceneNode* arrowTemplate =
        Template("Test/ArrowTemplate",
                 Json::array({{{"type", "ProjectileMovement"}}, {{"type", "RotateTowardsMovement"}}}),
                 {{"Data", {{"asset", "Test/Arrow"}}}});
    // Instantiated directly so that Init and CreateProjectile can be called one at a time, with
    // checks between them.
    SceneNode* copy = Instantiate(*arrowTemplate, Vector3(0, 0, 0), math::Euler(0, 0, 90));
    ASSERT_NE(copy, nullptr);
    auto* projectile = copy->GetComponent<Projectile>();
    // Held as Ref because these handles turn false once the component is destroyed, which a raw
    // pointer could not show at the end of the test.
    const Ref<ProjectileMovement> carried(copy->GetComponent<ProjectileMovement>());
    const Ref<RotateTowardsMovement> surplus(copy->GetComponent<RotateTowardsMovement>());
    EXPECT_FALSE(projectile->CanDamage()) << "until Init";
    EXPECT_NE(carried->Data(), nullptr)
        << "a template component with a preset asset has its record when enabled";

    // Init comes before CreateProjectile on purpose: only the components the template carries
    // exist now, so only they get the launch step.
    projectile->Init(nullptr);
    EXPECT_TRUE(projectile->CanDamage());
    // Turning the right axis (1, 0) by 90 degrees gives (0, 1), so a Velocity of 5 becomes (0, 5).
    EXPECT_NEAR(projectile->RB()->Velocity().x, 0, 1e-5f);
    EXPECT_NEAR(projectile->RB()->Velocity().y, 5, 1e-5f) << "launched along its right axis";
    projectile->CreateProjectile(data, nullptr);

    // One ProjectileModifiers for the two records that need it; the carried movement is the same instance.
    EXPECT_EQ(copy->GetComponents<ProjectileModifiers>().size(), 1u);
    EXPECT_EQ(copy->GetComponent<ProjectileMovement>(), carried.get());
    ASSERT_NE(copy->GetComponent<DelayedGravity>(), nullptr);
    ASSERT_NE(copy->GetComponent<DirectTowardsAccessibleTarget>(), nullptr);
    // The record asks for Gravity 2 with no delay, so a scale still at 0 shows that the added
    // DelayedGravity missed the launch.
    EXPECT_EQ(projectile->RB()->gravityScale, 0) << "a component CreateProjectile adds gets no launch step";
    // Removal is only marked here; the component stays in place until the frame ends.
    EXPECT_TRUE(surplus->IsBeingDestroyed());
    Frame();
    EXPECT_FALSE(surplus) << "a component no record needs goes at the end of the frame";
    EXPECT_TRUE(carried);
}

TEST_F(ProjectileTest, InitKeepsWhereTheShooterStoodAndCreationTakesItsFacing) {
    EntityRig shooter = Fighter("Archer", TeamId::Team1, {2, 1}, kPlayer);
    // Flipped before the spawn, because the projectile takes its facing when it is created: -1
    // here.
    shooter.entity->Flip();
    ProjectileDataSO* data = Data("Test/Plain", Json::array({{{"type", "HitLineData"}}}));
    SceneNode* arrowTemplate = Template("Test/PlainTemplate");
    Projectile* projectile = Spawn(arrowTemplate, data, Vector3(0, 0, 0), 0, shooter.entity);
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(projectile->SpawningEntity(), shooter.entity);
    EXPECT_EQ(projectile->FacingDirection, -1);
    EXPECT_EQ(projectile->Data(), data);
    // Moving the shooter after the spawn tells a stored position from a live one:
    // SpawningEntityPos must stay at (2, 1), not follow to (9, 9).
    shooter.root->SetPosition(Vector3(9, 9, 0));
    Frame();
    EXPECT_EQ(projectile->SpawningEntityPos, Vector3(2, 1, 0));
    // Found through the base class, the component reports the same shooter and facing as its
    // projectile.
    auto* line = projectile->Node().GetComponent<ProjectileComponent>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->SpawningEntity(), shooter.entity);
    EXPECT_EQ(line->FacingDirection(), -1);
}

TEST_F(ProjectileTest, DisableRaisesBeforeDisableEachTimeAndThePoolTakesTheProjectileBackAtTheEndOfTheFrame) {
    ProjectileDataSO* data = Data("Test/Plain", Json::array({{{"type", "HitLineData"}}}));
    SceneNode* plain = Template("Test/PlainTemplate");
    Projectile* projectile = Spawn(plain, data, Vector3(0, 0, 0), 0, nullptr);
    const Ref<SceneNode> node(&projectile->Node());
    int32_t raised = 0;
    projectile->OnBeforeDisable.Add([&] { ++raised; });
    projectile->Disable();
    projectile->Disable();
    // The event is raised on every call, even when the projectile is already marked as removed, so
    // a listener has to cope with being told twice.
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(node->ActiveInHierarchy()) << "it keeps running until the end of the frame";
    EXPECT_TRUE(projectile->IsRemoved());
    Frame();
    // Gone also holds for a node resting in the pool, not just for a destroyed one: this same node
    // comes back below.
    EXPECT_TRUE(Gone(node));
    EXPECT_EQ(ProjectilePool::Current().KeptCount(*plain), 1u) << "kept once, though disabled twice";

    // The next spawn of the template takes it back, as fresh as a new copy.
    EntityRig shooter = Fighter("Archer", TeamId::Team1, {3, 0}, kPlayer);
    // Position, angle and shooter all differ from the first flight, so a value left over from it
    // would show.
    Projectile* again = Spawn(plain, data, Vector3(1, 2, 0), 90, shooter.entity);
    EXPECT_EQ(again, projectile);
    EXPECT_TRUE(node->ActiveInHierarchy());
    EXPECT_EQ(node->Position(), Vector3(1, 2, 0));
    EXPECT_FALSE(again->IsRemoved());
    EXPECT_EQ(again->SpawningEntity(), shooter.entity);
    EXPECT_TRUE(again->CanDamage());
    EXPECT_EQ(ProjectilePool::Current().KeptCount(*plain), 0u);
    again->Disable();
    EXPECT_EQ(raised, 2) << "listeners of the last flight were dropped";
    // A copy destroyed while kept is skipped.
    Frame();
    // The Frame above put the projectile back in the pool, so this destroys a copy the pool still
    // lists. The next spawn has to pass over that entry and make a new node.
    DestroyImmediate(node.get());
    Projectile* fresh = Spawn(plain, data, Vector3(0, 0, 0), 0, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(&fresh->Node(), node.get());
}

TEST_F(ProjectileTest, ALaunchStepListensThroughTheBaseAndStopsWhenDisabled) {
    SceneNode* node = SceneNode::Create("Loose");
    node->AddComponent<Rigidbody2D>();
    auto* projectile = node->AddComponent<Projectile>();
    // The recorder starts listening when it is enabled, which happens before the first Init and
    // makes that launch count.
    auto* recorder = node->AddComponent<LaunchRecorder>();
    projectile->Init(nullptr);
    EXPECT_EQ(recorder->inits, 1);
    recorder->SetEnabled(false);
    projectile->Init(nullptr);
    EXPECT_EQ(recorder->inits, 1) << "unsubscribed by the base's disable hook";
    // Off and on twice before one launch: if a disable left its subscription behind, the launch
    // would be counted more than once and inits would pass 2.
    recorder->SetEnabled(true);
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    projectile->Init(nullptr);
    EXPECT_EQ(recorder->inits, 2) << "each enable listens once";
    EXPECT_EQ(projectile->OnInit.Count(), 1u);
}

TEST_F(ProjectileTest, ModifiersAreTheWeaponsListItselfAndLookedUpByExactClass) {
    // The gravity record needs ProjectileModifiers, which is how that component gets onto a plain
    // template.
    ProjectileDataSO* data = Data("Test/Gravity", Json::array({{{"type", "DelayedGravityData"}}}));
    Projectile* projectile = Spawn(Template("Test/PlainTemplate"), data, Vector3(0, 0, 0), 0, nullptr);
    auto* modifiers = projectile->Node().GetComponent<ProjectileModifiers>();
    ASSERT_NE(modifiers, nullptr);
    ASSERT_NE(modifiers->Modifiers(), nullptr);
    EXPECT_TRUE(modifiers->Modifiers()->Empty()) << "its own empty list until handed one";

    auto weaponList = std::make_shared<AttackModifierList>();
    ASSERT_TRUE(weaponList->AddModifier(std::make_shared<ChargeModifier>()));
    modifiers->SetModifiers(weaponList);
    // The pointers are compared, not the contents: the projectile shares the weapon's list and
    // holds no copy.
    EXPECT_EQ(modifiers->Modifiers(), weaponList);
    DrawModifier* draw = reinterpret_cast<DrawModifier*>(weaponList.get());
    // The pointer is not null before the call, so the null after it shows that a failed lookup
    // clears its argument. The list holds a ChargeModifier, which does not match another modifier
    // class.
    EXPECT_FALSE(modifiers->TryGetModifier(draw));
    EXPECT_EQ(draw, nullptr);
    ChargeModifier* charge = nullptr;
    EXPECT_TRUE(modifiers->TryGetModifier(charge));
    // The weapon's side resets the list, and the projectile sees it at once because both hold the
    // same object.
    weaponList->ResetModifiers();
    EXPECT_FALSE(modifiers->TryGetModifier(charge)) << "the weapon's reset empties the projectile's view";
}

}  // namespace
}  // namespace tumble
