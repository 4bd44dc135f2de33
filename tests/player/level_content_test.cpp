/*
 * Loads each shipped level and plays it without a person: the rig's wiring is checked, the player
 * stands still, a pilot follows a fixed route to the finish, and a fall is followed by a revive.
 * `Load` comes first in a level test, since it fills `player` and `gameState`. The pilot writes
 * the same control state as the player's own control, which is therefore switched off before.
 * Level names tie scenes, routes and test parameters together. The last part loads changed copies
 * of the rig and small item scenes and expects errors that name the place.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flow/finish_text.h"
#include "flow/game_state.h"
#include "foundation/event_mgr.h"
#include "platform/animation/animator.h"
#include "platform/character/third_person_character.h"
#include "platform/character/user_control.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/render/camera.h"
#include "player/camera_controller_third_person.h"
#include "player/death_line.h"
#include "player/interact.h"
#include "player/interactable.h"
#include "player/item_selection_manager.h"
#include "player/player_control_third_person.h"
#include "player/player_trigger.h"
#include "player/selected_item.h"
#include "player/switch.h"
#include "player_test_support.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Unscoped, so that a step's kind turns into a digit in the layout comparison below: 0 for a walk,
// 1 for a jump, 2 for a lever.
enum StepKind { Walk, Jump, Toggle };

// One leg of a route through a level: walk to (x, z) on the level's floor, jump on reaching it, or use the
// lever named `lever` standing there (its handle is what the player interacts with).
struct RouteStep {
    StepKind kind;
    // For a lever this is where it stands, not a point to walk to; the walk before it has to end
    // within reach.
    float x, z;
    // The name of a root node of the scene, read for `Toggle` steps alone; empty elsewhere.
    const char* lever;
};

// Routes from each level's start to its finish, levers on the way included.
const std::map<std::string, std::vector<RouteStep>> kRoutes = {
    {"Level1",
     {{Walk, 0.0f, 6.4f, ""},
      {Walk, 0.0f, 7.8f, ""},
      {Walk, 0.0f, 10.0f, ""},
      {Walk, 0.0f, 10.5f, ""},
      {Walk, 1.2f, 10.5f, ""},
      {Toggle, 2.2f, 10.5f, "Bridge1Switch"},
      {Walk, 0.0f, 10.5f, ""},
      {Walk, 0.0f, 12.5f, ""},
      {Walk, 0.0f, 16.8f, ""},
      {Walk, 0.0f, 19.0f, ""},
      {Walk, 0.0f, 19.5f, ""},
      {Jump, 0.0f, 21.55f, ""},
      {Walk, 0.0f, 25.5f, ""},
      {Walk, 0.0f, 26.0f, ""},
      {Walk, 0.0f, 27.9f, ""},
      {Walk, 0.0f, 29.5f, ""},
      {Walk, 0.0f, 30.0f, ""}}},
    {"level2", {{Walk, 0.75f, 6.4f, ""},  {Walk, 1.5f, 7.8f, ""},   {Walk, 1.5f, 8.5f, ""},
                {Walk, 0.75f, 9.4f, ""},  {Walk, 0.0f, 10.8f, ""},  {Walk, 0.0f, 11.5f, ""},
                {Walk, 0.75f, 12.4f, ""}, {Walk, 1.5f, 13.8f, ""},  {Walk, 1.5f, 14.5f, ""},
                {Walk, 0.75f, 15.4f, ""}, {Walk, 0.0f, 16.8f, ""},  {Walk, 0.0f, 18.0f, ""},
                {Walk, 0.0f, 19.4f, ""},  {Walk, 0.0f, 20.8f, ""},  {Walk, 0.0f, 23.0f, ""},
                {Walk, 0.0f, 23.5f, ""},  {Walk, -1.2f, 23.5f, ""}, {Toggle, -2.2f, 23.5f, "Door1Switch"},
                {Walk, 0.0f, 23.5f, ""},  {Walk, 0.0f, 25.4f, ""},  {Walk, 0.0f, 28.5f, ""},
                {Walk, 0.0f, 30.4f, ""},  {Walk, 0.0f, 32.0f, ""},  {Walk, 0.0f, 40.0f, ""}}},
    {"level3", {{Walk, -1.0f, 6.4f, ""},   {Walk, -2.0f, 7.8f, ""},
                {Walk, -2.0f, 9.0f, ""},   {Walk, -2.0f, 8.5f, ""},
                {Jump, -2.0f, 10.55f, ""}, {Walk, -2.0f, 14.2f, ""},
                {Walk, -2.0f, 14.2f, ""},  {Walk, -1.0f, 15.6f, ""},
                {Walk, 0.0f, 17.0f, ""},   {Walk, 0.0f, 18.2f, ""},
                {Walk, -1.0f, 19.6f, ""},  {Walk, -2.0f, 21.0f, ""},
                {Walk, -2.0f, 22.2f, ""},  {Walk, -2.0f, 21.7f, ""},
                {Jump, -2.0f, 23.75f, ""}, {Walk, -2.0f, 28.0f, ""},
                {Walk, -2.0f, 28.5f, ""},  {Walk, -2.0f, 28.5f, ""},
                {Walk, -2.7f, 28.5f, ""},  {Toggle, -3.7f, 28.5f, "Bridge1Switch"},
                {Walk, -2.0f, 28.5f, ""},  {Walk, -2.0f, 30.5f, ""},
                {Walk, -2.0f, 35.8f, ""},  {Walk, -2.0f, 38.0f, ""},
                {Walk, -2.0f, 40.4f, ""},  {Walk, -2.0f, 41.8f, ""},
                {Walk, -2.0f, 43.0f, ""},  {Walk, -2.0f, 44.4f, ""},
                {Walk, -2.0f, 46.0f, ""},  {Walk, -2.0f, 50.0f, ""}}},
    {"level4",
     {{Walk, 0.0f, 6.4f, ""},
      {Walk, 0.0f, 7.8f, ""},
      {Walk, 0.0f, 10.0f, ""},
      {Walk, 0.0f, 10.5f, ""},
      {Walk, 2.2f, 10.5f, ""},
      {Toggle, 3.2f, 10.5f, "Bridge1Switch"},
      {Walk, 0.0f, 10.5f, ""},
      {Walk, 0.0f, 12.5f, ""},
      {Walk, 0.0f, 23.8f, ""},
      {Walk, 0.0f, 26.0f, ""},
      {Walk, 0.0f, 26.5f, ""},
      {Walk, -2.2f, 26.5f, ""},
      {Toggle, -3.2f, 26.5f, "Bridge2Switch"},
      {Walk, 0.0f, 26.5f, ""},
      {Walk, 0.0f, 28.5f, ""},
      {Walk, 0.0f, 34.8f, ""},
      {Walk, 0.0f, 37.0f, ""},
      {Walk, 0.0f, 39.4f, ""},
      {Walk, 0.0f, 43.0f, ""},
      {Walk, 0.0f, 45.4f, ""},
      {Walk, 0.0f, 46.8f, ""},
      {Walk, 0.0f, 49.0f, ""},
      {Walk, 0.0f, 51.4f, ""},
      {Walk, 0.0f, 53.0f, ""},
      {Walk, 0.0f, 60.0f, ""}}},
    {"level5",
     {{Walk, 0.0f, 6.4f, ""},
      {Walk, 0.0f, 12.0f, ""},
      {Walk, 0.0f, 16.4f, ""},
      {Walk, 0.0f, 17.8f, ""},
      {Walk, 0.0f, 21.0f, ""},
      {Walk, 0.0f, 24.4f, ""},
      {Walk, 0.0f, 25.8f, ""},
      {Walk, 0.0f, 28.0f, ""},
      {Walk, 0.0f, 28.5f, ""},
      {Walk, 1.2f, 28.5f, ""},
      {Toggle, 2.2f, 28.5f, "Door1Switch"},
      {Walk, 0.0f, 28.5f, ""},
      {Walk, 0.0f, 30.4f, ""},
      {Walk, 0.0f, 36.0f, ""},
      {Walk, 0.0f, 40.4f, ""},
      {Walk, 0.0f, 41.8f, ""},
      {Walk, 0.0f, 45.0f, ""},
      {Walk, 0.0f, 46.5f, ""},
      {Walk, -0.2f, 46.5f, ""},
      {Toggle, -1.2f, 46.5f, "Bridge1Switch"},
      {Walk, 0.0f, 46.5f, ""},
      {Walk, 0.0f, 48.5f, ""},
      {Walk, 0.0f, 52.8f, ""},
      {Walk, 0.0f, 55.0f, ""},
      {Walk, 0.0f, 57.4f, ""},
      {Walk, 0.0f, 59.0f, ""},
      {Walk, 0.0f, 70.0f, ""}}},
    {"level6", {{Walk, 0.0f, 6.4f, ""},   {Walk, 0.0f, 7.8f, ""},
                {Walk, 0.0f, 13.0f, ""},  {Walk, 0.0f, 18.4f, ""},
                {Walk, 0.0f, 19.8f, ""},  {Walk, 0.0f, 23.0f, ""},
                {Walk, 0.0f, 26.4f, ""},  {Walk, 0.0f, 27.8f, ""},
                {Walk, 0.0f, 29.0f, ""},  {Walk, 0.0f, 28.5f, ""},
                {Walk, -2.2f, 28.5f, ""}, {Toggle, -3.2f, 28.5f, "Door1Switch"},
                {Walk, 0.0f, 28.5f, ""},  {Walk, 1.25f, 30.4f, ""},
                {Walk, 2.5f, 31.8f, ""},  {Walk, 2.5f, 38.0f, ""},
                {Walk, 2.5f, 44.4f, ""},  {Walk, 2.5f, 45.8f, ""},
                {Walk, 2.5f, 48.0f, ""},  {Walk, 2.5f, 48.5f, ""},
                {Walk, 1.3f, 48.5f, ""},  {Toggle, 0.3f, 48.5f, "Bridge1Switch"},
                {Walk, 2.5f, 48.5f, ""},  {Walk, 2.5f, 50.5f, ""},
                {Walk, 2.5f, 63.8f, ""},  {Walk, 2.5f, 66.0f, ""},
                {Walk, 2.5f, 66.5f, ""},  {Jump, 2.5f, 68.55f, ""},
                {Walk, 2.5f, 72.5f, ""},  {Walk, 2.5f, 73.5f, ""},
                {Walk, 2.5f, 75.9f, ""},  {Walk, 2.5f, 77.5f, ""},
                {Walk, 2.5f, 80.0f, ""}}},
    {"level7",
     {{Walk, 0.75f, 6.4f, ""},
      {Walk, 1.5f, 7.8f, ""},
      {Walk, 1.5f, 9.0f, ""},
      {Walk, 2.25f, 10.4f, ""},
      {Walk, 3.0f, 11.8f, ""},
      {Walk, 3.0f, 13.0f, ""},
      {Walk, 3.75f, 14.4f, ""},
      {Walk, 4.5f, 15.8f, ""},
      {Walk, 4.5f, 17.0f, ""},
      {Walk, 3.75f, 18.4f, ""},
      {Walk, 3.0f, 19.8f, ""},
      {Walk, 3.0f, 21.0f, ""},
      {Walk, 2.25f, 22.4f, ""},
      {Walk, 1.5f, 23.8f, ""},
      {Walk, 1.5f, 25.0f, ""},
      {Walk, 0.75f, 26.4f, ""},
      {Walk, 0.0f, 27.8f, ""},
      {Walk, 0.0f, 29.0f, ""},
      {Walk, 0.0f, 30.4f, ""},
      {Walk, 0.0f, 31.8f, ""},
      {Walk, 0.0f, 36.0f, ""},
      {Walk, 0.0f, 40.4f, ""},
      {Walk, 0.0f, 41.8f, ""},
      {Walk, 0.0f, 43.0f, ""},
      {Walk, 0.0f, 42.5f, ""},
      {Walk, 3.2f, 42.5f, ""},
      {Toggle, 4.2f, 42.5f, "Door1Switch"},
      {Walk, 0.0f, 42.5f, ""},
      {Walk, 0.0f, 44.4f, ""},
      {Walk, 0.0f, 45.8f, ""},
      {Walk, 0.0f, 50.0f, ""},
      {Walk, 0.0f, 52.5f, ""},
      {Walk, 0.3f, 52.5f, ""},
      {Toggle, -0.7f, 52.5f, "Bridge1Switch"},
      {Walk, 0.0f, 52.5f, ""},
      {Walk, 0.0f, 54.5f, ""},
      {Walk, 0.0f, 71.8f, ""},
      {Walk, 0.0f, 74.0f, ""},
      {Walk, 0.0f, 76.4f, ""},
      {Walk, 0.0f, 78.0f, ""},
      {Walk, 0.0f, 90.0f, ""}}},
    {"level8", {{Walk, 0.0f, 6.4f, ""},   {Walk, 0.0f, 7.8f, ""},   {Walk, 0.0f, 8.0f, ""},
                {Walk, 0.0f, 8.4f, ""},   {Walk, 0.0f, 9.8f, ""},   {Walk, 0.0f, 10.0f, ""},
                {Walk, 0.0f, 10.4f, ""},  {Walk, 0.0f, 11.8f, ""},  {Walk, 0.0f, 12.0f, ""},
                {Walk, 0.0f, 12.4f, ""},  {Walk, 0.0f, 13.8f, ""},  {Walk, 0.0f, 17.0f, ""},
                {Walk, 0.0f, 20.4f, ""},  {Walk, 0.0f, 21.8f, ""},  {Walk, 0.0f, 23.0f, ""},
                {Walk, 0.0f, 22.5f, ""},  {Walk, 2.2f, 22.5f, ""},  {Toggle, 3.2f, 22.5f, "Door1Switch"},
                {Walk, 0.0f, 22.5f, ""},  {Walk, 0.0f, 22.5f, ""},  {Jump, 0.0f, 24.55f, ""},
                {Walk, 0.0f, 28.5f, ""},  {Walk, 0.0f, 28.5f, ""},  {Walk, 0.0f, 28.0f, ""},
                {Jump, 0.0f, 30.05f, ""}, {Walk, 0.0f, 34.0f, ""},  {Walk, 0.0f, 34.0f, ""},
                {Walk, 0.0f, 35.4f, ""},  {Walk, 0.0f, 36.8f, ""},  {Walk, 0.0f, 41.0f, ""},
                {Walk, 0.0f, 45.4f, ""},  {Walk, 0.0f, 46.8f, ""},  {Walk, 0.0f, 48.0f, ""},
                {Walk, 0.0f, 47.5f, ""},  {Walk, -3.2f, 47.5f, ""}, {Toggle, -4.2f, 47.5f, "Door2Switch"},
                {Walk, 0.0f, 47.5f, ""},  {Walk, 0.0f, 49.4f, ""},  {Walk, 0.0f, 54.0f, ""},
                {Walk, 0.0f, 57.4f, ""},  {Walk, 0.0f, 58.8f, ""},  {Walk, 0.0f, 61.0f, ""},
                {Walk, 0.0f, 61.5f, ""},  {Walk, 0.2f, 61.5f, ""},  {Toggle, 1.2f, 61.5f, "Bridge1Switch"},
                {Walk, 0.0f, 61.5f, ""},  {Walk, 0.0f, 63.5f, ""},  {Walk, 0.0f, 78.8f, ""},
                {Walk, 0.0f, 81.0f, ""},  {Walk, 0.0f, 81.5f, ""},  {Jump, 0.0f, 83.55f, ""},
                {Walk, 0.0f, 88.0f, ""},  {Walk, 0.0f, 89.0f, ""},  {Walk, 0.0f, 91.4f, ""},
                {Walk, 0.0f, 93.0f, ""},  {Walk, 0.0f, 100.0f, ""}}},
};

// Drives the character by its control state, as the player's control would, along a route: full speed
// towards the next point, looking where it goes, a jump press at a jump point, a lever used at its spot.
class Autopilot : public Component {
public:
    // Taken in order, at most one step a frame. Points may repeat, as (-2, 14.2) does in level3;
    // the second is then ticked off without a walk of its own. The walk before a lever aims 1 unit
    // short of it.
    std::vector<RouteStep> route;
    // Index of the step being carried out; the failure messages print it to show how far the
    // player came.
    size_t next = 0;
    bool jumped = false;

    // True at once for an empty route, in which case the pilot stands still.
    bool Done() const { return next >= route.size(); }

protected:
    // One of four things happens in a frame: stop at the route's end, use a lever, tick off a
    // point that was reached, or steer. The middle two return without touching `state.move`, so
    // the last direction still holds for that frame and the character runs on through a point or
    // into a jump instead of halting.
    void OnFrame() override {
        Component::OnFrame();
        UserControlState& state = GetComponent<UserControl>()->state;
        // A jump is a press of one frame: set on arrival below, cleared here in the next.
        state.jump = false;
        if (Done()) {
            state.move = {0, 0, 0};
            return;
        }
        const RouteStep& step = route[next];
        const Vector3 at = Node().Position();
        if (step.kind == Toggle) {
            SceneNode* lever = FindLever(step.lever);
            // The asserts return from this void method with `next` unchanged, so a failed step is
            // not counted as done.
            ASSERT_NE(lever, nullptr) << step.lever;
            // Heights are left out of the distance. The walk before ends within 0.35 of a point 1
            // unit from the lever, as from (1.2, 10.5) to (2.2, 10.5) in Level1, so about 1.35 is
            // the most expected, and 1.6 leaves a margin for the last frame's motion.
            ASSERT_LT(math::Distance(Vector3(at.x, 0, at.z), Vector3(step.x, 0, step.z)), 1.6f)
                << "out of reach";
            // Uses the handle directly, past the camera's check for what is in view, so a route
            // does not depend on where the camera points. The pilot moves on in the next frame
            // without waiting for the switch's animation.
            lever->Find("Handle")->GetComponent<Interactable>()->Interact();
            ++next;
            return;
        }
        // Height is dropped, so a fall or a jump changes neither the direction nor the arrival
        // test.
        const Vector3 to{step.x - at.x, 0, step.z - at.z};
        // Checked before the direction is normalised, so a length of zero never gets there. For a
        // jump it also moves the press forward: a point at z = 21.55, approached from the start,
        // is jumped from about 21.2.
        if (math::Magnitude(to) < 0.35f) {
            if (step.kind == Jump) state.jump = true;
            ++next;
            return;
        }
        state.move = math::Normalized(to);
        // A point 10 ahead of wherever the character is now, moved along with it, so it is never
        // reached.
        state.lookPos = at + state.move * 10.0f;
    }

private:
    // Looks at root nodes alone, by exact name, and returns the first match; null means the route
    // names a lever that the scene lacks, which the caller asserts on.
    static SceneNode* FindLever(const std::string& name) {
        Scene& scene = Engine::Current().ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i)->Name() == name) return scene.Root(i);
        return nullptr;
    }
};

class LevelContentTest : public testing::EngineFixture, public ::testing::WithParamInterface<std::string> {
protected:
    LevelContentTest() : EngineFixture(testing::ContentSettings()) {}

    // A method and not part of the constructor, because `ASSERT_*` needs a function that returns
    // void.
    void Load() {
        engine.LoadScene("Scenes/" + GetParam());
        // Lets the scene's components start before the tests read their fields.
        Frame();
        player = Tagged("Player");
        ASSERT_NE(player, nullptr);
        gameState = engine.FindObjectOfType<GameState>();
        ASSERT_NE(gameState, nullptr);
    }
    // First match in the order of `AllNodes`, a parent before its children; null when no node has
    // the tag.
    SceneNode* Tagged(const std::string& tag) {
        for (SceneNode* node : AllNodes())
            if (node->CompareTag(tag)) return node;
        return nullptr;
    }
    std::vector<SceneNode*> AllNodes() {
        std::vector<SceneNode*> all;
        // The lambda calls itself, so it needs a name with a declared type, and it captures that
        // name by reference. Each node is stored before its children.
        std::function<void(SceneNode*)> walk = [&](SceneNode* node) {
            all.push_back(node);
            for (size_t i = 0; i < node->ChildCount(); ++i)
                walk(node->Child(i));
        };
        Scene& scene = engine.ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i)
            walk(scene.Root(i));
        return all;
    }
    template <typename T>
    std::vector<T*> All() {
        std::vector<T*> found;
        // Nodes are not filtered by whether they are active, and a node counts once even if it
        // carries several `T`s.
        for (SceneNode* node : AllNodes())
            if (T* component = node->GetComponent<T>()) found.push_back(component);
        return found;
    }
    // The player's own control is disabled first, since both would write the same control state.
    // `at` throws for a level without a route, so a new level parameter needs its entry in
    // `kRoutes`.
    Autopilot* TakeControl() {
        player->GetComponent<PlayerControlThirdPerson>()->SetEnabled(false);
        auto* pilot = player->AddComponent<Autopilot>();
        pilot->route = kRoutes.at(GetParam());
        return pilot;
    }

    SceneNode* player = nullptr;
    GameState* gameState = nullptr;
};

// Compares pointers where a reference has to lead to this level's own node, since one that led to
// some other player or camera would be non-null and still wrong.
TEST_P(LevelContentTest, TheRigIsCompleteAndWiredToTheLevel) {
    Load();
    EXPECT_EQ(player->Layer(), 10);
    EXPECT_NE(player->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(player->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_NE(player->GetComponent<ThirdPersonCharacter>(), nullptr);
    auto* control = player->GetComponent<PlayerControlThirdPerson>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->userControl.get(), player->GetComponent<UserControl>());
    EXPECT_EQ(control->anim.get(), player->GetComponent<Animator>());
    SceneNode* pivot = player->Find("CameraPivot");
    ASSERT_NE(pivot, nullptr);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(control->cam.get(), &camera->Node());
    auto* orbit = camera->GetComponent<CameraControllerThirdPerson>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->target.get(), pivot);
    EXPECT_NE(camera->GetComponent<Interact>(), nullptr);
    auto* finish = engine.FindObjectOfType<FinishText>();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->player.get(), player);
    EXPECT_NE(finish->GetComponent<PlayerTrigger>(), nullptr);
}

TEST_P(LevelContentTest, TheLevelHasItsDeathLineSwitchesCoinsAndThrowingTargets) {
    Load();
    EXPECT_EQ(All<DeathLine>().size(), 1u);
    const std::vector<Switch*> switches = All<Switch>();
    EXPECT_GE(switches.size(), 1u);
    size_t coins = 0;
    // Lever handles are interactables too, so coins are told apart by name: `rfind` with position
    // 0 matches at the start alone, so "Coin3" counts and "BigCoin" does not.
    for (Interactable* interactable : All<Interactable>())
        if (interactable->Node().Name().rfind("Coin", 0) == 0) ++coins;
    EXPECT_GE(coins, 3u);
    EXPECT_NE(engine.FindObjectOfType<ItemSelectionManager>()->defaultSpawnPoint.get(), nullptr);
    EXPECT_EQ(All<SelectedItem>().size(), 3u);
    for (const char* tag : {"Desk", "Table", "Enemy"})
        EXPECT_NE(Tagged(tag), nullptr) << tag;
    // Every lever's handle toggles its switch.
    for (Switch* lever : switches) {
        SceneNode* handle = lever->Node().Find("Handle");
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->Layer(), 12);
        EXPECT_NE(handle->GetComponent<Interactable>(), nullptr);
    }
}

TEST_P(LevelContentTest, StandingStillTheLevelWaitsAndNobodyDies) {
    Load();
    int deaths = 0;
    EventMgr::AddHandler(EventId::PlayerDeath, Delegate<void()>([&] { ++deaths; }));
    const Vector3 start = player->Position();
    // 3 s at 0.02 s a frame; a player that slid or fell would leave the 0.1 allowed for settling.
    Frames(150);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(gameState->State(), GameStateType::Wait);
    EXPECT_TRUE(player->GetComponent<ThirdPersonCharacter>()->IsGrounded());
    EXPECT_LT(math::Distance(player->Position(), start), 0.1f);
}

TEST_P(LevelContentTest, TheRouteReachesTheFinishThroughItsSwitches) {
    Load();
    // Hides the fixture's `log` and is made after `Load`, so messages from loading are not
    // counted.
    LogCapture log;  // a level played through warns of nothing (a lever's handle animates, say)
    Autopilot* pilot = TakeControl();
    int deaths = 0;
    EventMgr::AddHandler(EventId::PlayerDeath, Delegate<void()>([&] { ++deaths; }));
    // Ends on a win, a fail or a death; the limit of 3600 frames, 72 s at 0.02 s each, stops a
    // pilot that is stuck.
    const int32_t frames =
        FramesUntil([&] { return gameState->State() != GameStateType::Wait || deaths > 0; }, 60 * 60);
    EXPECT_EQ(deaths, 0) << "fell at " << TextForm(player->Position()) << " before step " << pilot->next;
    EXPECT_EQ(gameState->State(), GameStateType::Win)
        << "at " << TextForm(player->Position()) << ", step " << pilot->next << " of " << pilot->route.size();
    EXPECT_GT(frames, 0);
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{});
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{});
}

TEST_P(LevelContentTest, FallingOffTheStartKillsThePlayerAndAReviveBringsItBack) {
    Load();
    // Otherwise the player's control would overwrite the state set below, which is written once
    // and has to hold over many frames.
    player->GetComponent<PlayerControlThirdPerson>()->SetEnabled(false);
    int deaths = 0;
    EventMgr::AddHandler(EventId::PlayerDeath, Delegate<void()>([&] { ++deaths; }));
    const Vector3 start = player->Position();
    UserControlState& state = player->GetComponent<UserControl>()->state;
    state.move = {0, 0, -1};  // off the back of the start
    state.lookPos = start + Vector3(0, 0, -10);
    FramesUntil([&] { return deaths > 0; }, 400);
    // Has to stop before the revive, or the player would walk off the start again once it is put
    // back.
    state.move = {0, 0, 0};
    Frames(60);  // the fail window opens a second later
    EXPECT_EQ(deaths, 1) << "one fall, one contact start";
    EXPECT_EQ(gameState->State(), GameStateType::Fail);
    const int died = deaths;
    // The state is back to Wait within the call; the position is checked after a second of frames,
    // with 0.2 allowed for landing.
    EventMgr::CallEvent(EventId::PlayerRevive);
    EXPECT_EQ(gameState->State(), GameStateType::Wait);
    Frames(50);
    EXPECT_LT(math::Distance(player->Position(), start), 0.2f) << TextForm(player->Position());
    EXPECT_EQ(deaths, died) << "back at the start, away from the line";
    EXPECT_EQ(gameState->State(), GameStateType::Wait);
}

// Each name serves both as the scene under `Scenes/` and as the key in `kRoutes`, so the spelling,
// capital included, has to match in both.
INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest,
                         ::testing::Values("Level1", "level2", "level3", "level4", "level5", "level6",
                                           "level7", "level8"));

// A route is flattened to text from its points and kinds, and the set refuses a text it already
// has. Lever names are left out, so a copied route with renamed levers is still caught. The final
// count of 8 notices a route added or lost.
TEST(LevelLayouts, EveryLevelIsItsOwn) {
    std::set<std::string> layouts;
    for (const auto& [level, route] : kRoutes) {
        std::string shape;
        for (const RouteStep& step : route)
            shape += TextForm(Vector2(step.x, step.z)) + std::to_string(step.kind);
        EXPECT_TRUE(layouts.insert(shape).second) << level << " repeats another level's route";
    }
    EXPECT_EQ(layouts.size(), 8u);
}

}  // namespace
}  // namespace tumble

namespace tumble {
namespace {

// Bad content of the player's parts fails the load with an error at the file and the place.
class PlayerContentErrorTest : public testing::EngineFixture {
protected:
    PlayerContentErrorTest() : EngineFixture(testing::ContentSettings()) {}

    // The shipped rig with one change, loaded as a template by a scene; the error text, or "(no error)".
    std::string RigError(const std::function<void(Json&)>& change) {
        // Parsed anew on each call, so the changes of one case do not carry over to the next.
        std::ifstream file(std::string(TUMBLE_TEST_CONTENT_DIR) + "/Player/Player.json");
        Json rig = Json::parse(file);
        change(rig);
        // Registered under a name of its own, which the expected errors then quote; each call
        // registers the same name again with the new change.
        engine.Resources().RegisterSource("Player/Changed", rig);
        // `Json::array` is spelled out so that the one-element list stays an array; bare braces
        // around pairs could be read as an object.
        engine.Resources().RegisterSource("Scenes/RigScene",
                                          Json{{"nodes", Json::array({{{"template", "Player/Changed"}}})}});
        try {
            engine.LoadScene("Scenes/RigScene");
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(no error)";
    }
    // Returns a reference, so the caller's edit lands in the rig. A missing component throws
    // something other than a `ContentError`, and the change runs outside the `try`, so a test out
    // of step with the rig fails instead of passing as bad content.
    static Json& ComponentOf(Json& node, const std::string& type) {
        for (Json& component : node["components"])
            if (component["type"] == type) return component;
        throw std::runtime_error("no " + type);
    }
    // The camera is the second child, after the pivot at index 0 that one case erases.
    static Json& Camera(Json& rig) { return rig["node"]["children"][1]; }
};

// The baseline for the next test: with no change the copy loads, so the errors there come from the
// change made.
TEST_F(PlayerContentErrorTest, TheShippedRigLoads) {
    EXPECT_EQ(RigError([](Json&) {}), "(no error)");
}

TEST_F(PlayerContentErrorTest, AMissingCameraPivotOrABadValueNamesTheFileAndThePlace) {
    // Each case gives one change and the fragments that the error must contain, looked for one by
    // one, so the wording between them is free.
    const struct {
        std::function<void(Json&)> change;
        std::vector<std::string> said;
    } cases[] = {
        {[](Json& rig) { rig["node"]["children"].erase(0); }, {"Player/Changed", "CameraPivot"}},
        {[](Json& rig) { ComponentOf(Camera(rig), "CameraControllerThirdPerson")["distance"] = -2; },
         {"Player/Changed", "distance", "expected a distance of 0 or more"}},
        {[](Json& rig) { ComponentOf(Camera(rig), "Interact")["interactRadius"] = -0.5; },
         {"interactRadius", "expected a radius of 0 or more"}},
        {[](Json& rig) { ComponentOf(rig["node"], "CapsuleCollider")["radius"] = -1; }, {"radius"}},
        {[](Json& rig) { ComponentOf(rig["node"], "Rigidbody")["mass"] = 0; }, {"mass"}},
        {[](Json& rig) {
             ComponentOf(Camera(rig), "CameraControllerThirdPerson")["updateMode"] = "Sometimes";
         },
         {"updateMode", "Sometimes"}},
    };
    for (const auto& c : cases) {
        const std::string error = RigError(c.change);
        for (const std::string& part : c.said)
            EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;
    }
}

TEST_F(PlayerContentErrorTest, AThrowableItemWithABadValueIsRefused) {
    // The borders differ: a mass of 0 is refused, while the other fields accept 0 and are tried
    // with values below it.
    const struct {
        const char* field;
        Json value;
        const char* said;
    } cases[] = {
        {"mass", 0, "expected a mass above 0"},
        {"mass", -3, "expected a mass above 0"},
        {"trajectoryPoints", -1, "expected 0 or more points"},
        {"destroyDelay", -1, "expected a delay of 0 or more"},
        {"maxLifetime", -0.5, "expected a lifetime of 0 or more"},
        {"drag", -1, "expected a drag of 0 or more"},
    };
    for (const auto& c : cases) {
        engine.Resources().RegisterSource(
            "Scenes/Item",
            Json{{"nodes",
                  Json::array(
                      {{{"name", "Item"},
                        {"components", Json::array({{{"type", "ThrowableItem"}, {c.field, c.value}}})}}})}});
        // Kept when the load succeeds; it holds none of the expected texts, so both checks below
        // then fail.
        std::string error = "(no error)";
        try {
            engine.LoadScene("Scenes/Item");
        } catch (const ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.said), std::string::npos) << c.field << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tumble
