#pragma once

#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace tumble {

class Button;

// The steps the screens' buttons share.
class ScreenActions {
public:
    ScreenActions() = delete;

    // Adds `handler` to the button's click listeners; a missing button is skipped.
    static void AttachClick(const Ref<Button>& button, Delegate<void()> handler);
};

}  // namespace tumble
