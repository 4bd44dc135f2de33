#pragma once

#include "ui/ui_window_entity.h"

namespace tumble {

// The menu's currency window: the window protocol only; its texts and add buttons are its children.
class CurrencyMenuWnd : public UIWindowEntity {};

}  // namespace tumble
