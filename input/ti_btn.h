#pragma once

#include "input/momentary_btn.h"

namespace tumble {

// The button of the first action ("ActionIndex" 0); read as TiBtn::IsDown. Its event keeps the jump button's
// name.
class TiBtn : public MomentaryBtn<TiBtn> {
public:
    static inline Event<> OnJumpBtnPressed;  // raised every frame while held
    static Event<>& PressedEvent() { return OnJumpBtnPressed; }
};

}  // namespace tumble
