#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"
#include "platform/scene/component.h"

namespace tumble {

// Which controls the player uses: the character control, the camera and the interaction prompt read the
// keyboard and mouse or the on-screen controls by it.
enum class InputType : int32_t { None = 0, Keyboard = 1, Mouse = 2, Gamepad = 3, Touch = 4 };
TUMBLE_ENUM(InputType, None, Keyboard, Mouse, Gamepad, Touch)

// Holds the one current input type for the whole program. It starts as Touch and nothing changes it after
// start, although it can be written. The component itself has no state.
class InputMgr : public Component {
public:
    static tumble::InputType InputType() { return _inputType; }
    static void SetInputType(tumble::InputType type) { _inputType = type; }

private:
    static inline tumble::InputType _inputType = tumble::InputType::Touch;
};

}  // namespace tumble
