#pragma once

#include "platform/core/ref.h"
#include "weapons/weapon_component_of.h"
#include "weapons/weapon_modifiers.h"

namespace tumble {

// A weapon component that reads the weapon's attack modifiers: OnInit finds the WeaponModifiers beside it
// (null when the weapon has none).
template <typename T>
class ComponentModifier : public WeaponComponentOf<T> {
public:
    void OnInit() override {
        WeaponComponentOf<T>::OnInit();
        modifiers = this->template GetComponent<WeaponModifiers>();
    }

protected:
    Ref<WeaponModifiers> modifiers;
};

}  // namespace tumble
