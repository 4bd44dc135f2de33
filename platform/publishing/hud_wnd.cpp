/*
 * Fills a prompt window from a message and turns clicks into a single answer to HUDMgr. Present
 * also records whether the buttons are shown, which later decides if a background tap counts. Each
 * click handler passes through AnswerOnce before it calls HUDMgr, which then closes this window.
 */
#include "platform/publishing/hud_wnd.h"

#include "platform/content/registration.h"
#include "platform/publishing/hud_mgr.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tumble {

TUMBLE_REGISTER(HUDWnd) {
    t.Base<Component>()
        .Field("titleText", &HUDWnd::titleText)
        .Field("contentText", &HUDWnd::contentText)
        .Field("buttonRow", &HUDWnd::buttonRow)
        .Field("confirmBtn", &HUDWnd::confirmBtn)
        .Field("cancelBtn", &HUDWnd::cancelBtn)
        .Field("confirmDefault", &HUDWnd::confirmDefault)
        .Field("confirmCustom", &HUDWnd::confirmCustom)
        .Field("cancelDefault", &HUDWnd::cancelDefault)
        .Field("cancelCustom", &HUDWnd::cancelCustom)
        .Field("videoMark", &HUDWnd::videoMark)
        .Method("OnConfirmClick", &HUDWnd::OnConfirmClick)
        .Method("OnCancelClick", &HUDWnd::OnCancelClick)
        .Method("OnBackgroundClick", &HUDWnd::OnBackgroundClick);
}

namespace {
// Exactly one of the two labels is meant to be visible: an empty text activates the window's own
// label, any other text the custom one. Either reference may be unset in content.
void ShowLabel(const Ref<SceneNode>& ownLabel, const Ref<Text>& custom, const std::string& text) {
    if (ownLabel) ownLabel->SetActive(text.empty());
    if (custom) {
        custom->text = text;
        custom->Node().SetActive(!text.empty());
    }
}
}  // namespace

void HUDWnd::Present(const HUDMessage& message) {
    if (titleText) titleText->text = message.title;
    if (contentText) contentText->text = message.content;
    buttons_ = message.showBtns;
    if (buttonRow) buttonRow->SetActive(message.showBtns);
    ShowLabel(confirmDefault, confirmCustom, message.confirmText);
    ShowLabel(cancelDefault, cancelCustom, message.cancelText);
    if (videoMark) videoMark->SetActive(message.isVideo);
}

bool HUDWnd::AnswerOnce() {
    // A click on an inactive window returns before the flag is set, so it does not use up the
    // answer. The flag is not reset here, since each prompt gets its own window.
    if (answered_ || !IsActiveAndEnabled()) return false;
    answered_ = true;
    return true;
}

void HUDWnd::OnConfirmClick() {
    if (AnswerOnce()) HUDMgr::Confirm();
}

void HUDWnd::OnCancelClick() {
    if (AnswerOnce()) HUDMgr::Cancel();
}

void HUDWnd::OnBackgroundClick() {
    // buttons_ is tested first: a tap beside visible buttons must not spend the one answer.
    if (!buttons_ && AnswerOnce()) HUDMgr::Cancel();
}

}  // namespace tumble
