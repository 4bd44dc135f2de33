/*
 * Registers the currency window type, adding nothing to its base.
 */
#include "economy/currency_menu_wnd.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(CurrencyMenuWnd) {
    t.Base<UIWindowEntity>();
}

}  // namespace tumble
