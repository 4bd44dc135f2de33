/*
 * Lets the player aim and throw a spawned item with the mouse. SelectItem must come first: through
 * CreateItemOnDesk it sets the entry, the instance and the ThrowableItem that StartAiming
 * requires. From then on OnFrame turns a press into StartAiming, a hold into HandleMouseMovement
 * and a release into ReleaseThrow. The aiming steps share lastAimPoint, the last accepted point,
 * and lastAimCollider, the last thing hit, accepted or not; ReleaseThrow decides from these two
 * without casting a new ray.
 */
#include "player/item_selection_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics.h"
#include "platform/render/camera.h"
#include "platform/text/text_form.h"
#include "player/selected_item.h"
#include "player/throwable_item.h"

namespace tumble {

TUMBLE_REGISTER(ItemSelectionManager) {
    using M = ItemSelectionManager;
    t.Base<Component>()
        .Field("defaultSpawnPoint", &M::defaultSpawnPoint)
        .Field("defaultThrowForce", &M::defaultThrowForce)
        .Field("defaultThrowHeight", &M::defaultThrowHeight)
        .Field("scaleForceByOriginDistance", &M::scaleForceByOriginDistance)
        .Field("maxThrowForce", &M::maxThrowForce)
        .Field("referenceDistance", &M::referenceDistance)
        .Field("forceExponent", &M::forceExponent)
        .Field("aimLayers", &M::aimLayers)
        .Field("useColliderCenterAsTarget", &M::useColliderCenterAsTarget)
        .Field("forbiddenTags", &M::forbiddenTags)
        .Field("forbiddenLayers", &M::forbiddenLayers)
        .Method("DeselectCurrentItem", &M::DeselectCurrentItem)
        .Method("StartAiming", &M::StartAiming)
        .Method("ReleaseThrow", &M::ReleaseThrow);
}

namespace {
// GetAimTargetPoint reports a miss as the zero vector, and the squared length is enough to
// recognise it without a square root.
bool IsNoTarget(Vector3 point) {
    return math::SqrMagnitude(point) < math::kSqrZeroEpsilon;
}
}  // namespace

void ItemSelectionManager::OnFrame() {
    Component::OnFrame();
    // The calls below run code of other objects, so the reference is tested again before members
    // are read.
    const Ref<ItemSelectionManager> self(this);
    if (Input::GetMouseButtonDown(0)) StartAiming();
    if (!self || !isAiming) return;
    // The aim is updated before the release is handled, so a throw uses the pointer position of
    // the frame in which the button went up.
    if (CurrentSelectedItem && CurrentItemInstance) HandleMouseMovement();
    if (self && isAiming && Input::GetMouseButtonUp(0)) ReleaseThrow();
}

void ItemSelectionManager::SelectItem(SelectedItem* selectedItem) {
    // Choosing the same entry again skips the deselection; CreateItemOnDesk then replaces the old
    // instance with a new one. A null entry clears the selection and spawns nothing.
    if (CurrentSelectedItem && CurrentSelectedItem.get() != selectedItem) DeselectCurrentItem();
    CurrentSelectedItem = selectedItem;
    CreateItemOnDesk(selectedItem);
    Log::Info("管理器选中物品: " + std::string(selectedItem ? selectedItem->Node().Name() : "null"));
}

void ItemSelectionManager::DeselectCurrentItem() {
    // The trajectory is hidden while the item can still be reached, before its node is destroyed
    // and the references are emptied.
    if (ThrowableItem* item = throwableItem.get()) item->HideTrajectory();
    if (SceneNode* spawned = CurrentItemInstance.get()) Destroy(spawned);
    CurrentItemInstance = {};
    CurrentSelectedItem = {};
    throwableItem = {};
    lastAimCollider = {};
    isAiming = false;
}

void ItemSelectionManager::CreateItemOnDesk(SelectedItem* selectedItem) {
    // The old item goes before the checks below, so an entry without a template, or a missing
    // spawn point, leaves the desk empty.
    if (SceneNode* spawned = CurrentItemInstance.get()) Destroy(spawned);
    CurrentItemInstance = {};
    throwableItem = {};
    const SceneNode* itemTemplate = selectedItem ? selectedItem->itemTemplate.get() : nullptr;
    const SceneNode* spawnPoint = defaultSpawnPoint.get();
    if (!itemTemplate || !spawnPoint) return;
    const Ref<ItemSelectionManager> self(this);
    SceneNode* made = Instantiate(*itemTemplate, spawnPoint->Position(), spawnPoint->Rotation());
    if (!self || !made) return;
    CurrentItemInstance = made;
    ThrowableItem* item = made->GetComponent<ThrowableItem>();
    // A template need not carry a ThrowableItem; one is added to the instance when it has none.
    if (!item) item = made->AddComponent<ThrowableItem>();
    if (!self || !item) return;
    throwableItem = item;
    // This force lasts only until the first accepted aim if scaleForceByOriginDistance is on,
    // since UpdateThrowForceByDistance then overwrites it.
    item->throwForce = defaultThrowForce;
    item->throwHeight = defaultThrowHeight;
}

Vector3 ItemSelectionManager::GetAimTargetPoint() {
    const Camera* camera = Camera::Main();
    if (!camera) return {0, 0, 0};
    const RaycastHit hit =
        Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), kAimDistance, aimLayers);
    if (!hit) return {0, 0, 0};
    const SceneNode* spawned = CurrentItemInstance.get();
    if (spawned && hit.Node()->IsChildOf(*spawned)) return {0, 0, 0};
    // Set before the target is judged, so a forbidden hit is remembered too and ReleaseThrow can
    // cancel on it. A miss returns earlier and keeps the previous collider.
    lastAimCollider = hit.collider;
    return useColliderCenterAsTarget ? hit.collider->Bounds().center : hit.point;
}

