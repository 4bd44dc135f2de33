/*
 * Runs the advertising layer as one surviving component that simulates rewarded advertisements and
 * gates the unrequested ones. Banner and native requests first ask the policy, which either lets
 * them be counted and announced or has them reported as withheld. A reward request skips that
 * policy: ShowReward settles the outcome up front, opens the window and starts PlayReward, which
 * counts real time and then closes, reports and pays out. The flag showing_ and the reference
 * window_ tie these steps to the window's close and click calls and to OnDisable. OnCreate has to
 * run before the rest, since it registers the instance and secures the settings.
 */
#include "platform/publishing/ad_mgr.h"

#include <deque>

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/publishing/ad_settings.h"
#include "platform/publishing/ad_wnd.h"
#include "platform/publishing/analytics.h"
#include "platform/publishing/detail/window_copy.h"
#include "platform/scene/scene_node.h"
#include "platform/tasks/task.h"

namespace tumble {

TUMBLE_REGISTER(AdMgr) {
    t.Base<Component>().Field("settings", &AdMgr::settings);
}

namespace {
Ref<AdMgr>& TheInstance() {
    static Ref<AdMgr> instance;
    return instance;
}

// First in, first out. A request refused because one is playing or the component is inactive takes
// nothing from it.
std::deque<AdOutcome>& Forced() {
    static std::deque<AdOutcome> forced;
    return forced;
}

TUMBLE_STATIC_RESET {
    TheInstance() = Ref<AdMgr>();
    Forced().clear();
    AdMgr::OnAdShown.Clear();
    AdMgr::OnAdWithheld.Clear();
    AdMgr::OnAdClicked.Clear();
    AdMgr::OnRewardEnded.Clear();
}

// The names the reports use.
const char* ReportName(AdKind kind) {
    switch (kind) {
        case AdKind::Reward:
            return "reward";
        case AdKind::Native:
            return "native";
        case AdKind::Banner:
            return "banner";
        case AdKind::Treasure:
            return "treasure";
    }
    return "unknown";
}

// True when the policy lets an advertisement the player did not ask for show; else it is reported withheld.
bool PolicyAllows(const AdMgr& ads, AdKind kind) {
    const std::string why = ads.WithheldReason();
    if (why.empty()) return true;
    AdMgr::OnAdWithheld.Invoke(kind, why);
    return false;
}
}  // namespace

Event<AdKind, std::string_view> AdMgr::OnAdShown;
Event<AdKind, std::string_view> AdMgr::OnAdWithheld;
Event<AdKind> AdMgr::OnAdClicked;
Event<AdOutcome> AdMgr::OnRewardEnded;

void AdMgr::ForceNextOutcome(AdOutcome outcome) {
    Forced().push_back(outcome);
}

void AdMgr::NoteShown(AdKind kind, std::string_view detail) {
    Analytics::AdShown(ReportName(kind));
    OnAdShown.Invoke(kind, detail);
}

void AdSdk::ShowBanner() {
    if (!PolicyAllows(owner_, AdKind::Banner)) {
        ++bannersWithheld_;
        return;
    }
    ++bannersShown_;
    AdMgr::NoteShown(AdKind::Banner);
}

AdMgr::AdMgr() : sdk_(*this) {}
AdMgr::~AdMgr() = default;

AdMgr* AdMgr::Instance() {
    return TheInstance().get();
}

AdMgr& AdMgr::Install() {
    if (AdMgr* existing = Instance()) return *existing;
    SceneNode* node = SceneNode::Create("AdMgr");
    return *node->AddComponent<AdMgr>();  // it moves itself to the survivors
}

// Without a settings asset this relies on defaults_, which only OnCreate builds, so neither may be
// missing when it is called.
const AdSettings& AdMgr::Settings() const {
    if (AdSettings* s = settings.get()) return *s;
    return *defaults_;
}

void AdMgr::OnCreate() {
    // The duplicate leaves before it registers or loads settings, so the first instance keeps its
    // place.
    if (AdMgr* other = Instance(); other && other != this) {
        Log::Warning(
            fmt::format("A second AdMgr ({}) was destroyed; {} stays", ToString(), other->ToString()), this);
        Destroy(this);
        return;
    }
    TheInstance() = Ref<AdMgr>(this);
    DontDestroyOnLoad(&Node());
    if (!settings && Engine::Current().Resources().Exists(AdSettings::DefaultPath))
        settings =
            Ref<AdSettings>(Resources::Load<AdSettings>(AdSettings::DefaultPath));  // a bad file is logged
    // Reached when no file exists and also when loading one gave nothing.
    if (!settings) {
        defaults_ = std::make_unique<AdSettings>();
        defaults_->Check();
    }
    // These are copies: changing the asset later does not alter them, while WithheldReason reads
    // the asset on each call.
    const AdSettings& s = Settings();
    platform = s.platform;
    rewardSeconds = s.rewardSeconds;
    closedEarlySeconds = s.closedEarlySeconds;
    defaultOutcome = s.defaultOutcome;
    treasureAvailable = s.treasureEnabled;
}

void AdMgr::OnFrame() {
    Analytics::AddPlayTime(Time::unscaledDeltaTime());
}

void AdMgr::OnDisable() {
    // Leaving the active hierarchy ends the playing task; a disabled component would keep it, so it is
    // stopped here too: that advertisement counts as failed and must never complete later.
    if (!showing_) return;
    // Stopping the task skips the end of PlayReward, so the closing, the failure count and the
    // event are done here instead.
    showing_ = false;
    StopAllTasks();
    EndWindow();
    ++rewardsFailed_;
    OnRewardEnded.Invoke(AdOutcome::ClosedEarly);
}

void AdMgr::OnDestroyed() {
    // A destroyed duplicate also comes through here and must not unregister the survivor.
    if (TheInstance().get() != this) return;
    TheInstance() = Ref<AdMgr>();
    Analytics::FlushPlayTime();
}

// An empty string means allowed, which is also the answer when there is no engine to give the
// time.
std::string AdMgr::WithheldReason() const {
    const Engine* engine = Engine::TryCurrent();
    if (!engine) return "";
    return Settings().WithheldReason(engine->WallClock().Now()).value_or("");
}

// Asks the policy directly rather than through PolicyAllows, so polling it raises no OnAdWithheld.
bool AdMgr::CanShowTreasure() const {
    return treasureAvailable && WithheldReason().empty();
}

void AdMgr::ShowReward(Delegate<void()> success) {
    ++rewardsRequested_;
    if (showing_) {
        Log::Warning("A rewarded advertisement is already playing", this);
        OnRewardEnded.Invoke(AdOutcome::NoFill);
        return;
    }
    if (!IsActiveAndEnabled()) {
        // Careful: a task cannot run on an inactive component; the request fails instead of hanging.
        Log::Warning("The advertising layer is inactive: the rewarded advertisement failed", this);
        ++rewardsFailed_;
        OnRewardEnded.Invoke(AdOutcome::NoFill);
        return;
    }
    AdOutcome outcome = defaultOutcome;
    if (std::deque<AdOutcome>& forced = Forced(); !forced.empty()) {
        outcome = forced.front();
        forced.pop_front();
    }
    // Records the outcome chosen, not how it ended: a Complete that the player closes early stays
    // Complete here.
    outcomes_.push_back(outcome);
    if (outcome == AdOutcome::NoFill) {
        ++rewardsFailed_;
        Log::Info("No rewarded advertisement to show: no reward");
        Analytics::Report("ad_no_fill", Json{{"kind", "reward"}});
        OnRewardEnded.Invoke(AdOutcome::NoFill);
        return;
    }
    // Set before OnAdShown is raised, so a handler that asks for another reward is refused. A
    // leftover closedByPlayer_ would end the new playback at once.
    showing_ = true;
    closedByPlayer_ = false;
    window_ = Ref<AdWnd>(detail::OpenWindow<AdWnd>(WindowPath));
    NoteShown(AdKind::Reward);
    StartTask(PlayReward(std::move(success), outcome));
}

Task AdMgr::PlayReward(Delegate<void()> success, AdOutcome outcome) {
    // The countdown starts from rewardSeconds either way: with 30 and 5, an early close shows 30
    // running down to about 25, then ends.
    const float length = outcome == AdOutcome::Complete ? rewardSeconds : closedEarlySeconds;
    float played = 0;
    if (AdWnd* wnd = window_.get()) wnd->ShowSecondsLeft(rewardSeconds);
    while (played < length && !closedByPlayer_) {
        co_await NextFrame{};
        played += Time::unscaledDeltaTime();
        if (AdWnd* wnd = window_.get()) wnd->ShowSecondsLeft(rewardSeconds - played);
    }
    // Cleared before the events and the reward below, so either may request the next
    // advertisement.
    showing_ = false;
    EndWindow();
    // A close during the final frame still wins over a full playing time.
    if (outcome != AdOutcome::Complete || closedByPlayer_) {
        ++rewardsFailed_;
        Log::Info("Rewarded advertisement not completed: no reward");
        Analytics::Report("ad_closed_early", Json{{"kind", "reward"}, {"seconds", played}});
        OnRewardEnded.Invoke(AdOutcome::ClosedEarly);
        co_return;
    }
    ++rewardsCompleted_;
    Log::Info("Rewarded advertisement completed");
    Analytics::VideoWatched();
    Delegate<void()> reward = std::move(success);
    OnRewardEnded.Invoke(AdOutcome::Complete);
    if (reward) reward();
}

void AdMgr::EndWindow() {
    detail::CloseWindowCopy(window_.get());
    window_ = Ref<AdWnd>();
}

// Only raises a flag; PlayReward sees it after its next frame and does the ending. The comparison
// ignores a window left from an earlier advertisement.
void AdMgr::CloseReward(const AdWnd* window) {
    if (showing_ && window && window == window_.get()) closedByPlayer_ = true;
}

void AdMgr::ClickReward(const AdWnd* window) {
    if (!showing_ || !window || window != window_.get()) return;
    Analytics::AdClicked(ReportName(AdKind::Reward));
    OnAdClicked.Invoke(AdKind::Reward);
}

void AdMgr::ShowNative(NativeAdKind kind, bool /*eyeTip*/) {
    if (!PolicyAllows(*this, AdKind::Native)) {
        ++nativesWithheld_;
        return;
    }
    nativesShown_.push_back(kind);
    NoteShown(AdKind::Native, EnumName(kind));
}

}  // namespace tumble
