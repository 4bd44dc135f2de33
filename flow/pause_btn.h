#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Button;

// The in-game pause button: a click opens the pause window.
class PauseBtn : public Component {
public:
    Ref<Button> button;  // the Button on its own node when content leaves it unset

    void OnClick();

protected:
    void OnCreate() override;
    void OnStart() override;  // attaches OnClick
};

}  // namespace tumble
