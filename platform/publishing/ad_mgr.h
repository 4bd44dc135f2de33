#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/enum_traits.h"
#include "platform/scene/component.h"

namespace tumble {

// The distribution channel the build is made for.
enum class AdPlatform : int32_t { Default = 0, VivoApk = 1 };
TUMBLE_ENUM(AdPlatform, Default, VivoApk)

// Where a native advertisement is shown.
enum class NativeAdKind : int32_t { Other = 0, Pause = 1, Result = 2 };
TUMBLE_ENUM(NativeAdKind, Other, Pause, Result)

// The advertising SDK of the channel. This stand-in shows nothing and counts what was asked of it.
class AdSdk {
public:
    void ShowBanner() { ++bannersShown_; }
    int32_t bannersShown() const { return bannersShown_; }

private:
    int32_t bannersShown_ = 0;
};

// The advertising layer's manager, as a stand-in with no network and no SDK: a rewarded advertisement
// "plays" for `rewardSeconds` of unscaled time (so it also completes while the game is paused) and then
// completes or fails; native advertisements and banners are only counted.
//
// One instance at a time: the first AdMgr created becomes Instance() and its root node survives scene loads;
// a second one logs a warning and destroys itself. Install() makes one on a node "AdMgr" when none exists.
// An advertisement playing when the manager is disabled or leaves the active hierarchy fails.
class AdMgr : public Component {
public:
    static constexpr const char* PlayerPowerKey = "power";  // preference key of the stamina panel's count

    float rewardSeconds = 1.0f;           // how long a rewarded advertisement plays
    bool rewardSucceedsByDefault = true;  // outcome when no test forced one
    bool treasureAvailable = false;       // what CanShowTreasure answers
    AdPlatform platform = AdPlatform::Default;

    static AdMgr* Instance();  // null while none exists
    static AdMgr& Install();

    // Plays a rewarded advertisement; `success` runs once, on the main thread in the task step of a later
    // frame, if and only if the advertisement completes. A request while one is playing is refused (logged
    // "A rewarded advertisement is already playing") and never calls its action.
    void ShowReward(Delegate<void()> success);
    bool IsShowingReward() const { return showing_; }
    // Decides the outcome of the next rewarded advertisements, in order, instead of the default.
    void ForceNextReward(bool succeeds) { forced_.push_back(succeeds); }

    bool CanShowTreasure() const { return treasureAvailable; }
    void ShowNative(NativeAdKind kind, bool eyeTip);
    AdSdk& CurrentSdk() { return sdk_; }

    // What was asked of the layer, for tests and the run report.
    int32_t rewardsRequested() const { return rewardsRequested_; }
    int32_t rewardsCompleted() const { return rewardsCompleted_; }
    int32_t rewardsFailed() const { return rewardsFailed_; }
    const std::vector<NativeAdKind>& nativesShown() const { return nativesShown_; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    Task PlayReward(Delegate<void()> success);

    AdSdk sdk_;
    std::deque<bool> forced_;
    bool showing_ = false;
    int32_t rewardsRequested_ = 0;
    int32_t rewardsCompleted_ = 0;
    int32_t rewardsFailed_ = 0;
    std::vector<NativeAdKind> nativesShown_;
};

}  // namespace tumble
