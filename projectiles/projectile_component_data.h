#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/animation/detail/content_checks.h"
#include "platform/core/type_info.h"

namespace tumble {

// A record of a projectile data asset: the values of one projectile behaviour, shared read-only by every
// projectile made from the asset, and the projectile component classes that behaviour needs. Content
// writes each record with its concrete class ({"type": "HitboxData", ...}).
class ProjectileComponentData {
public:
    virtual ~ProjectileComponentData() = 0;

    // The component classes the record needs, in order; set by the concrete class, never stored.
    const std::vector<const TypeInfo*>& ComponentDependencies() const { return componentDependencies; }
    void SetComponentDependencies(std::vector<const TypeInfo*> dependencies) {
        componentDependencies = std::move(dependencies);
    }

    // A label stored with the record; a new record carries the short name of its concrete class.
    std::string ComponentName;

    // The first value no projectile can use (its place relative to the record, and what is wrong), or
    // nothing; the asset turns it into a ContentError at the record's place in its file.
    virtual std::optional<detail::ContentIssue> CheckData() const { return std::nullopt; }

protected:
    std::vector<const TypeInfo*> componentDependencies;
};

inline ProjectileComponentData::~ProjectileComponentData() = default;

// The base of a concrete record: names it after its class and lists `Components` as its dependencies.
template <typename Self, typename... Components>
class ProjectileComponentDataFor : public ProjectileComponentData {
protected:
    ProjectileComponentDataFor() {
        ComponentName = TypeRegistry::Of<Self>().name;
        componentDependencies = {&TypeRegistry::Of<Components>()...};
    }
};

}  // namespace tumble
