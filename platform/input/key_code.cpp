/*
 * Tells keyboard keys from None, mouse buttons and undefined codes.
 */
#include "platform/input/key_code.h"

namespace tumble::detail {

bool IsKeyboardKey(KeyCode key) {
    return key != KeyCode::None && MouseButtonOf(key) < 0 && EnumIsDefined(key);
}

}  // namespace tumble::detail
