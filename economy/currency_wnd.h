#pragma once

#include <cstdint>
#include <memory>

#include "economy/currency_mgr.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/tasks/task.h"
#include "ui/ui_window_entity.h"

namespace tumble {

class SceneNode;
class Text;
class UIRect;

// The coin counter window with the coin-collect effect. Coins gained with the effect burst from the point
// where they were collected (projected to the screen by the main camera; without one the point is taken as
// a screen point), wait, then fly one after another along quadratic Bézier curves into the coin icon, which
// pulses as each arrives, while the number counts up from the first arrival. Everything runs in scaled time
// on the window's tasks. It expects a screen-overlay canvas, where world positions are screen pixels.
class CurrencyWnd : public UIWindowEntity {
public:
    static constexpr float kScatterSeconds = 0.3f;
    static constexpr float kScatterWaitSeconds = 0.15f;

    Ref<UIRect> coinIcon;
    Ref<Text> coinText;
    Ref<SceneNode> coinEffectTemplate;  // one flying coin image
    float coinFlyDuration = 1;
    int32_t defaultEffectCount = 10;
    float effectSpawnInterval = 0.05f;
    float iconScaleDuration = 0.2f;
    float maxIconScale = 1.2f;
    float targetCoin = 0;  // no operation reads it
    Vector3 originalIconScale{1, 1, 1};
    int32_t currentDisplayCoin = 0;
    int32_t targetDisplayCoin = 0;
    float coinUpdateSpeed = 50;  // coins per second while counting
    bool isUpdatingCoins = false;

    void UpdateCoinDisplay();        // shows currentDisplayCoin
    void UpdateCoinTextImmediate();  // shows the coin amount; currentDisplayCoin stays
    // Without a template or an icon, on a hidden window or for an amount of 0 or less, the callback (if any)
    // receives the whole amount at once and nothing is shown. An effect count of 0 or less means
    // defaultEffectCount. The shares the callback receives as coins arrive add up to the amount.
    void PlayCoinCollectEffect(Vector3 worldStartPos, int32_t totalAmount,
                               Delegate<void(int32_t)> onCoinCollected, int32_t effectCount);
    static Vector3 BezierCurve(Vector3 start, Vector3 control, Vector3 end, float t);
    void SetCoinUpdateSpeed(float speed) { coinUpdateSpeed = speed; }
    void SyncCoinDisplay();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    TUMBLE_REGISTERED(CurrencyWnd);
    Task CoinCollectEffectTask(Vector3 worldStartPos, int32_t totalAmount,
                               Delegate<void(int32_t)> onCoinCollected, int32_t effectCount);
    Task CoinFlyToIcon(Ref<SceneNode> coin, Vector3 start, Vector3 end, Delegate<void()> onComplete);
    Task PlayCoinIconAnimation();
    void SetText(int32_t amount);
    void SetIconScale(Vector3 scale);
};

}  // namespace tumble
