#include "flow/pause_wnd.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(PauseWnd) {
    t.Base<UIWindowEntity>();
}

}  // namespace tumble
