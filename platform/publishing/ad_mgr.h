#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/enum_traits.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class AdMgr;
class AdSettings;
class AdWnd;

// The distribution channel the build is made for.
enum class AdPlatform : int32_t { Default = 0, VivoApk = 1 };
TUMBLE_ENUM(AdPlatform, Default, VivoApk)

// Where a native advertisement is shown.
enum class NativeAdKind : int32_t { Other = 0, Pause = 1, Result = 2 };
TUMBLE_ENUM(NativeAdKind, Other, Pause, Result)

// How a simulated advertisement ends: watched to the end, closed by the player before its end, or none to
// show at all.
enum class AdOutcome : int32_t { Complete = 0, ClosedEarly = 1, NoFill = 2 };
TUMBLE_ENUM(AdOutcome, Complete, ClosedEarly, NoFill)

// What kind of advertisement an observer hears of.
enum class AdKind : int32_t { Reward = 0, Native = 1, Banner = 2, Treasure = 3 };
TUMBLE_ENUM(AdKind, Reward, Native, Banner, Treasure)

// The channel's advertising SDK as the game sees it. Banners are counted, not drawn; one that the policy
// withholds is counted apart.
class AdSdk {
public:
    explicit AdSdk(AdMgr& owner) : owner_(owner) {}
    void ShowBanner();
    int32_t bannersShown() const { return bannersShown_; }
    int32_t bannersWithheld() const { return bannersWithheld_; }

private:
    AdMgr& owner_;
    int32_t bannersShown_ = 0;
    int32_t bannersWithheld_ = 0;
};

// The advertising layer's manager, offline. A rewarded advertisement is simulated: the window
// `Publishing/AdWnd` shows for `rewardSeconds` of unscaled time (so it also plays while the game is paused)
// and then completes; its outcome is the next one forced by ForceNextOutcome (the program's options and input
// script), else `defaultOutcome`. ClosedEarly closes it after `closedEarlySeconds`, and so does the player's
// tap on its close button; NoFill shows nothing. Native advertisements and banners are counted, not drawn.
//
// The policy (AdSettings, content/Publishing/AdSettings.json) withholds the advertisements the player did not
// ask for (the treasure chest, native advertisements, banners) at times and in a city it names, read from
// the engine's wall clock; rewarded advertisements always play. Counters and reports go to Analytics.
//
// One instance at a time: the first AdMgr created becomes Instance() and its root node survives scene loads;
// a second one logs a warning and destroys itself. Install() makes one on a node "AdMgr" when none exists.
// An advertisement playing when the manager is disabled or leaves the active hierarchy fails.
class AdMgr : public Component {
public:
    static constexpr const char* PlayerPowerKey = "power";  // preference key of the stamina panel's count
    static constexpr const char* WindowPath = "Publishing/AdWnd";

    AdMgr();
    ~AdMgr() override;

    // Content: the policy. Null: `Publishing/AdSettings` when the content has it, else the defaults. The
    // values below are taken from it when the manager is created; tests may change them afterwards.
    Ref<AdSettings> settings;
    AdPlatform platform = AdPlatform::Default;
    float rewardSeconds = 1.0f;
    float closedEarlySeconds = 0.5f;
    AdOutcome defaultOutcome = AdOutcome::Complete;
    bool treasureAvailable = false;  // the chest is offered at all (the policy may still withhold it)

    // Observer points (class-level, they outlive scenes), for the run report. OnAdShown's detail is the
    // native kind's name for a native advertisement, else ""; OnAdWithheld's is the policy's reason.
    // OnRewardEnded tells every rewarded request's outcome, before a completed one's reward runs; a request
    // refused (one already plays, or the manager is inactive) ends as NoFill.
    static Event<AdKind, std::string_view> OnAdShown;
    static Event<AdKind, std::string_view> OnAdWithheld;
    static Event<AdKind> OnAdClicked;
    static Event<AdOutcome> OnRewardEnded;
    // Counts and reports an advertisement on screen (the treasure window's opening comes through here).
    static void NoteShown(AdKind kind, std::string_view detail = "");

    static AdMgr* Instance();  // null while none exists
    static AdMgr& Install();

    // Plays a rewarded advertisement; `success` runs once, on the main thread in the task step of a later
    // frame, if and only if the advertisement completes. A request while one is playing is refused (logged
    // "A rewarded advertisement is already playing") and never calls its action.
    void ShowReward(Delegate<void()> success);
    bool IsShowingReward() const { return showing_; }
    // Decides the outcome of the next rewarded advertisements, in order, instead of the default. The queue is
    // class-level, so a program may fill it before the start-up scene makes the manager.
    static void ForceNextOutcome(AdOutcome outcome);
    static void ForceNextReward(bool succeeds) {
        ForceNextOutcome(succeeds ? AdOutcome::Complete : AdOutcome::ClosedEarly);
    }
    // The advertisement window's buttons; a window other than the playing one's is ignored.
    void CloseReward(const AdWnd* window);
    void ClickReward(const AdWnd* window);

    bool CanShowTreasure() const;
    void ShowNative(NativeAdKind kind, bool eyeTip);
    AdSdk& CurrentSdk() { return sdk_; }
    // Why the policy withholds the advertisements the player did not ask for now, or "".
    std::string WithheldReason() const;
    const AdSettings& Settings() const;

    // What was asked of the layer, for tests and the run report.
    int32_t rewardsRequested() const { return rewardsRequested_; }
    int32_t rewardsCompleted() const { return rewardsCompleted_; }
    int32_t rewardsFailed() const { return rewardsFailed_; }
    const std::vector<AdOutcome>& outcomes() const { return outcomes_; }  // of every request, in order
    const std::vector<NativeAdKind>& nativesShown() const { return nativesShown_; }
    int32_t nativesWithheld() const { return nativesWithheld_; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    Task PlayReward(Delegate<void()> success, AdOutcome outcome);
    void EndWindow();

    AdSdk sdk_;
    std::unique_ptr<AdSettings> defaults_;  // when no settings asset exists
    bool showing_ = false;
    bool closedByPlayer_ = false;
    Ref<AdWnd> window_;
    int32_t rewardsRequested_ = 0;
    int32_t rewardsCompleted_ = 0;
    int32_t rewardsFailed_ = 0;
    std::vector<AdOutcome> outcomes_;
    std::vector<NativeAdKind> nativesShown_;
    int32_t nativesWithheld_ = 0;
};

}  // namespace tumble
