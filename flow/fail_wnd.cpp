/*
 * Registers the failed-run window through the shared design's own Register.
 */
#include "flow/fail_wnd.h"

namespace tumble {

TUMBLE_REGISTER(FailWnd) {
    FailWnd::Register(t);
}

}  // namespace tumble
