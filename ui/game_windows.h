#pragma once

#include "ui/ui_window_entity.h"

namespace tumble {

// The menu's currency window as the menu group holds it, the bare window protocol until the currency
// displays bring their own. The other screens live in flow/.
class CurrencyMenuWnd : public UIWindowEntity {};

}  // namespace tumble
