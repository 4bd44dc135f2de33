#pragma once

#include <string>
#include <vector>

#include "foundation/singleton_mono.h"
#include "platform/content/project_settings.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace tumble {

class Collider;
class SceneNode;
class SelectedItem;
class ThrowableItem;

// The throw mechanic's manager (one per scene, made on first use when the scene has none). Selecting an
// entry spawns its item at the spawn point; holding the primary mouse button aims through the pointer, with
// the item's trajectory shown while the aim point is valid; releasing throws the item there, or cancels
// and keeps the item when the last aim was not valid. Every step is logged.
//
// A point counts as "no target" when its squared length is below kNoTargetSqr, wherever it comes from.
class ItemSelectionManager : public SingletonMono<ItemSelectionManager> {
public:
    static constexpr float kAimDistance = 1000;

    Ref<SceneNode> defaultSpawnPoint;
    float defaultThrowForce = 100;
    float defaultThrowHeight = 20;
    Ref<SelectedItem> CurrentSelectedItem;
    Ref<SceneNode> CurrentItemInstance;
    Ref<ThrowableItem> throwableItem;
    bool isAiming = false;
    Vector3 lastAimPoint{0, 0, 0};
    Ref<Collider> lastAimCollider;
    bool scaleForceByOriginDistance = true;
    float maxThrowForce = 200;
    float referenceDistance = 10;
    float forceExponent = 2;
    LayerMask aimLayers = LayerMask::Everything();
    bool useColliderCenterAsTarget = false;
    std::vector<std::string> forbiddenTags{"Desk", "Table", "Ground"};
    LayerMask forbiddenLayers{0};

    // Replaces the spawned item by the entry's (deselecting another entry first).
    void SelectItem(SelectedItem* selectedItem);
    void DeselectCurrentItem();
    void CreateItemOnDesk(SelectedItem* selectedItem);

    void StartAiming();
    void HandleMouseMovement();
    void ReleaseThrow();
    // The point under the pointer on aimLayers (the hit collider's bounds centre if so set); no target when
    // nothing is hit or the hit is the spawned item itself.
    Vector3 GetAimTargetPoint();
    bool IsValidThrowTarget(Vector3 targetPoint, const Collider* hitCollider) const;
    void UpdateThrowForceByDistance(Vector3 targetPoint);

protected:
    void OnFrame() override;
};

}  // namespace tumble
