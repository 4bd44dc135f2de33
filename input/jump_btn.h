#pragma once

#include "input/momentary_btn.h"

namespace tumble {

// The jump button; read as JumpBtn::IsPressed by the character control.
class JumpBtn : public MomentaryBtn<JumpBtn> {
public:
    static inline Event<> OnJumpBtnPressed;  // raised every frame while held
    static Event<>& PressedEvent() { return OnJumpBtnPressed; }
};

}  // namespace tumble
