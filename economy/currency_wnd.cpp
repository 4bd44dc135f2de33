/*
 * Shows the coin total and plays the flight of gained coins into the icon. A collect event starts
 * one task that scatters the coin images and launches them one by one; each flight is a task of
 * its own and ends by reporting its share and pulsing the icon. The flights and the number meet in
 * isUpdatingCoins: the first arrival lets OnFrame move currentDisplayCoin towards the stored
 * total, and a later last arrival stops it. Tasks hold a Ref to the window and test it after each
 * wait, since the window can be destroyed in between.
 */
#include "economy/currency_wnd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_node.h"
#include "platform/text/text_form.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

TUMBLE_REGISTER(CurrencyWnd) {
    t.Base<UIWindowEntity>()
        .Field("coinIcon", &CurrencyWnd::coinIcon)
        .Field("coinText", &CurrencyWnd::coinText)
        .Field("coinEffectTemplate", &CurrencyWnd::coinEffectTemplate)
        .Field("coinFlyDuration", &CurrencyWnd::coinFlyDuration)
        .Field("defaultEffectCount", &CurrencyWnd::defaultEffectCount)
        .Field("effectSpawnInterval", &CurrencyWnd::effectSpawnInterval)
        .Field("iconScaleDuration", &CurrencyWnd::iconScaleDuration)
        .Field("maxIconScale", &CurrencyWnd::maxIconScale)
        .Field("targetCoin", &CurrencyWnd::targetCoin)
        .Method("UpdateCoinDisplay", &CurrencyWnd::UpdateCoinDisplay)
        .Method("UpdateCoinTextImmediate", &CurrencyWnd::UpdateCoinTextImmediate)
        .Method("SetCoinUpdateSpeed", &CurrencyWnd::SetCoinUpdateSpeed)
        .Method("SyncCoinDisplay", &CurrencyWnd::SyncCoinDisplay);
}

namespace {

using EffectHandler = CoinCollectEffectHandler::Handler;

}  // namespace

void CurrencyWnd::OnStart() {
    UIWindowEntity::OnStart();
    Subscribe(CurrencyMgr::OnCoinCollectEffect,
              EffectHandler::Bind<&CurrencyWnd::PlayCoinCollectEffect>(this));
    Subscribe(CurrencyMgr::OnCoinChange, Delegate<void()>::Bind<&CurrencyWnd::UpdateCoinTextImmediate>(this));
    // Both counters start at the stored total, so the number has nothing to catch up on before the
    // first gain.
    currentDisplayCoin = targetDisplayCoin = CurrencyMgr::GetCurrency(CurrencyType::Coin);
    UpdateCoinDisplay();
    // This is the size that pulses start from and return to. It is read once here because a pulse
    // that measured the icon itself could take a half-grown one as its base while another pulse is
    // running.
    if (UIRect* icon = coinIcon.get()) originalIconScale = icon->LocalScale();
}

void CurrencyWnd::OnDestroyed() {
    Unsubscribe(CurrencyMgr::OnCoinCollectEffect,
                EffectHandler::Bind<&CurrencyWnd::PlayCoinCollectEffect>(this));
    Unsubscribe(CurrencyMgr::OnCoinChange,
                Delegate<void()>::Bind<&CurrencyWnd::UpdateCoinTextImmediate>(this));
    UIWindowEntity::OnDestroyed();
}

void CurrencyWnd::SetText(int32_t amount) {
    if (Text* text = coinText.get()) text->text = TextForm(amount);
}

void CurrencyWnd::UpdateCoinDisplay() {
    SetText(currentDisplayCoin);
}

void CurrencyWnd::UpdateCoinTextImmediate() {
    SetText(CurrencyMgr::GetCurrency(CurrencyType::Coin));
}

void CurrencyWnd::SyncCoinDisplay() {
    currentDisplayCoin = targetDisplayCoin = CurrencyMgr::GetCurrency(CurrencyType::Coin);
    UpdateCoinDisplay();
}

void CurrencyWnd::OnFrame() {
    UIWindowEntity::OnFrame();
    if (!isUpdatingCoins) return;
    // The total is read again each frame, so a gain or a purchase during the count moves the goal
    // at once.
    targetDisplayCoin = CurrencyMgr::GetCurrency(CurrencyType::Coin);
    if (targetDisplayCoin == currentDisplayCoin) return;
    const int64_t remaining = static_cast<int64_t>(targetDisplayCoin) - currentDisplayCoin;
    // Rounding up keeps a slow count moving: 50 coins per second over a 0.016 s frame is 0.8,
    // which becomes 1. With a frame time of 0 the step is 0 and the number holds still.
    const int64_t n = math::CeilToInt(coinUpdateSpeed * Time::deltaTime());
    // A step that would reach or pass the goal lands on it exactly, in either direction, so the
    // number cannot swing around it.
    if (n < std::llabs(remaining)) {
        currentDisplayCoin = static_cast<int32_t>(currentDisplayCoin + (remaining > 0 ? n : -n));
    } else {
        currentDisplayCoin = targetDisplayCoin;
    }
    UpdateCoinDisplay();
}

