#include "flow/snake_die_wnd.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(SnakeDieWnd) {
    t.Base<UIWindowEntity>();
}

}  // namespace tumble
