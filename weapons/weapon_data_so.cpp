/*
 * Registers weapon assets and checks them when they load. OnLoaded runs Validate, which asks each
 * record to check itself against the asset's attack count and stops at the first problem. Each
 * level puts its own place in front of the location it receives, so the final message points at
 * the exact value. GetAllDependencies merges the records' component lists into one.
 */
#include "weapons/weapon_data_so.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/animation/animator_controller.h"
#include "platform/content/registration.h"
#include "platform/render/sprite.h"

namespace tumble {

TUMBLE_REGISTER(WeaponComponentData) {
    t.Field("ComponentName", &WeaponComponentData::componentName);
}

TUMBLE_REGISTER(WeaponDataSO) {
    t.Base<Asset>()
        .Field("NumberOfAttacks", &WeaponDataSO::NumberOfAttacks)
        .Field("WeaponName", &WeaponDataSO::WeaponName)
        .Field("WeaponDescription", &WeaponDataSO::WeaponDescription)
        .Field("SkillPickupSprite", &WeaponDataSO::SkillPickupSprite)
        .Field("AnimationController", &WeaponDataSO::AnimationController)
        .Field("componentDataList", &WeaponDataSO::componentDataList);
    // The file name is kept only so that a failed load can say where the problem is.
    detail::RememberSourceFile(
        t, [](WeaponDataSO& asset, const std::string& file) { asset.sourceFile_ = file; });
}

std::optional<detail::ContentIssue> WeaponComponentData::CheckData(int32_t) const {
    return std::nullopt;
}

std::optional<detail::ContentIssue> WeaponComponentData::CheckBoxSize(std::string place, float width,
                                                                      float height) {
    // Zero sizes pass. NaN fails both comparisons and so is reported as well.
    if (width >= 0 && height >= 0) return std::nullopt;
    return detail::ContentIssue{std::move(place),
                                fmt::format("a box cannot have a negative size ({} x {})", width, height)};
}

std::vector<const TypeInfo*> WeaponDataSO::GetAllDependencies() const {
    std::vector<const TypeInfo*> result;
    for (const auto& record : componentDataList) {
        if (!record) continue;
        // The linear search keeps the order of first appearance. A WeaponChargeData followed by a
        // WeaponDrawData gives WeaponModifiers, WeaponInputHold, WeaponCharge, WeaponDraw: the two
        // shared classes are not repeated.
        for (const TypeInfo* type : record->ComponentDependencies())
            if (std::find(result.begin(), result.end(), type) == result.end()) result.push_back(type);
    }
    return result;
}

void WeaponDataSO::OnValidate() {
    for (const auto& record : componentDataList)
        if (record) record->OnValidate();
}

std::optional<detail::ContentIssue> WeaponDataSO::Validate() const {
    if (NumberOfAttacks < 1)
        return detail::ContentIssue{
            "/NumberOfAttacks", fmt::format("a weapon needs at least one attack, found {}", NumberOfAttacks)};
    for (size_t i = 0; i < componentDataList.size(); ++i) {
        const std::string place = fmt::format("/componentDataList/{}", i);
        const WeaponComponentData* record = componentDataList[i].get();
        if (!record) return detail::ContentIssue{place, "expected a component data record, found null"};
        if (auto issue = record->CheckData(NumberOfAttacks)) {
            // A negative charge time in the first entry of the second record arrives as
            // "/data/0/ChargeTime" and leaves as "/componentDataList/1/data/0/ChargeTime".
            issue->location = place + issue->location;
            return issue;
        }
    }
    return std::nullopt;
}

void WeaponDataSO::OnLoaded() {
    Asset::OnLoaded();
    // An asset with no remembered source file is named by its resource path instead.
    detail::ThrowIssue(sourceFile_.empty() ? ResourcePath() + ".json" : sourceFile_, Validate());
}

}  // namespace tumble
