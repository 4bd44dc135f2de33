#include "flow/win_wnd.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(WinWnd) {
    t.Base<UIWindowEntity>();
}

}  // namespace tumble
