#pragma once

#include "input/input_base.h"

namespace tumble {

// A gamepad device that was never finished: its two operations override nothing and do nothing, and
// nothing creates it.
class InputXBox : public InputBase {
public:
    void Init() {}
    void Update() {}
};

}  // namespace tumble
