#pragma once

#include "platform/core/delegate.h"
#include "weapons/weapon.h"
#include "weapons/weapon_component.h"
#include "weapons/weapon_data_so.h"

namespace tumble {

// A weapon component with its record of class T, found in the weapon's data asset at OnInit (null when the
// asset has none). At every attack start, after SetStartTime, SetCurrentAttackData runs: components with
// per-attack entries override it to copy the entry of their counter. (C++ cannot overload a class name on
// its template parameters, so the generic base is WeaponComponentOf<T>.)
template <typename T>
class WeaponComponentOf : public WeaponComponent {
public:
    void OnInit() override {
        WeaponComponent::OnInit();
        const tumble::Weapon* w = weapon.get();
        asset_ = w ? w->WeaponData() : nullptr;
        data_ = asset_ ? asset_->template GetComponentData<T>() : nullptr;
    }

    virtual void SetCurrentAttackData() {}

    // The record; null without one, or once its asset is gone.
    T* data() const { return asset_ ? data_ : nullptr; }

protected:
    // SetCurrentAttackData's copy: the entry of the counter, when there is a record (a default entry past
    // the record's array). Assigned in place, so a steady attack reuses the entry's storage.
    template <typename Entry>
    void CopyAttackData(Entry& into) const {
        const T* d = data();
        if (!d) return;
        if (const Entry* entry = d->AttackDataAt(counter)) {
            into = *entry;
        } else {
            into = Entry{};
        }
    }

    void OnEnable() override {
        WeaponComponent::OnEnable();
        if (Initialised()) Subscribe(weapon->OnEnterEvent, AttackDataHandler());
    }
    void OnDisable() override {
        WeaponComponent::OnDisable();
        if (tumble::Weapon* w = weapon.get()) Unsubscribe(w->OnEnterEvent, AttackDataHandler());
    }

private:
    Delegate<void()> AttackDataHandler() {
        return Delegate<void()>::Bind<&WeaponComponentOf::SetCurrentAttackData>(this);
    }

    Ref<WeaponDataSO> asset_;
    T* data_ = nullptr;  // owned by asset_
};

}  // namespace tumble
