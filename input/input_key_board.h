#pragma once

#include "input/input_base.h"
#include "platform/input/key_code.h"

namespace tumble {

// The keyboard device: the axes "Horizontal" and "Vertical" from the engine's raw named axes (-1, 0 or 1,
// unsmoothed) and the button "Run" from RunKeyCode.
class InputKeyBoard : public InputBase {
public:
    KeyCode RunKeyCode = KeyCode::LeftShift;

    void OnInit() override;
    // The key's went-down and held tests both press "Run" in the frame it goes down, which the registry
    // counts as one press.
    void OnUpdate() override;
    void OnShotDown() override;
};

}  // namespace tumble
