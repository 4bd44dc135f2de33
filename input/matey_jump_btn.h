#pragma once

#include "input/momentary_btn.h"

namespace tumble {

// The button of the "MateyJump" action; read as MateyJumpBtn::IsDown. Its event keeps the jump button's name.
class MateyJumpBtn : public MomentaryBtn<MateyJumpBtn> {
public:
    static inline Event<> OnJumpBtnPressed;  // raised every frame while held
    static Event<>& PressedEvent() { return OnJumpBtnPressed; }
};

}  // namespace tumble
