#include "flow/screen_actions.h"

#include "platform/ui/button.h"

namespace tumble {

void ScreenActions::AttachClick(const Ref<Button>& button, Delegate<void()> handler) {
    if (Button* widget = button.get()) widget->onClick.AddListener(std::move(handler));
}

}  // namespace tumble
