#pragma once

#include "platform/scene/component.h"

namespace tumble {

// The scene-side companion of the window manager (it sits on the root canvas): no state and no behaviour
// of its own; the work is UIMgr's.
class UIManager : public Component {};

}  // namespace tumble
