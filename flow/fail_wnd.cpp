#include "flow/fail_wnd.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(FailWnd) {
    t.Base<UIWindowEntity>();
}

}  // namespace tumble
