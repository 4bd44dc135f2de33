#pragma once

#include "flow/revive_result_wnd.h"

namespace tumble {

// The failed-run screen, opened by the game state a second after the player's death. Retry and restart both
// re-open the in-game group and restart the level; a completed rewarded advertisement revives the player.
class FailWnd : public ReviveResultWnd<FailWnd, true> {};

}  // namespace tumble
