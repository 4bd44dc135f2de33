#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "weapons/weapon_component_data.h"

namespace tumble {

// A record with per-attack entries of type T (a value type implementing INameable): entry i belongs to
// attack i, or one entry serves every attack when repeatData is set. (C++ cannot overload a class name on
// its template parameters, so the generic record is WeaponComponentDataOf<T>.)
//
// Loading checks that the array covers every attack, so the counter never reads past it.
template <typename T>
class WeaponComponentDataOf : public WeaponComponentData {
public:
    bool repeatData = false;
    std::vector<T> data;

    const std::vector<T>& GetAllData() const { return data; }
    // A copy of the entry for attack i; a default entry when the array does not reach it (only a record
    // made in code can break that, loading refuses it).
    T GetAttackData(int32_t i) const {
        const T* entry = AttackDataAt(i);
        return entry ? *entry : T{};
    }
    // The stored entry for attack i, or null past the array: what components copy from without a temporary,
    // so a copy into an entry of the same shape reuses its storage.
    const T* AttackDataAt(int32_t i) const {
        const size_t index = repeatData ? 0 : static_cast<size_t>(i);
        return i < 0 || index >= data.size() ? nullptr : &data[index];
    }

    // Authoring: one entry when repeating, else `value`; kept entries stay, new ones are default; every
    // entry is renamed "Attack 1", "Attack 2", ...
    void SetNumberOfAttacks(int32_t value) override {
        data.resize(repeatData ? 1 : static_cast<size_t>(value < 0 ? 0 : value));
        for (size_t i = 0; i < data.size(); ++i)
            data[i].SetName(fmt::format("Attack {}", i + 1));
    }

    std::optional<detail::ContentIssue> CheckData(int32_t numberOfAttacks) const override {
        const size_t needed = repeatData ? 1 : static_cast<size_t>(numberOfAttacks);
        if (data.size() < needed) {
            return detail::ContentIssue{
                "/data", repeatData
                             ? std::string("a repeating record needs one entry, found none")
                             : fmt::format("{} entries for {} attacks; every attack needs its own entry",
                                           data.size(), numberOfAttacks)};
        }
        for (size_t i = 0; i < data.size(); ++i) {
            if (auto issue = CheckEntry(data[i])) {
                issue->location = fmt::format("/data/{}{}", i, issue->location);
                return issue;
            }
        }
        return std::nullopt;
    }

protected:
    using WeaponComponentData::WeaponComponentData;

    // The first problem of one entry (location relative to the entry), or nothing.
    virtual std::optional<detail::ContentIssue> CheckEntry(const T&) const { return std::nullopt; }
};

}  // namespace tumble

#include "platform/content/registration.h"

namespace tumble {

// The registration body every record with entries shares: call it first in TUMBLE_REGISTER of record R,
// then add R's own weapon-wide fields.
template <typename T, typename R>
TypeBuilder<R>& DescribeWeaponComponentData(TypeBuilder<R>& t) {
    return t.template Base<WeaponComponentData>()
        .Field("repeatData", &WeaponComponentDataOf<T>::repeatData)
        .Field("data", &WeaponComponentDataOf<T>::data);
}

}  // namespace tumble
