#pragma once

#include <memory>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/project_settings.h"
#include "platform/core/ref.h"
#include "projectiles/projectile_component_data.h"

namespace tumble {

class SceneNode;

// What a kind of projectile is: the object template the ranged attack makes it from and the records that
// decide which projectile components it carries and how they behave. Shared, read-only at play time.
class ProjectileDataSO : public Asset {
public:
    Ref<SceneNode> ProjectileTemplate;
    LayerMask interactableLayers;  // carried; nothing reads it
    std::vector<std::unique_ptr<ProjectileComponentData>> ComponentDataList;

    // Every class the records need, each once, in order of first appearance (records in list order).
    std::vector<const TypeInfo*> GetAllDependencies() const;
    void GetAllDependencies(std::vector<const TypeInfo*>& out) const;  // fills `out`, reusing its storage

    // The first record that is a T or derives from it; null if none.
    template <typename T>
    const T* GetComponentData() const;

    // Refuses an empty record and values no component can use, naming the file and the record's place.
    void OnLoaded() override;
};

template <typename T>
const T* ProjectileDataSO::GetComponentData() const {
    for (const auto& record : ComponentDataList)
        if (const T* typed = dynamic_cast<const T*>(record.get())) return typed;
    return nullptr;
}

}  // namespace tumble