bool ItemSelectionManager::IsValidThrowTarget(Vector3, const Collider* hitCollider) const {
    // No collider means nothing to forbid, so the target passes.
    if (!hitCollider) return true;
    const SceneNode& node = hitCollider->Node();
    for (const std::string& tag : forbiddenTags) {
        if (node.CompareTag(tag)) {
            Log::Info("目标物体标签 '" + tag + "' 禁止投掷");
            return false;
        }
    }
    const int32_t layer = node.Layer();
    // Each layer is one bit: layer 3 tests bit 8, so a mask of 8 forbids it and a mask of 0
    // forbids none.
    if (forbiddenLayers.value != 0 && (forbiddenLayers.value & (1 << layer)) != 0) {
        Log::Info("目标物体图层 '" + LayerMask::LayerToName(layer) + "' 禁止投掷");
        return false;
    }
    return true;
}

void ItemSelectionManager::UpdateThrowForceByDistance(Vector3 targetPoint) {
    ThrowableItem* item = throwableItem.get();
    if (!scaleForceByOriginDistance || !item) return;
    // The distance is the target's length from the world origin. With the defaults, a target 5
    // units out gives t = 0.5 and a force of 200 x 0.5^2 = 50; from 10 units on it stays at 200. A
    // referenceDistance of zero or less means full force and avoids the division, and the exponent
    // is kept at 0.01 or more.
    const float t = referenceDistance <= 0
                        ? 1.0f
                        : std::clamp(math::Magnitude(targetPoint) / referenceDistance, 0.0f, 1.0f);
    item->throwForce = maxThrowForce * std::pow(t, std::max(forceExponent, 0.01f));
}

void ItemSelectionManager::StartAiming() {
    if (!CurrentSelectedItem || !CurrentItemInstance || !throwableItem) return;
    // Set before the target is looked up, so a press over nothing or over a forbidden object still
    // starts an aim that can be dragged to a valid target.
    isAiming = true;
    const Vector3 point = GetAimTargetPoint();
    if (IsNoTarget(point)) return;
    const Collider* collider = lastAimCollider.get();
    if (!IsValidThrowTarget(point, collider)) {
        Log::Info("开始瞄准时目标位置不可投掷: " + TextForm(point));
        return;
    }
    lastAimPoint = point;
    Log::Info(
        FormatComposite("StartAiming hitPoint={0}, collider={1}",
                        {point, collider ? std::string(collider->Node().Name()) : std::string("null")}));
    UpdateThrowForceByDistance(point);
    if (ThrowableItem* item = throwableItem.get()) item->ShowTrajectory(point);
}

void ItemSelectionManager::HandleMouseMovement() {
    const Vector3 point = GetAimTargetPoint();
    ThrowableItem* item = throwableItem.get();
    // A miss changes nothing: the last accepted point stays, and a release there still throws to
    // it.
    if (IsNoTarget(point) || !item) return;
    if (IsValidThrowTarget(point, lastAimCollider.get())) {
        lastAimPoint = point;
        Log::Info("Aiming hitPoint=" + TextForm(point));
        UpdateThrowForceByDistance(point);
        item->UpdateTrajectory(point);
    } else {
        Log::Info("目标位置不可投掷，隐藏轨迹: " + TextForm(point));
        item->HideTrajectory();
    }
}

void ItemSelectionManager::ReleaseThrow() {
    // Cleared before the checks, so the aim ends on each way out, cancelled or thrown.
    isAiming = false;
    ThrowableItem* item = throwableItem.get();
    if (!CurrentItemInstance || !item) return;
    if (!IsValidThrowTarget(lastAimPoint, lastAimCollider.get())) {
        Log::Info("目标位置不可投掷，取消抛出");
        item->HideTrajectory();
        return;
    }
    // lastAimPoint starts at zero, so a release before any point was accepted is cancelled here.
    if (IsNoTarget(lastAimPoint)) {
        Log::Info("目标位置无效（零向量），取消抛出");
        item->HideTrajectory();
        return;
    }
    UpdateThrowForceByDistance(lastAimPoint);
    Log::Info("ReleaseThrow finalPoint=" + TextForm(lastAimPoint));
    item->HideTrajectory();
    item->ThrowTo(lastAimPoint);
    // The thrown node is let go, not destroyed, so a later selection leaves it alone.
    // CurrentSelectedItem stays, but a new item appears only through another SelectItem.
    CurrentItemInstance = {};
    throwableItem = {};
    lastAimCollider = {};
}

}  // namespace tumble
