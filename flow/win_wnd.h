#pragma once

#include "ui/ui_window_entity.h"

namespace tumble {

// The bare window protocol until its buttons and hooks arrive.
class WinWnd : public UIWindowEntity {};

}  // namespace tumble
