#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/detail/content_checks.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/type_info.h"

namespace tumble {

// One behaviour's record in a weapon data asset: the weapon component classes it needs and, in the derived
// WeaponComponentDataOf<T>, the per-attack entries. Records are shared, read-only at play time, by every
// weapon that uses the asset. The dependency list comes from each concrete class's constructor and is
// never stored.
class WeaponComponentData {
public:
    virtual ~WeaponComponentData() = default;

    const std::vector<const TypeInfo*>& ComponentDependencies() const { return componentDependencies; }
    void SetComponentDependencies(std::vector<const TypeInfo*> dependencies) {
        componentDependencies = std::move(dependencies);
    }
    const std::string& ComponentName() const { return componentName; }
    void SetComponentName(std::string name) { componentName = std::move(name); }

    virtual void OnValidate() {}                 // editor hook
    virtual void SetNumberOfAttacks(int32_t) {}  // authoring hook

    // The first problem of this record for an asset of `numberOfAttacks` attacks (location relative to the
    // record), or nothing.
    virtual std::optional<detail::ContentIssue> CheckData(int32_t numberOfAttacks) const;

protected:
    // Concrete records name themselves and their component classes: WeaponComponentData("BlockData",
    // {&TypeRegistry::Of<Block>()}).
    WeaponComponentData() = default;
    WeaponComponentData(std::string name, std::vector<const TypeInfo*> dependencies)
        : componentDependencies(std::move(dependencies)), componentName(std::move(name)) {}

    // The shared check of a query box's size: neither side may be negative.
    static std::optional<detail::ContentIssue> CheckBoxSize(std::string place, float width, float height);

    std::vector<const TypeInfo*> componentDependencies;
    std::string componentName;

private:
    TUMBLE_REGISTERED(WeaponComponentData);
};

}  // namespace tumble
