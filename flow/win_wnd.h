#pragma once

#include "flow/level_choice_wnd.h"

namespace tumble {

// The won-level screen, opened by the game state. Its continue button only closes it: the player stays in
// the finished level.
class WinWnd : public LevelChoiceWnd<WinWnd> {};

}  // namespace tumble
