#pragma once

#include "input/momentary_btn.h"

namespace tumble {

// The attack button (the second action, "ActionIndex" 1); read as AttackBtn::IsDown. Its event keeps the jump
// button's name.
class AttackBtn : public MomentaryBtn<AttackBtn> {
public:
    static inline Event<> OnJumpBtnPressed;  // raised every frame while held
    static Event<>& PressedEvent() { return OnJumpBtnPressed; }
};

}  // namespace tumble
