#pragma once

#include <cstdint>

#include "economy/currency_mgr.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/enum_traits.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/tasks/task.h"

namespace tumble {

class Text;

enum class TextUpdateType : int32_t { Instant = 0, Gradual = 1 };
TUMBLE_ENUM(TextUpdateType, Instant, Gradual)

// Shows one currency's count: at once, or counting from the last amount it finished on to the new one in
// 100 steps of 0.01 s of scaled time (each step rounded half to even, so small changes jump at the end).
// It follows its type's change event from its first frame until it is destroyed.
class CurrencyText : public Component {
public:
    static constexpr int32_t kGradualSteps = 100;
    static constexpr float kGradualStepSeconds = 0.01f;

    Ref<Text> text;  // the Text on its own node when not set
    CurrencyType type = CurrencyType::Coin;
    TextUpdateType updateType = TextUpdateType::Instant;
    int32_t lastAmount = 0;  // where the last gradual update finished

    // Without a text, nothing. A gradual update starts a new count beside any running one.
    void RefreshUI();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    TUMBLE_REGISTERED(CurrencyText);
    Task GradualUpdate();
    void Show(int32_t amount);
};

}  // namespace tumble
