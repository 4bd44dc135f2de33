/*
 * Turns a click on the node's Button into a confirmation prompt, and the confirmed prompt into a
 * rewarded advertisement that credits the currency. OnStart hooks up the click.
 */
#include "economy/currency_add_btn.h"

#include "platform/content/registration.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/hud_mgr.h"
#include "platform/text/text_form.h"
#include "platform/ui/button.h"

namespace tumble {

TUMBLE_REGISTER(CurrencyAddBtn) {
    t.Base<Component>()
        .Field("currencyType", &CurrencyAddBtn::type)
        .Method("OnClick", &CurrencyAddBtn::OnClick);
}

void CurrencyAddBtn::OnStart() {
    button = GetComponent<Button>();
    if (Button* own = button.get())
        own->onClick.AddListener(Delegate<void()>::Bind<&CurrencyAddBtn::OnClick>(this));
}

void CurrencyAddBtn::OnClick() {
    // The type is read now: the prompt may be answered after this button is gone.
    const CurrencyType granted = type;
    // Read once, so the amount shown in the prompt is the amount credited.
    const int32_t reward = CurrencyMgr::GetCurrencyAddNum(granted);
    HUDMessage message;
    message.title = "观看视频";
    message.content =
        FormatComposite("是否观看视频?\n 获得{0}{1}", {reward, CurrencyMgr::GetCurrencyName(granted)});
    message.showBtns = true;
    message.isVideo = true;
    // The callbacks capture copies and not this; nothing is credited until ShowReward runs the
    // inner one.
    message.onConfirm.Add([granted, reward] {
        AdMgr::Install().ShowReward([granted, reward] { CurrencyMgr::AddResource(granted, reward); });
    });
    HUDMgr::ShowHUD(std::move(message));
}

}  // namespace tumble
