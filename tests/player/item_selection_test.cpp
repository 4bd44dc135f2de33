/*
 * Follows a throwable item from selection to throw, with a simulated mouse over a fixed scene.
 * Selecting an entry makes the manager spawn the entry's template at the spawn point; a press
 * starts aiming at the collider under the pointer, holding keeps the aim updated, and a release
 * throws the item or cancels. Results are read from the fields of the manager and the item and
 * from log lines, some compared in exact order. A press or release needs a frame before the
 * manager sees it, which the helpers step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/content/resources.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "player/item_selection_manager.h"
#include "player/selected_item.h"
#include "player/throwable_item.h"
#include "player_test_support.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Half of a 1280 by 720 screen.
constexpr Vector2 kScreenCentre{640, 360};
constexpr int32_t kEnemyLayer = 11;

// A camera 10 above the origin looking straight down, so the pointer at the screen's centre aims at what lies
// under the origin; a floor whose top is at y = 0.5 (a hit at the origin itself would be no target); a desk
// with the spawn point 3 to the side; an item entry for the content's crate.
class ItemSelectionTest : public testing::EngineFixture {
protected:
    ItemSelectionTest() : EngineFixture(testing::ContentSettings()) {
        SceneNode* camera = SceneNode::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->SetPosition({0, 10, 0});
        camera->SetRotation(math::Euler(90, 0, 0));
        desk = testing::WorldBox("Desk", {-3, 0.9f, 0}, {2, 0.8f, 1}, 0, "Desk");
        spawn = SceneNode::Create("SpawnPoint", &desk->Node());
        spawn->SetLocalPosition({0, 0.9f, 0});
        floor = testing::WorldBox("Floor", {0, 0, 0}, {40, 1, 40});
        // Made by hand before the entry has its first frame: an entry that finds no manager makes
        // one itself, and the tests need this one, with its spawn point set.
        manager = SceneNode::Create("ItemSelectionManager")->AddComponent<ItemSelectionManager>();
        manager->defaultSpawnPoint = spawn;
        entry = MakeEntry("CrateEntry", "World/Items/Crate");
        Driver().MoveMouse(kScreenCentre);
        Frame();
    }
    SelectedItem* MakeEntry(const std::string& name, const char* item) {
        auto* made = SceneNode::Create(name)->AddComponent<SelectedItem>();
        made->itemTemplate = Resources::Load<SceneNode>(item);
        return made;
    }
    // Steps one frame with the button down and leaves it held until `Release`.
    void Press() {
        Driver().PressMouseButton(0);
        Frame();
    }
    void Release() {
        Driver().ReleaseMouseButton(0);
        Frame();
    }

    BoxCollider* desk = nullptr;
    SceneNode* spawn = nullptr;
    BoxCollider* floor = nullptr;
    ItemSelectionManager* manager = nullptr;
    SelectedItem* entry = nullptr;
};

TEST_F(ItemSelectionTest, SelectingSpawnsTheItemAtTheSpawnPointWithTheManagersForce) {
    // Handed to the item when it is spawned, so they are set before the click.
    manager->defaultThrowForce = 55;
    manager->defaultThrowHeight = 7;
    entry->OnPointerClick(PointerEventData{});
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"OnPointerClick", "管理器选中物品: CrateEntry",
                                                     "选中物品: CrateEntry"}));
    EXPECT_EQ(manager->CurrentSelectedItem.get(), entry);
    SceneNode* spawned = manager->CurrentItemInstance.get();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Position(), spawn->Position());
    ThrowableItem* item = manager->throwableItem.get();
    ASSERT_EQ(item, spawned->GetComponent<ThrowableItem>());
    EXPECT_EQ(item->throwForce, 55);
    EXPECT_EQ(item->throwHeight, 7);

    const Ref<SceneNode> first(spawned);
    // Reselecting replaces rather than keeps: the old instance is gone after the frame, and a new
    // one has taken its place.
    entry->SelectThisItem();  // the same entry again: a fresh item
    Frame();
    EXPECT_FALSE(first);
    ASSERT_TRUE(manager->CurrentItemInstance);
    const Ref<SceneNode> second = manager->CurrentItemInstance;
    SelectedItem* other = MakeEntry("BallEntry", "World/Items/Ball");
    other->SelectThisItem();
    Frame();
    EXPECT_FALSE(second) << "selecting another entry destroys an unthrown item";
    EXPECT_EQ(manager->CurrentSelectedItem.get(), other);
    EXPECT_EQ(manager->CurrentItemInstance->Name(), "Ball");
}

TEST_F(ItemSelectionTest, AimingAtAValidTargetPreviewsAndReleasingThrowsWithTheScaledForce) {
    testing::WorldBox("Dummy", {0, 1.4f, 5}, {0.8f, 1.8f, 0.8f}, kEnemyLayer, "Enemy");
    Frame();
    entry->SelectThisItem();
    Frame();
    ThrowableItem* item = manager->throwableItem.get();
    // Aim through the screen point over the dummy's top: (0, 2.3, 5) seen from the camera.
    const Vector3 over = Camera::Main()->WorldToScreenPoint({0, 2.3f, 5});
    Driver().MoveMouse({over.x, over.y});
    // Drops the selection's lines, so the first line below is the press's own.
    log.Clear();
    Press();
    EXPECT_TRUE(manager->isAiming);
    EXPECT_EQ(manager->lastAimCollider->Node().Name(), "Dummy");
    EXPECT_NEAR(manager->lastAimPoint.z, 5, 0.01f);
    EXPECT_NEAR(manager->lastAimPoint.y, 2.3f, 0.01f);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0].rfind("StartAiming hitPoint=(", 0), 0u) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(", collider=Dummy"), std::string::npos);
    EXPECT_TRUE(item->isShowingTrajectory);
    EXPECT_TRUE(item->trajectoryLine->Enabled());
    // The force grows with the target's distance from the world origin, not from the spawn point:
    // sqrt(5² + 2.3²) = 5.50, over the reference of 10 is 0.55, squared 0.303, times 200 about
    // 60.6.
    const float t = std::hypot(5.0f, 2.3f) / 10;
    EXPECT_NEAR(item->throwForce, 200 * t * t, 0.05f);

    Frame();  // held: the aim follows the pointer every frame
    EXPECT_TRUE(log.Contains("Aiming hitPoint=" + TextForm(manager->lastAimPoint)));
    // A throw clears the manager's references but not the node, which has to live on to fly and
    // collide.
    const Ref<SceneNode> thrown(&item->Node());
    Release();
    EXPECT_TRUE(log.Contains("ReleaseThrow finalPoint=" + TextForm(manager->lastAimPoint)));
    EXPECT_FALSE(item->isShowingTrajectory);
    EXPECT_TRUE(item->isThrowing);
    EXPECT_FALSE(manager->CurrentItemInstance);
    EXPECT_FALSE(manager->throwableItem);
    EXPECT_EQ(manager->CurrentSelectedItem.get(), entry) << "the entry stays selected";
    FramesUntil([&] { return item->hasCollided; }, 150);
    EXPECT_TRUE(log.Contains("物品碰撞到: Dummy") || log.Contains("物品碰撞到: Floor"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(thrown);
}

TEST_F(ItemSelectionTest, ForbiddenTargetsHideThePreviewAndCancelTheRelease) {
    entry->SelectThisItem();
    Frame();
    ThrowableItem* item = manager->throwableItem.get();
    const struct {
        const char* tag;
        int32_t layer;
        const char* message;
    } cases[] = {
        {"Desk", 0, "目标物体标签 'Desk' 禁止投掷"},
        {"Table", 0, "目标物体标签 'Table' 禁止投掷"},
        {"Ground", 0, "目标物体标签 'Ground' 禁止投掷"},
        {"Enemy", kEnemyLayer, "目标物体图层 'Enemy' 禁止投掷"},
    };
    // Holds the enemy layer alone, so the first three cases, on layer 0, are refused for their
    // tag, and the last, whose tag is allowed, for its layer.
    manager->forbiddenLayers = LayerMask(1 << kEnemyLayer);
    for (const auto& c : cases) {
        // The floor stands in for each target, so the aim stays at (0, 0.5, 0), its top under the
        // camera.
        floor->Node().SetTag(c.tag);
        floor->Node().SetLayer(c.layer);
        log.Clear();
        Press();
        EXPECT_TRUE(log.Contains(c.message)) << c.tag << ::testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains("开始瞄准时目标位置不可投掷: (0.00, 0.50, 0.00)"));
        EXPECT_TRUE(log.Contains("目标位置不可投掷，隐藏轨迹: (0.00, 0.50, 0.00)"));
        EXPECT_FALSE(item->trajectoryLine->Enabled());
        EXPECT_TRUE(manager->isAiming) << "an invalid aim keeps aiming";
        // A cancelled release keeps the item, and the next case of the loop aims with the same
        // one.
        Release();
        EXPECT_TRUE(log.Contains("目标位置不可投掷，取消抛出"));
        EXPECT_FALSE(item->isThrowing);
        EXPECT_EQ(manager->throwableItem.get(), item) << "the item stays and can be aimed again";
    }
}

// With no collider ever hit, `lastAimPoint` is still the zero vector, which the release takes to
// mean no target.
TEST_F(ItemSelectionTest, ReleasingWithoutEverAValidAimIsCancelled) {
    floor->Node().SetActive(false);  // nothing under the pointer
    entry->SelectThisItem();
    Frame();
    Press();
    EXPECT_TRUE(manager->isAiming);
    EXPECT_FALSE(manager->throwableItem->isShowingTrajectory);
    Release();
    EXPECT_TRUE(log.Contains("目标位置无效（零向量），取消抛出"));
    EXPECT_FALSE(manager->throwableItem->isThrowing);
    EXPECT_FALSE(manager->isAiming);
}

// The pointer is put right over the item, where an aiming ray could meet it. The press still
// leaves neither a collider nor a preview.
TEST_F(ItemSelectionTest, TheSpawnedItemItselfIsNoTarget) {
    entry->SelectThisItem();
    Frame();
    const Vector3 over = Camera::Main()->WorldToScreenPoint(manager->CurrentItemInstance->Position());
    Driver().MoveMouse({over.x, over.y});
    Press();
    EXPECT_EQ(manager->lastAimCollider.get(), nullptr);
    EXPECT_FALSE(manager->throwableItem->isShowingTrajectory);
}

TEST_F(ItemSelectionTest, ColliderCentresAndTheForceCurve) {
    // The ray from above meets the dummy's top at 1.4 + 0.9 = 2.3; with this on, the target is the
    // centre at 1.4.
    manager->useColliderCenterAsTarget = true;
    floor->Node().SetTag("Untagged");
    testing::WorldBox("Dummy", {0, 1.4f, 0}, {0.8f, 1.8f, 0.8f}, kEnemyLayer, "Enemy");
    entry->SelectThisItem();
    Frame();
    Press();
    EXPECT_EQ(manager->lastAimPoint, Vector3(0, 1.4f, 0)) << "the bounds' centre, not the top it was hit on";
    ThrowableItem* item = manager->throwableItem.get();
    // The force is 200 * t^exponent with t = distance / reference, at most 1. Distance 5 of 10
    // gives 0.5² * 200 = 50, or 100 with exponent 1; distance 20 is capped at 200. An exponent of
    // 0 is raised to 0.01, which gives about 198.6, and a reference of 0 or less gives the full
    // 200.
    const struct {
        float exponent, reference;
        Vector3 point;
        float force;
    } cases[] = {
        {2, 10, {0, 0, 5}, 50},   {1, 10, {0, 0, 5}, 100},
        {2, 10, {0, 0, 20}, 200}, {0, 10, {0, 0, 5}, 200 * std::pow(0.5f, 0.01f)},
        {2, 0, {0, 0, 1}, 200},   {2, -3, {0, 0, 1}, 200},
    };
    for (const auto& c : cases) {
        manager->forceExponent = c.exponent;
        manager->referenceDistance = c.reference;
        manager->UpdateThrowForceByDistance(c.point);
        EXPECT_NEAR(item->throwForce, c.force, 1e-3f) << c.exponent << " " << c.reference;
    }
    manager->scaleForceByOriginDistance = false;
    manager->UpdateThrowForceByDistance({0, 0, 1});
    EXPECT_NEAR(item->throwForce, 200, 1e-3f);
}

TEST_F(ItemSelectionTest, WithoutATemplateOrASpawnPointNothingIsSpawned) {
    SelectedItem* empty = SceneNode::Create("Empty")->AddComponent<SelectedItem>();
    empty->SelectThisItem();
    EXPECT_FALSE(manager->CurrentItemInstance);
    // This entry has a template, so the missing spawn point is what stops the spawn.
    manager->defaultSpawnPoint = {};
    entry->SelectThisItem();
    EXPECT_FALSE(manager->CurrentItemInstance);
    Press();
    EXPECT_FALSE(manager->isAiming) << "nothing to aim";
}

// A scene without a manager, which the fixture above would supply.
class ItemSelectionWithoutManagerTest : public testing::EngineFixture {};

TEST_F(ItemSelectionWithoutManagerTest, AnEntryMakesTheManagerBeforeItsFirstFrame) {
    SceneNode::Create("Entry")->AddComponent<SelectedItem>();
    Frame();
    // The field is read before `Instance()` is called, so that call cannot be what made the
    // manager.
    ASSERT_NE(ItemSelectionManager::instance.get(), nullptr);
    EXPECT_EQ(ItemSelectionManager::Instance(), ItemSelectionManager::instance.get());
}

}  // namespace
}  // namespace tumble
