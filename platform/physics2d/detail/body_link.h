#pragma once

#include "platform/math/math.h"

namespace tumble::detail {

// A Box2D body that follows one scene node, with the placements both sides had when they were last made
// to agree. A side that no longer matches its record was moved since: the node by code, the body by the
// simulation.
struct BodyLink {
    Vector3 nodePosition{0, 0, 0};  // the node's world placement, read back after the last sync
    Quaternion nodeRotation{1, 0, 0, 0};
    float x = 0, y = 0, angle = 0;  // the body's pose (radians) after the last sync
};

}  // namespace tumble::detail
