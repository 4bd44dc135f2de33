#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Button;
class SceneNode;
class Text;
struct HUDMessage;

// The visible modal prompt: the component at the root of the `Publishing/HUDWnd` template. HUDMgr makes a
// copy for each prompt it shows and removes it once answered. Its buttons are wired in content to
// OnConfirmClick and OnCancelClick, which answer through HUDMgr; a full-screen blocker under the panel keeps
// clicks from reaching the screens below.
//
// A button's text set by the message goes to the button's `custom` label and its localized `default` label
// is hidden, so a language switch never overwrites a text the game chose.
class HUDWnd : public Component {
public:
    Ref<Text> titleText;
    Ref<Text> contentText;
    Ref<SceneNode> buttonRow;  // shown when the message asks for the buttons
    Ref<Button> confirmBtn;
    Ref<Button> cancelBtn;
    Ref<SceneNode> confirmDefault;  // the window's own (localized) label of each button
    Ref<Text> confirmCustom;        // the message's text, when it gives one
    Ref<SceneNode> cancelDefault;
    Ref<Text> cancelCustom;
    Ref<SceneNode> videoMark;  // shown on the confirm button for a video prompt

    void Present(const HUDMessage& message);
    // Each answers once, and only while the window is live: a stale copy or a second click does nothing.
    void OnConfirmClick();
    void OnCancelClick();
    // The full-screen blocker: a tap answers a prompt without buttons (as cancel) and nothing else.
    void OnBackgroundClick();

private:
    bool AnswerOnce();

    bool buttons_ = false;
    bool answered_ = false;
};

}  // namespace tumble
