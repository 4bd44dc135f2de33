#pragma once

#include "ui/ui_window_entity.h"

namespace tumble {

// The in-game screen that holds the touch controls and the pause button; it has no behaviour of its own.
class InGameWnd : public UIWindowEntity {};

}  // namespace tumble
