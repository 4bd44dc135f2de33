#pragma once

#include "platform/core/event.h"
#include "platform/math/math.h"

namespace tumble {

// Raises OnTarget when a polled position is within `distance` of `target` (inside) or at `distance` or
// beyond (not inside), measured in 3D. Without triggerOnce it fires on every tick while that holds; with it,
// its own first handler disarms it after the first firing. That handler holds the notifier's address:
// notifiers neither copy nor move.
class DistanceNotifier {
public:
    DistanceNotifier(Vector3 target, float distance, bool inside, bool triggerOnce);
    DistanceNotifier(const DistanceNotifier&) = delete;
    DistanceNotifier& operator=(const DistanceNotifier&) = delete;

    Event<> OnTarget;
    Vector3 target;
    float distance;
    bool inside;
    bool canTriggerEvent = true;

    void Tick(Vector3 pos);          // CheckInside when inside, else CheckOutside
    void CheckInside(Vector3 pos);   // fires when armed and |pos - target| <= distance
    void CheckOutside(Vector3 pos);  // fires when armed and |pos - target| >= distance
};

}  // namespace tumble
