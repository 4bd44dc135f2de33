/*
 * Registers the in-game window with its base type alone.
 */
#include "flow/in_game_wnd.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(InGameWnd) {
    t.Base<UIWindowEntity>();
}

}  // namespace tumble