// At t = 0 this is start and at t = 1 it is end. Halfway the weights are 0.25, 0.5 and 0.25, so
// the curve bends towards control without reaching it.
Vector3 CurrencyWnd::BezierCurve(Vector3 start, Vector3 control, Vector3 end, float t) {
    const float u = 1 - t;
    return u * u * start + 2 * u * t * control + t * t * end;
}

void CurrencyWnd::PlayCoinCollectEffect(Vector3 worldStartPos, int32_t totalAmount,
                                        Delegate<void(int32_t)> onCoinCollected, int32_t effectCount) {
    // A hidden window cannot run the effect's tasks, and a loss has no coins to fly: both are skipped like
    // a window without its pieces.
    if (!coinEffectTemplate || !coinIcon || !IsActiveAndEnabled() || totalAmount <= 0) {
        if (onCoinCollected) onCoinCollected(totalAmount);
        return;
    }
    // When the coins were added just before, the change event has already put the new total in the
    // text. This writes currentDisplayCoin back, so that the number can climb once the coins
    // arrive.
    UpdateCoinDisplay();
    if (effectCount <= 0) effectCount = defaultEffectCount;
    // The default is a registered field and may itself be 0 or less. The task divides by the count
    // and takes the last index from it, so at least one coin is needed.
    if (effectCount <= 0) effectCount = 1;
    StartTask(CoinCollectEffectTask(worldStartPos, totalAmount, std::move(onCoinCollected), effectCount));
}

Task CurrencyWnd::CoinCollectEffectTask(Vector3 worldStartPos, int32_t totalAmount,
                                        Delegate<void(int32_t)> onCoinCollected, int32_t effectCount) {
    Ref<CurrencyWnd> self(this);
    const Camera* camera = Camera::Main();
    const Vector3 screenStart = camera ? camera->WorldToScreenPoint(worldStartPos) : worldStartPos;
    // Rounded up so that the coins can cover the amount: 95 over 10 coins is 9.5, so nine carry 10
    // and the last carries 5. With 3 over 10 coins, the first three carry 1 and the others 0.
    const int32_t perCoin =
        math::CeilToInt(static_cast<float>(totalAmount) / static_cast<float>(effectCount));

    std::vector<Ref<SceneNode>> coins;
    std::vector<Vector3> scatter;
    coins.reserve(static_cast<size_t>(effectCount));
    scatter.reserve(static_cast<size_t>(effectCount));
    for (int32_t i = 0; i < effectCount; ++i) {
        SceneNode* source = coinEffectTemplate.get();
        SceneNode* coin = source ? Instantiate(*source, &Node()) : nullptr;
        if (!self) co_return;  // a coin's creation call destroyed the window
        if (coin) coin->SetPosition(screenStart);
        // An empty entry is kept when no coin could be made, so that coins and scatter stay
        // matched by index.
        coins.emplace_back(coin);
        // The radius lies between 80 and 120 around the start, and the angles divide the circle
        // evenly, 36 degrees apart for ten coins. Only the distance is random, so the burst looks
        // loose but leaves no gaps.
        const float r = Random::Range(-20.0f, 20.0f) + 100;
        const float angle = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(effectCount);
        scatter.push_back(screenStart + Vector3(r * std::cos(angle), r * std::sin(angle), 0));
    }

    float elapsed = 0;
    while (elapsed < kScatterSeconds) {
        // Time is added before the position is computed, so the coins move in the first frame
        // already, and a long last frame is clamped to t = 1 and ends on the scatter points.
        elapsed += Time::deltaTime();
        const float t = math::Clamp01(elapsed / kScatterSeconds);
        for (size_t i = 0; i < coins.size(); ++i)
            if (SceneNode* coin = coins[i].get()) coin->SetPosition(math::Lerp(screenStart, scatter[i], t));
        co_await NextFrame{};
        if (!self) co_return;
    }
    for (size_t i = 0; i < coins.size(); ++i)
        if (SceneNode* coin = coins[i].get()) coin->SetPosition(scatter[i]);

    co_await WaitSeconds{kScatterWaitSeconds};
    if (!self) co_return;

    // Shares come out of what is not yet handed out, so that they add up to the amount although the
    // flights overlap (taken from what has arrived, ten coins of 95 would hand out 100).
    int64_t handedOut = 0;
    const size_t last = coins.size() - 1;
    for (size_t i = 0; i < coins.size(); ++i) {
        if (!coins[i]) continue;
        const int32_t share = static_cast<int32_t>(std::min<int64_t>(perCoin, totalAmount - handedOut));
        handedOut += share;
        const bool first = i == 0;
        const bool isLast = i == last;
        // The delegate runs a whole flight later, when this loop has moved on or finished, so it
        // holds its values by copy and the window by Ref.
        Delegate<void()> arrived([self, share, first, isLast, onCoinCollected] {
            if (onCoinCollected) onCoinCollected(share);
            CurrencyWnd* wnd = self.get();
            if (!wnd) return;  // gone, or destroyed by the callback
            wnd->StartTask(wnd->PlayCoinIconAnimation());
            if (first) {
                wnd->isUpdatingCoins = true;
            } else if (isLast) {
                // With the defaults, the first and last arrivals are about half a second apart,
                // time for a few dozen coins at 50 per second. The rest of a larger gain appears
                // in this jump to the total that OnFrame last read.
                wnd->isUpdatingCoins = false;
                wnd->currentDisplayCoin = wnd->targetDisplayCoin;
                wnd->UpdateCoinDisplay();
            }
        });
        // The icon's position is taken at each launch, so later coins follow an icon that has
        // moved while those in flight keep their goal. Without an icon the coin stays at its
        // scatter point until its flight time is over.
        const Vector3 end = coinIcon ? coinIcon->Position() : scatter[i];
        // The flight is started but not awaited. Launches 0.05 s apart with flights of 1 s
        // therefore overlap into a stream.
        StartTask(CoinFlyToIcon(coins[i], scatter[i], end, std::move(arrived)));
        co_await WaitSeconds{effectSpawnInterval};
        if (!self) co_return;
    }
}

