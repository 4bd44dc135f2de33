#include "flow/win_wnd.h"

namespace tumble {

TUMBLE_REGISTER(WinWnd) {
    WinWnd::Register(t);
}

}  // namespace tumble
