/*
 * Changes a projectile's gravity scale after a distance or a time in flight. Init arms a notifier
 * for each delay in the record, OnFrame polls them, and both call SwitchGravity. The notifiers
 * outlive a flight: ResetForReuse disarms them and the next Init arms them again, so Init must run
 * for each flight.
 */
#include "projectiles/delayed_gravity.h"

#include "platform/content/registration.h"
#include "platform/physics2d/rigidbody2d.h"

namespace tumble {

TUMBLE_REGISTER(DelayedGravity) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(DelayedGravityData) {
    t.Base<ProjectileComponentData>()
        .Field("Gravity", &DelayedGravityData::Gravity)
        .Field("DistanceDelay", &DelayedGravityData::DistanceDelay)
        .Field("TimeDelay", &DelayedGravityData::TimeDelay);
}

void DelayedGravity::OnCreate() {
    ProjectileComponentOf::OnCreate();
    // Looked up before Init, because a delay of 0 makes Init switch gravity straight away.
    rb = GetComponent<Rigidbody2D>();
}

void DelayedGravity::Init() {
    FetchData();
    SetDistanceDelay();
    SetTimeDelay();
}

void DelayedGravity::SetDistanceDelay() {
    const DelayedGravityData* data = Data();
    if (!data) return;
    float d = data->DistanceDelay;
    if (d > 0) {
        // Asked only after the sign test, so a handler can scale a delay but cannot enable a
        // trigger the record disables.
        d = AskDelay(d);
        if (distanceNotifier) {
            // Re-armed rather than made anew: a reused projectile allocates nothing.
            distanceNotifier->target = Node().Position();
            distanceNotifier->distance = d;
            distanceNotifier->canTriggerEvent = true;
        } else {
            distanceNotifier.emplace(Node().Position(), d, false, true);
            // Bound only on creation; adding it on each re-arm would pile up handlers.
            distanceNotifier->OnTarget.Add(Event<>::Handler::Bind<&DelayedGravity::SwitchGravity>(this));
        }
    } else if (d == 0) {
        SwitchGravity();
    }
}

void DelayedGravity::SetTimeDelay() {
    const DelayedGravityData* data = Data();
    if (!data) return;
    float d = data->TimeDelay;
    if (d > 0) {
        d = AskDelay(d);
        if (timerNotifier) {
            timerNotifier->SetTimes(d);
            timerNotifier->canTriggerEvent = true;
        } else {
            timerNotifier.emplace(d);
            timerNotifier->OnTimerDone.Add(Event<>::Handler::Bind<&DelayedGravity::SwitchGravity>(this));
        }
    } else if (d == 0) {
        SwitchGravity();
    }
}

void DelayedGravity::ResetForReuse() {
    ProjectileComponentOf::ResetForReuse();
    // Disarmed, kept for the next flight.
    if (timerNotifier) timerNotifier->Stop();
    // If the next record disables this trigger, nothing re-arms it, so it must not stay armed from
    // the last flight.
    if (distanceNotifier) distanceNotifier->canTriggerEvent = false;
}

void DelayedGravity::OnFrame() {
    // The timer's tick runs handlers, so the component is checked again before its position is
    // read.
    const Ref<DelayedGravity> self(this);
    if (timerNotifier) timerNotifier->Tick();
    if (self && distanceNotifier) distanceNotifier->Tick(Node().Position());
}

void DelayedGravity::SwitchGravity() {
    const DelayedGravityData* data = Data();
    if (Rigidbody2D* body = rb.get(); body && data) body->gravityScale = data->Gravity;
}

}  // namespace tumble
