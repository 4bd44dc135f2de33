/*
 * Disables a projectile some time after it sticks. OnInit subscribes to the stick event,
 * HandleStick starts the timer, OnFrame advances it and Despawn acts when it is done. OnDisable
 * removes both subscriptions, while the timer object itself is kept for reuse.
 */
#include "projectiles/despawn_projectile_on_stick.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(DespawnProjectileOnStick) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(DespawnProjectileOnStickData) {
    t.Base<ProjectileComponentData>().Field("DespawnTime", &DespawnProjectileOnStickData::DespawnTime);
}

std::optional<detail::ContentIssue> DespawnProjectileOnStickData::CheckData() const {
    // Zero is accepted; only negative times are reported, under the path of the field.
    if (DespawnTime < 0) {
        return detail::ContentIssue{"/DespawnTime", "expected a time of 0 or more"};
    }
    return std::nullopt;
}

void DespawnProjectileOnStick::OnInit(Entity* _entity) {
    ProjectileComponentOf::OnInit(_entity);
    stickInEnvironment.Attach(*this, Event<>::Handler::Bind<&DespawnProjectileOnStick::HandleStick>(this));
}

void DespawnProjectileOnStick::OnDisable() {
    stickInEnvironment.Detach(*this);
    // A projectile that has not stuck yet has no timer to detach from.
    if (despawnTimer)
        despawnTimer->OnTimerDone.Remove(Event<>::Handler::Bind<&DespawnProjectileOnStick::Despawn>(this));
    ProjectileComponentOf::OnDisable();
}

void DespawnProjectileOnStick::HandleStick() {
    const DespawnProjectileOnStickData* data = Data();
    if (!data) return;
    // The timer of an earlier stick is re-armed rather than made anew.
    const Event<>::Handler despawn = Event<>::Handler::Bind<&DespawnProjectileOnStick::Despawn>(this);
    if (despawnTimer) {
        // Each stick starts the full time over: with 2 seconds, sticks at 1.0 and 2.5 lead to
        // removal at about 4.5.
        despawnTimer->SetTimes(data->DespawnTime);
        despawnTimer->canTriggerEvent = true;
    } else {
        despawnTimer.emplace(data->DespawnTime);
    }
    // The disable hook detaches it; a reused projectile attaches it again.
    if (!despawnTimer->OnTimerDone.Contains(despawn)) despawnTimer->OnTimerDone.Add(despawn);
}

void DespawnProjectileOnStick::ResetForReuse() {
    ProjectileComponentOf::ResetForReuse();
    // Otherwise time left from the last flight could remove the projectile before it sticks again.
    if (despawnTimer) despawnTimer->Stop();  // kept for the next flight
}

void DespawnProjectileOnStick::OnFrame() {
    if (despawnTimer) despawnTimer->Tick();
}

void DespawnProjectileOnStick::Despawn() {
    if (tumble::Projectile* owner = Projectile()) owner->Disable();
}

}  // namespace tumble
