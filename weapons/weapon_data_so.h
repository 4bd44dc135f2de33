#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"
#include "weapons/weapon_component_data.h"

namespace tumble {

class AnimatorController;
class Sprite;

// A weapon kind: its combo length, its names, the controller its animation runs and the records that
// decide which weapon components it has and how each behaves per attack. Content:
//   { "type": "WeaponDataSO", "NumberOfAttacks": 3, "AnimationController": {"asset": "..."},
//     "componentDataList": [ {"type": "WeaponHitBoxData", "data": [...], "DamageableLayers": [...]} ] }
// Loading refuses a combo of fewer than one attack, an empty slot in the list and a record whose entries do
// not cover every attack (each record checks its own entries too).
class WeaponDataSO : public Asset {
public:
    int32_t NumberOfAttacks = 1;
    std::string WeaponName;
    std::string WeaponDescription;
    Ref<Sprite> SkillPickupSprite;
    Ref<tumble::AnimatorController> AnimationController;

    // The list may be changed by authoring code; the list object itself stays.
    std::vector<std::unique_ptr<WeaponComponentData>>& ComponentDataList() { return componentDataList; }
    const std::vector<std::unique_ptr<WeaponComponentData>>& ComponentDataList() const {
        return componentDataList;
    }

    // Every component class of every record, each once, in order of first appearance.
    std::vector<const TypeInfo*> GetAllDependencies() const;
    // The first record that is a T or derives from T; null if none.
    template <typename T>
    T* GetComponentData() const;

    void OnValidate();  // editor hook: every record's OnValidate in list order
    void OnLoaded() override;

    // The first problem of the asset (a JSON place and what is wrong), or nothing.
    std::optional<detail::ContentIssue> Validate() const;

private:
    TUMBLE_REGISTERED(WeaponDataSO);

    std::vector<std::unique_ptr<WeaponComponentData>> componentDataList;
    std::string sourceFile_;
};

template <typename T>
T* WeaponDataSO::GetComponentData() const {
    for (const auto& record : componentDataList)
        if (T* found = dynamic_cast<T*>(record.get())) return found;
    return nullptr;
}

}  // namespace tumble
