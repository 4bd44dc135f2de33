#include "flow/menu_wnd.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(MenuWnd) {
    t.Base<UIWindowEntity>();
}

}  // namespace tumble
