/*
 * Registers the asset's stored fields, collects the component classes its records ask for and
 * checks the records in OnLoaded. The first bad record stops the load with an error that names its
 * place.
 */
#include "projectiles/projectile_data_so.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_REGISTER(ProjectileComponentData) {
    t.Field("ComponentName", &ProjectileComponentData::ComponentName);
}

TUMBLE_REGISTER(ProjectileDataSO) {
    t.Base<Asset>()
        .Field("ProjectileTemplate", &ProjectileDataSO::ProjectileTemplate)
        .Field("interactableLayers", &ProjectileDataSO::interactableLayers)
        .Field("ComponentDataList", &ProjectileDataSO::ComponentDataList);
}

std::vector<const TypeInfo*> ProjectileDataSO::GetAllDependencies() const {
    std::vector<const TypeInfo*> out;
    GetAllDependencies(out);
    return out;
}

// Records needing [A, B] and [B, C] give A, B, C: the second B is found in `out` and skipped.
// Whatever `out` held before is dropped.
void ProjectileDataSO::GetAllDependencies(std::vector<const TypeInfo*>& out) const {
    out.clear();
    for (const auto& record : ComponentDataList) {
        if (!record) continue;
        for (const TypeInfo* type : record->ComponentDependencies())
            if (std::find(out.begin(), out.end(), type) == out.end()) out.push_back(type);
    }
}

void ProjectileDataSO::OnLoaded() {
    Asset::OnLoaded();
    // An asset without a resource path is reported under its own name.
    const std::string file = ResourcePath().empty() ? std::string(Name()) : ResourcePath() + ".json";
    for (size_t i = 0; i < ComponentDataList.size(); ++i) {
        const std::string place = fmt::format("/ComponentDataList/{}", i);
        const ProjectileComponentData* record = ComponentDataList[i].get();
        if (!record) throw ContentError(file, place, "expected a component record, found null");
        // The issue's location is appended to the record's, so "/ColliderInfo" in the second
        // record becomes "/ComponentDataList/1/ColliderInfo". It therefore has to start with a
        // slash.
        if (auto issue = record->CheckData())
            throw ContentError(file, place + issue->location, issue->message);
    }
}

}  // namespace tumble
