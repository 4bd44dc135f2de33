#include "ui/game_windows.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(MenuWnd) {
    t.Base<UIWindowEntity>();
}
TUMBLE_REGISTER(CurrencyMenuWnd) {
    t.Base<UIWindowEntity>();
}
TUMBLE_REGISTER(InGameWnd) {
    t.Base<UIWindowEntity>();
}
TUMBLE_REGISTER(PauseWnd) {
    t.Base<UIWindowEntity>();
}
TUMBLE_REGISTER(WinWnd) {
    t.Base<UIWindowEntity>();
}
TUMBLE_REGISTER(FailWnd) {
    t.Base<UIWindowEntity>();
}

}  // namespace tumble
