/*
 * Registers the window with the fields and handlers its base template lists.
 */
#include "flow/snake_die_wnd.h"

namespace tumble {

TUMBLE_REGISTER(SnakeDieWnd) {
    SnakeDieWnd::Register(t);
}

}  // namespace tumble
