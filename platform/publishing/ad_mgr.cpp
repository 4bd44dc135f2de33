#include "platform/publishing/ad_mgr.h"

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"
#include "platform/tasks/task.h"

namespace tumble {

TUMBLE_REGISTER(AdMgr) {
    t.Base<Component>()
        .Field("rewardSeconds", &AdMgr::rewardSeconds)
        .Field("rewardSucceedsByDefault", &AdMgr::rewardSucceedsByDefault)
        .Field("treasureAvailable", &AdMgr::treasureAvailable)
        .Field("platform", &AdMgr::platform);
}

namespace {
Ref<AdMgr>& TheInstance() {
    static Ref<AdMgr> instance;
    return instance;
}

TUMBLE_STATIC_RESET {
    TheInstance() = Ref<AdMgr>();
}
}  // namespace

AdMgr* AdMgr::Instance() {
    return TheInstance().get();
}

AdMgr& AdMgr::Install() {
    if (AdMgr* existing = Instance()) return *existing;
    SceneNode* node = SceneNode::Create("AdMgr");
    return *node->AddComponent<AdMgr>();  // it moves itself to the survivors
}

void AdMgr::OnCreate() {
    if (AdMgr* other = Instance(); other && other != this) {
        Log::Warning(
            fmt::format("A second AdMgr ({}) was destroyed; {} stays", ToString(), other->ToString()), this);
        Destroy(this);
        return;
    }
    TheInstance() = Ref<AdMgr>(this);
    DontDestroyOnLoad(&Node());
}

void AdMgr::OnDisable() {
    // Leaving the active hierarchy ends the playing task; a disabled component would keep it, so it is
    // stopped here too: that advertisement counts as failed and must never complete later.
    if (!showing_) return;
    showing_ = false;
    StopAllTasks();
    ++rewardsFailed_;
}

void AdMgr::OnDestroyed() {
    if (TheInstance().get() == this) TheInstance() = Ref<AdMgr>();
}

void AdMgr::ShowReward(Delegate<void()> success) {
    ++rewardsRequested_;
    if (showing_) {
        Log::Warning("A rewarded advertisement is already playing", this);
        return;
    }
    if (!IsActiveAndEnabled()) {
        // Careful: a task cannot run on an inactive component; the request fails instead of hanging.
        Log::Warning("The advertising layer is inactive: the rewarded advertisement failed", this);
        ++rewardsFailed_;
        return;
    }
    showing_ = true;
    StartTask(PlayReward(std::move(success)));
}

Task AdMgr::PlayReward(Delegate<void()> success) {
    co_await WaitRealSeconds{rewardSeconds};
    showing_ = false;
    bool succeeds = rewardSucceedsByDefault;
    if (!forced_.empty()) {
        succeeds = forced_.front();
        forced_.pop_front();
    }
    if (!succeeds) {
        ++rewardsFailed_;
        Log::Info("Rewarded advertisement not completed: no reward");
        co_return;
    }
    ++rewardsCompleted_;
    Log::Info("Rewarded advertisement completed");
    if (success) success();
}

void AdMgr::ShowNative(NativeAdKind kind, bool /*eyeTip*/) {
    nativesShown_.push_back(kind);
}

}  // namespace tumble
