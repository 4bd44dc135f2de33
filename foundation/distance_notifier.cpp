/*
 * Measures a polled position against a target and raises OnTarget while canTriggerEvent is set.
 */
#include "foundation/distance_notifier.h"

namespace tumble {

DistanceNotifier::DistanceNotifier(Vector3 target, float distance, bool inside, bool triggerOnce)
    : target(target), distance(distance), inside(inside) {
    // Registered first, so the flag is already false if a later handler calls Tick again.
    if (triggerOnce) OnTarget.Add([this] { canTriggerEvent = false; });
}

void DistanceNotifier::Tick(Vector3 pos) {
    if (inside) {
        CheckInside(pos);
    } else {
        CheckOutside(pos);
    }
}

void DistanceNotifier::CheckInside(Vector3 pos) {
    if (math::Distance(pos, target) <= distance && canTriggerEvent) OnTarget.Invoke();
}

void DistanceNotifier::CheckOutside(Vector3 pos) {
    // Both checks include the boundary: with distance 5, a position exactly 5 away satisfies
    // either.
    if (math::Distance(pos, target) >= distance && canTriggerEvent) OnTarget.Invoke();
}

}  // namespace tumble
