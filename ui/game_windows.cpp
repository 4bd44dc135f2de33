/*
 * Registers CurrencyMenuWnd for content under its base UIWindowEntity, with no fields.
 */
#include "ui/game_windows.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(CurrencyMenuWnd) {
    t.Base<UIWindowEntity>();
}

}  // namespace tumble
