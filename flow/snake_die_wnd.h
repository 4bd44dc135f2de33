#pragma once

#include "flow/revive_result_wnd.h"

namespace tumble {

// The screen of the special snake ending, opened by the game state. Retry restarts the level without
// re-opening the in-game group first, restart re-opens it; a completed rewarded advertisement revives the
// player.
class SnakeDieWnd : public ReviveResultWnd<SnakeDieWnd, false> {};

}  // namespace tumble
