#pragma once

#include "economy/currency_mgr.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Button;

// A button that offers a rewarded advertisement for GetCurrencyAddNum(type) of its currency: a click shows
// the prompt "观看视频"; confirming plays the advertisement, whose completion adds the reward.
class CurrencyAddBtn : public Component {
public:
    Ref<Button> button;  // the Button on its own node, taken at its first frame
    CurrencyType type = CurrencyType::Coin;

    void OnClick();

protected:
    void OnStart() override;

private:
    TUMBLE_REGISTERED(CurrencyAddBtn);
};

}  // namespace tumble
