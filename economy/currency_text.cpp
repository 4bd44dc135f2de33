/*
 * Writes one currency's amount into a text widget, first on enabling and then on that currency's
 * change event. RefreshUI either writes the amount directly or starts a counting task. That task
 * starts from lastAmount, which it stores only after its final step, so a count begun meanwhile
 * starts from the same old amount.
 */
#include "economy/currency_text.h"

#include "platform/content/registration.h"
#include "platform/math/math.h"
#include "platform/text/text_form.h"
#include "platform/ui/text.h"

namespace tumble {

TUMBLE_REGISTER(CurrencyText) {
    t.Base<Component>()
        .Field("text", &CurrencyText::text)
        .Field("currencyType", &CurrencyText::type)
        .Field("updateType", &CurrencyText::updateType)
        .Method("RefreshUI", &CurrencyText::RefreshUI);
}

void CurrencyText::OnCreate() {
    if (!text) text = GetComponent<Text>();
}

void CurrencyText::OnEnable() {
    RefreshUI();
}

void CurrencyText::OnStart() {
    if (Event<>* changed = CurrencyMgr::ChangeEventOf(type))
        Subscribe(*changed, Delegate<void()>::Bind<&CurrencyText::RefreshUI>(this));
}

void CurrencyText::OnDestroyed() {
    if (Event<>* changed = CurrencyMgr::ChangeEventOf(type))
        Unsubscribe(*changed, Delegate<void()>::Bind<&CurrencyText::RefreshUI>(this));
}

void CurrencyText::RefreshUI() {
    if (!text) return;
    if (updateType == TextUpdateType::Gradual) {
        // A hidden text counts when its enable hook refreshes it.
        if (IsActiveAndEnabled()) StartTask(GradualUpdate());
        return;
    }
    Show(CurrencyMgr::GetCurrency(type));
}

void CurrencyText::Show(int32_t amount) {
    if (Text* widget = text.get()) widget->text = TextForm(amount);
}

Task CurrencyText::GradualUpdate() {
    Ref<CurrencyText> self(this);
    int32_t current = lastAmount;
    const int32_t target = CurrencyMgr::GetCurrency(type);
    // The difference is taken in 64 bits because two int32 values can lie further apart than int32
    // holds. From 0 to 250 the step is 2.5, rounding gives 2, 4, 6 and so on to 200, and the final
    // Show jumps to 250.
    const float step = static_cast<float>(static_cast<int64_t>(target) - current) / kGradualSteps;
    for (int32_t i = 0; i < kGradualSteps; ++i) {
        current = math::RoundToInt(static_cast<float>(current) + step);
        Show(current);
        co_await WaitSeconds{kGradualStepSeconds};
        // The component may be destroyed during the wait, so self is tested before members are
        // used again.
        if (!self) co_return;
    }
    Show(target);
    lastAmount = target;
}

}  // namespace tumble
