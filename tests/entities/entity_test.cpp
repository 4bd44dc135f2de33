/*
 * Checks how an Entity is set up, turned, moved through its states and tied to its weapons and
 * animation. Small cases use a bare Entity on a node, or a rig with a Core and an animator child.
 * The weapon and wiring cases load JSON scenes instead, so that type registration, references by
 * id and calls by method name take part. SlotWeapon writes its first initialisation into one
 * static list, which the fixture empties before each test. WiringProbe carries an event whose
 * targets come from the scene data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/entity_rig.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/content/wired_event.h"
#include "support/engine_fixture.h"

namespace tumble {

// A weapon as the entity sees it: records the order of its initialisation.
class SlotWeapon : public EntityWeapon {
public:
    // One list for all instances, so it shows the order between weapons, which a member of a
    // single weapon could not.
    static std::vector<std::string>& Inits() {
        static std::vector<std::string> inits;
        return inits;
    }
    bool hasData = false;
    int inits = 0;
    Core* initCore = nullptr;
    void OnInit(Core& core) override {
        // Counts each call but records only the first: a repeated initialisation shows as inits
        // above 1, while initCore and the list keep the first result.
        if (inits++ > 0) return;
        initCore = &core;
        Inits().push_back(std::string(Node().Name()));
    }
    bool HasWeaponData() const override { return hasData; }
};
TUMBLE_REGISTER(SlotWeapon) {
    // The string is the key used in the scene JSON below, so the two must change together.
    t.Base<EntityWeapon>().Field("hasData", &SlotWeapon::hasData);
}

// Scene wiring: a content-set event that calls methods of other objects by name.
class WiringProbe : public Component {
public:
    // Filled from the "fire" list of the scene, where each entry gives a target and the method to
    // call on it.
    WiredEvent<> fire;
};
TUMBLE_REGISTER(WiringProbe) {
    t.Base<Component>().Field("fire", &WiringProbe::fire);
}

namespace {

using testing::EntityRig;
using testing::MakeEntity;

class EntityTest : public testing::EngineFixture {
protected:
    void SetUp() override { SlotWeapon::Inits().clear(); }  // the record outlives each test
};

TEST_F(EntityTest, StartsFacingRightWithTwoJumpsInTheDefaultStateOfTeam1) {
    Entity* plain = SceneNode::Create("Plain")->AddComponent<Entity>();
    EXPECT_EQ(plain->FacingDirection(), 1);
    EXPECT_EQ(plain->AmountOfJumpLeft(), 2);
    EXPECT_EQ(plain->CurrentState(), StateEnum::Default);
    EXPECT_EQ(plain->TeamID, TeamId::Team1);
    EXPECT_EQ(plain->Core(), nullptr) << "an entity without a Core is left uninitialised";
}

TEST_F(EntityTest, FindsItsCoreAnimatorAndEventHandlerAtCreation) {
    // The second argument is a callback that adds components to the rig; null adds none.
    EntityRig rig = MakeEntity({}, nullptr);
    EXPECT_EQ(rig.entity->Core(), rig.core);
    EXPECT_EQ(rig.entity->Anim(), rig.animator);
    EXPECT_EQ(rig.entity->EntityAnimEventHandler.get(),
              rig.animNode->GetComponent<EntityAnimationEventHandler>());
}

TEST_F(EntityTest, CheckIfShouldFlipFlipsOnlyForTheOppositeSign) {
    struct Case {
        int32_t input;
        int32_t facingAfter;
    };
    // Zero and a value equal to the facing leave the entity as it is. The comparison is with the
    // value, not the sign: from a facing of 1, the input 5 turns it to -1.
    const Case cases[] = {{0, 1}, {1, 1}, {5, -1}, {-1, -1}, {-7, -1}};
    for (const Case& c : cases) {
        // A new rig for each case, since a flip would otherwise carry over and change the facing
        // the next input is compared with.
        EntityRig rig = MakeEntity({}, nullptr);
        rig.entity->CheckIfShouldFlip(c.input);
        EXPECT_EQ(rig.entity->FacingDirection(), c.facingAfter) << c.input;
    }
}

TEST_F(EntityTest, FlipTurnsOnlyTheGraphicsAndTwoFlipsRestoreThem) {
    EntityRig rig = MakeEntity({}, nullptr);
    rig.entity->Flip();
    EXPECT_EQ(rig.entity->FacingDirection(), -1);
    EXPECT_NEAR(rig.animNode->Right().x, -1, 1e-5f);
    // Root and core nodes keep their orientation, so whatever hangs on them is not mirrored by a
    // flip.
    EXPECT_NEAR(rig.root->Right().x, 1, 1e-5f);
    EXPECT_NEAR(rig.coreNode->Right().x, 1, 1e-5f);
    // The facing is -1 here, so 1 differs from it and causes the second flip.
    rig.entity->CheckIfShouldFlip(1);
    EXPECT_EQ(rig.entity->FacingDirection(), 1);
    EXPECT_NEAR(rig.animNode->Right().x, 1, 1e-5f);
    // Right alone would also read 1 after a half turn about the x axis; Forward rules that out.
    EXPECT_NEAR(rig.animNode->Forward().z, 1, 1e-5f);
}

TEST_F(EntityTest, WritingTheFacingDoesNotTurnTheGraphics) {
    EntityRig rig = MakeEntity({}, nullptr);
    rig.entity->SetFacingDirection(-1);
    EXPECT_EQ(rig.entity->FacingDirection(), -1);
    EXPECT_NEAR(rig.animNode->Right().x, 1, 1e-5f);
}

TEST_F(EntityTest, CanDashIsFalseOnlyInDash) {
    Entity* entity = SceneNode::Create("Dasher")->AddComponent<Entity>();
    // Runs over the enum's own value list, so a state added later is checked as well.
    for (StateEnum state : EnumTraits<StateEnum>::Values()) {
        entity->SetCurrentState(state);
        EXPECT_EQ(entity->CanDash(), state != StateEnum::Dash) << ToString(state);
    }
}

TEST_F(EntityTest, JumpsCountDownToNothingAndResetToThree) {
    Entity* entity = SceneNode::Create("Jumper")->AddComponent<Entity>();
    EXPECT_TRUE(entity->CanJump());
    entity->SetAmountOfJumpLeft(0);
    EXPECT_FALSE(entity->CanJump());
    // A count below zero must refuse the jump too, so a test for "not zero" would not be enough in
    // CanJump().
    entity->SetAmountOfJumpLeft(-1);
    EXPECT_FALSE(entity->CanJump());
    entity->ResetJumpAmount();
    EXPECT_EQ(entity->AmountOfJumpLeft(), 3);
}

TEST_F(EntityTest, SetAnimatorWritesTheStateNumberIntoTheStateParameter) {
    EntityRig rig = MakeEntity({}, nullptr);
    for (StateEnum state : {StateEnum::Spawn, StateEnum::Dash, StateEnum::Skill}) {
        rig.entity->SetCurrentState(state);
        rig.entity->SetAnimator();
        EXPECT_EQ(rig.animator->GetInteger("State"), static_cast<int32_t>(state));
        // Name and hash must lead to the same parameter.
        EXPECT_EQ(rig.animator->GetInteger(Animator::StringToHash("State")), static_cast<int32_t>(state));
    }
}

TEST_F(EntityTest, WeaponsInitialiseOnceInArrayOrderBeforeTheFirstFrameAndCanAttackFollowsTheirData) {
    // The weapon array is content data; the bow is listed before the sword, and one slot is empty.
    engine.Resources().RegisterSource(
        "Scenes/Armed",
        Json::parse(
            R"({"nodes": [{"name": "Hero", "components": [{"type": "Entity", "weaponArr": ["#bow", "#sword", null]}],
            "children": [{"name": "Core", "components": [{"type": "Core"}]},
                         {"name": "Sword", "id": "sword", "components": [{"type": "SlotWeapon"}]},
                         {"name": "Bow", "id": "bow", "components": [{"type": "SlotWeapon", "hasData": true}]}]}]})"));
    // In the scene the sword node stands before the bow node, while weaponArr lists the bow first.
    // The expected order Bow, Sword can therefore come only from the array.
    engine.LoadScene("Scenes/Armed");
    auto* hero = FindObjectOfType<Entity>();
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->WeaponArr().size(), 3u);
    EXPECT_TRUE(SlotWeapon::Inits().empty()) << "not inside the creation call";
    Frame();
    // The second frame is there to expose a weapon that is initialised again on a later one.
    Frame();
    EXPECT_EQ(SlotWeapon::Inits(), (std::vector<std::string>{"Bow", "Sword"}));
    auto* bow = dynamic_cast<SlotWeapon*>(hero->WeaponArr()[0].get());
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->inits, 1);
    EXPECT_EQ(bow->initCore, hero->Core());
    // One answer per slot, by index: the bow has data, the sword keeps its default of false, and
    // the empty slot gives false instead of being skipped.
    EXPECT_EQ(hero->CanAttack(), (std::vector<bool>{true, false, false}));

    // Every read makes a new array: an earlier answer is not rewritten by a later read.
    const std::vector<bool>& before = hero->CanAttack();
    bow->hasData = false;
    EXPECT_EQ(hero->CanAttack(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(before, (std::vector<bool>{true, false, false}));
}

// The entity's teardown and its state push are what scene wiring calls; content names them by method.
TEST_F(EntityTest, SceneWiringReachesTheTeardownAndTheStatePush) {
    engine.Resources().RegisterSource("Scenes/Wired", Json::parse(R"({"nodes": [
            {"name": "Hero", "id": "hero", "components": [{"type": "Entity", "currentState": "Dash"}],
             "children": [{"name": "Core", "components": [{"type": "Core"}, {"type": "EntityStats"}, {"type": "Death"}]},
                          {"name": "Animator", "components": [{"type": "Animator"}]}]},
            {"name": "Trigger", "components": [{"type": "WiringProbe", "fire": [
                {"target": "#hero", "method": "SetAnimator"}, {"target": "#hero", "method": "OnDeath"}]}]}]})"));
    engine.LoadScene("Scenes/Wired");
    auto* hero = FindObjectOfType<Entity>();
    ASSERT_NE(hero, nullptr);
    auto* stats = hero->Core()->GetCoreComponent<EntityStats>();
    ASSERT_NE(stats, nullptr);
    // A listener is present before the event fires, so finding the list empty afterwards proves
    // that the teardown removed it.
    EXPECT_FALSE(stats->currentHealth.TotalValueLess_thanOrEqualZeroEvent.Empty())
        << "death listens after OnShow";
    // Runs both wired calls: SetAnimator pushes the Dash set in the scene into the animator, and
    // OnDeath tears the core down.
    FindObjectOfType<WiringProbe>()->fire.Invoke();
    EXPECT_EQ(hero->Anim()->GetInteger("State"), static_cast<int32_t>(StateEnum::Dash));
    EXPECT_TRUE(stats->currentHealth.TotalValueLess_thanOrEqualZeroEvent.Empty()) << "the core's OnDeath ran";
}

TEST_F(EntityTest, CanAttackOfAnEntityWithoutWeaponsIsEmpty) {
    Entity* entity = SceneNode::Create("Unarmed")->AddComponent<Entity>();
    EXPECT_TRUE(entity->CanAttack().empty());
}

TEST_F(EntityTest, TheAnimatorChildsFinishEventReachesSubscribersByName) {
    EntityRig rig = MakeEntity({}, nullptr);
    EntityAnimationEventHandler* handler = rig.entity->EntityAnimEventHandler.get();
    ASSERT_NE(handler, nullptr);
    handler->AnimationFinishTrigger();  // no subscribers: nothing happens
    int finished = 0;
    handler->OnFinishEvent.Add([&] { ++finished; });
    const MethodInfo* method = handler->GetType().FindMethod("AnimationFinishTrigger");
    ASSERT_NE(method, nullptr);
    // Calls the method through its reflected entry, with no arguments. Only this call is counted,
    // because the direct one above came before the subscription.
    method->call(*handler, nullptr);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace tumble
