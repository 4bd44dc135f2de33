#pragma once

#include "platform/core/ref.h"
#include "projectiles/projectile.h"
#include "projectiles/projectile_component.h"
#include "projectiles/projectile_data_so.h"

namespace tumble {

// A projectile component with a record of class TData, looked up in the projectile's data asset at
// OnInit and again each time it is enabled (so a component enabled on a projectile whose asset is already
// set has its record before OnInit). Data() is null while the asset lacks such a record (or is gone).
// (C++ cannot overload a class name on its template parameters, so the generic base is
// ProjectileComponentOf<T>.)
template <typename TData>
class ProjectileComponentOf : public ProjectileComponent {
public:
    const TData* Data() const { return dataAsset_ ? data_ : nullptr; }

    void OnInit(Entity* _entity) override {
        ProjectileComponent::OnInit(_entity);
        FetchData();
    }

protected:
    void OnEnable() override {
        ProjectileComponent::OnEnable();
        FetchData();
    }

    // Data := the record of the projectile's current asset.
    void FetchData() {
        tumble::Projectile* owner = Projectile();
        ProjectileDataSO* asset = owner ? owner->Data() : nullptr;
        dataAsset_ = asset;
        data_ = asset ? asset->template GetComponentData<TData>() : nullptr;
    }

private:
    Ref<ProjectileDataSO> dataAsset_;  // the record belongs to it
    const TData* data_ = nullptr;
};

}  // namespace tumble