Task CurrencyWnd::CoinFlyToIcon(Ref<SceneNode> coin, Vector3 start, Vector3 end,
                                Delegate<void()> onComplete) {
    Ref<CurrencyWnd> self(this);
    const float duration = coinFlyDuration;
    float elapsed = 0;
    const Vector3 scale = coin ? coin->LocalScale() : Vector3(1, 1, 1);
    const float dx = Random::Range(-60.0f, 60.0f);
    const float dy = Random::Range(60.0f, 120.0f);
    // The curve passes its middle at half of this offset, so a coin rises 30 to 60 above the
    // straight line and strays up to 30 sideways.
    const Vector3 control = (start + end) * 0.5f + Vector3(dx, dy, 0);
    // A duration of 0 or less skips the loop, and with it the division by duration, so the coin
    // arrives at once.
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        const float t = math::Clamp01(elapsed / duration);
        if (SceneNode* node = coin.get()) {
            node->SetPosition(BezierCurve(start, control, end, t));
            // The coin shrinks evenly to 0.3 of its own size: at t = 0.5 it is at 0.65.
            node->SetLocalScale(scale + (0.3f * scale - scale) * t);
        }
        co_await NextFrame{};
        if (!self) co_return;
    }
    // Arrival is reported even when the coin node was destroyed on the way, so its share still
    // reaches the callback.
    if (onComplete) onComplete();
    if (SceneNode* node = coin.get()) Destroy(node);
}

void CurrencyWnd::SetIconScale(Vector3 scale) {
    if (UIRect* icon = coinIcon.get()) icon->SetLocalScale(scale);
}

// Coins can arrive faster than a pulse ends, so several may run together. Each writes sizes worked
// out from originalIconScale rather than from the current size, so they overwrite one another
// without adding up, and the last to finish leaves the icon at its normal size.
Task CurrencyWnd::PlayCoinIconAnimation() {
    if (!coinIcon) co_return;
    Ref<CurrencyWnd> self(this);
    const float half = iconScaleDuration * 0.5f;
    const Vector3 peak = originalIconScale * maxIconScale;
    float elapsed = 0;
    while (elapsed < half) {
        elapsed += Time::deltaTime();
        SetIconScale(math::Lerp(originalIconScale, peak, half > 0 ? elapsed / half : 1.0f));
        co_await NextFrame{};
        if (!self) co_return;
    }
    elapsed = 0;
    while (elapsed < half) {
        elapsed += Time::deltaTime();
        SetIconScale(math::Lerp(peak, originalIconScale, half > 0 ? elapsed / half : 1.0f));
        co_await NextFrame{};
        if (!self) co_return;
    }
    SetIconScale(originalIconScale);
}

}  // namespace tumble
