#pragma once

#include <cstdint>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

// What the player asks of the character this frame, in world space.
struct UserControlState {
    Vector3 move{0, 0, 0};     // desired direction of movement: unit length or zero
    Vector3 lookPos{0, 0, 0};  // the point the character turns to face
    bool crouch = false;       // kept for the callers; the controller does not crouch
    bool jump = false;         // held: a jump starts when it goes from false to true on the ground
    int32_t actionIndex = 0;
};

// The character's input: game code writes `state` every frame, and the ThirdPersonCharacter on the same node
// reads it in each physics step (so it acts on the state of the same or the previous frame).
class UserControl : public Component {
public:
    UserControlState state;
};

}  // namespace tumble
