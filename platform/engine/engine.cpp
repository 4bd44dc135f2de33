/*
 * Runs the game frame by frame and owns what a run needs: scenes, resources, modules, tasks and
 * queues of postponed work. Frame drives the rest in a fixed order; the hooks and modules it calls
 * may create, destroy, schedule or load, and much of that waits in queues emptied at set points of
 * the frame. Components join a live list in GoLive and leave holes in it in LeaveLive, so hook
 * passes can walk it by index while it changes; CompactLive closes the holes at the frame's end.
 * Queued objects are held by Ref and tested before use, since they may be gone by then.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/load_context.h"
#include "platform/content/resources.h"
#include "platform/engine/lifecycle.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace tumble {

Engine* Engine::current_ = nullptr;

// One queued LoadSceneAsync request. Only the front of loads_ is worked on, so path and json stay
// empty until the request's turn comes.
struct Engine::PendingLoad {
    std::shared_ptr<AsyncOperation> operation;
    int32_t buildIndex = -1;
    std::string path;
    // 0: the scene's JSON is still to be read; 1: json is filled and the nodes can be built and
    // swapped in.
    int stage = 0;
    Json json;
};

namespace {

// The part after the last slash: "levels/intro" gives "intro", and a path without a slash is
// returned whole.
std::string SceneNameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// The generator is seeded from settings_, not from the parameter, which has been moved from by
// then. This relies on settings_ being declared before random_ in the class.
Engine::Engine(EngineSettings settings) : settings_(std::move(settings)), random_(settings_.randomSeed) {
    if (current_) throw std::logic_error("Only one Engine can run at a time");
    time_.fixedDeltaTime = settings_.fixedDeltaTime;
    time_.maximumDeltaTime = settings_.maximumDeltaTime;
    if (!settings_.contentRoot.empty()) {
        std::filesystem::path projectFile = settings_.contentRoot / "project.json";
        // Without a project file, project_ keeps its default-constructed state.
        if (std::filesystem::exists(projectFile)) project_ = ProjectSettings::Load(projectFile);
    }
    dueCalls_.reserve(32);  // the first due call of a run allocates nothing either
    resources_ = std::make_unique<ResourceCache>(settings_.contentRoot);
    active_ = std::make_unique<Scene>("Untitled", "", -1);
    survivors_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
    // The store opens on first use, at the program's file or the user's default one.
    Prefs::Configure(settings_.prefsFile.empty() ? Prefs::DefaultFile() : settings_.prefsFile);
    // Set last: if anything above throws, the destructor does not run, and an earlier assignment
    // would leave current_ pointing at a dead engine.
    current_ = this;
}

Engine::~Engine() {
    // From here on Module<M>() no longer fills moduleSlots_, and FindModule<M>() searches modules_
    // when a slot is empty, so a module first made by a teardown hook can still be found.
    shuttingDown_ = true;
    // Scenes go first, with their hooks, while everything they may touch still exists.
    DestroyScene(*active_);
    // The survivors go second, which also catches a root that a hook of the first scene moved here
    // through DontDestroyOnLoad.
    DestroyScene(*survivors_);
    tasks_.StopAll();
    delayedCalls_.clear();
    timedDestroys_.clear();
    destroyQueue_.clear();
    loads_.clear();
    // The slots are raw pointers into modules_, so they are dropped before the modules themselves.
    // The modules then go last made first, while the resource cache still exists.
    moduleSlots_.clear();
    while (!modules_.empty())
        modules_.pop_back();
    resources_.reset();
    Prefs::Close();
    // Cleared last, because hooks and module destructors run above may still reach the engine
    // through Current().
    current_ = nullptr;
}

void Engine::ThrowNoEngine() {
    throw std::logic_error("No Engine is running");
}

Engine* Engine::TryCurrent() {
    return current_;
}

// With no save folder set, a preference file "data/prefs.json" gives "data/saves"; a bare file
// name has an empty parent and gives the relative path "saves".
std::filesystem::path Engine::SaveRoot() const {
    if (!settings_.saveRoot.empty()) return settings_.saveRoot;
    const std::filesystem::path prefs =
        settings_.prefsFile.empty() ? Prefs::DefaultFile() : settings_.prefsFile;
    return prefs.parent_path() / "saves";
}

const Clock& Engine::WallClock() const {
    return clock_ ? *clock_ : systemClock_;
}
void Engine::SetWallClock(const Clock* clock) {
    clock_ = clock;
}

// A failure reported through EndRun is thrown out of Frame, so the remaining frames are then not
// run. A count of zero or less does nothing.
void Engine::RunFrames(int32_t count, float dt) {
    for (int32_t i = 0; i < count; ++i)
        Frame(dt);
}

// Worked out once, when a component goes live, so that a pass can reject an entry by testing one
// bit. A component overriding only the frame and after-frame hooks gets 2 | 4 = 6.
uint8_t Engine::HookMaskOf(Component& component) {
    using detail::FrameHook;
    using detail::Lifecycle;
    return static_cast<uint8_t>(
        (Lifecycle::Overrides(component, FrameHook::PhysicsStep) ? kPhysicsHook : 0) |
        (Lifecycle::Overrides(component, FrameHook::Frame) ? kFrameHook : 0) |
        (Lifecycle::Overrides(component, FrameHook::AfterFrame) ? kAfterFrameHook : 0));
}

// The component must be live. A negative index turns into a huge size_t in the cast, which is why
// the sign is tested on the original value.
Engine::LiveEntry& Engine::LiveEntryOf(const Component& component) {
    const auto index = static_cast<size_t>(component.liveIndex_);
    TUMBLE_ASSERT(component.liveIndex_ >= 0 && index < live_.size() && live_[index].component == &component,
                  "a live component's index does not name its entry in the live list");
    return live_[index];
}

// Appends to the list, so hooks run in the order components went live. A component that was
// disabled and comes back keeps its started state but takes a new place at the end.
void Engine::GoLive(Component& component) {
    TUMBLE_ASSERT(component.liveIndex_ < 0, "a component went live twice");
    component.liveIndex_ = static_cast<int32_t>(live_.size());
    live_.push_back({&component, HookMaskOf(component), component.started_});
}

// The entry is emptied, not erased: erasing would shift later entries under a running pass and
// make the liveIndex_ of their components wrong. CompactLive removes it at the end of the frame.
void Engine::LeaveLive(Component& component) {
    LiveEntryOf(component).component = nullptr;
    component.liveIndex_ = -1;
    ++liveHoles_;
}

template <auto Hook>
void Engine::RunPass(uint8_t hook, const char* name) {
    // Components that go live during the pass are appended and have not started: they wait a frame.
    size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        const LiveEntry& entry = live_[i];
        if (!(entry.hooks & hook) || !entry.started || !entry.component) continue;
        // The pointer is copied out before the call because the hook may make a component go live,
        // which can reallocate live_ and leave entry dangling.
        Component* c = entry.component;
        detail::Lifecycle::Call(*c, name, [c] { (c->*Hook)(); });
    }
}

void Engine::RunStartPass() {
    // OnStart may enable or create components that queue their own start. Those land in the
    // emptied pendingStart_ and are handled by another turn of this loop, within the same pass.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the checks, so that a component skipped here because it is disabled
            // can be queued again.
            c->pendingStart_ = false;
            if (c->started_ || !c->live_) continue;  // disabled before its start: it starts when live again
            // Both flags are set before the call. OnStart may disable its own component, after
            // which LiveEntryOf could no longer find the entry.
            c->started_ = true;
            LiveEntryOf(*c).started = true;
            detail::Lifecycle::Call(*c, "OnStart", [c] { c->OnStart(); });
        }
    }
}

void Engine::Frame(float dt) {
    time_.inFrame = true;
    // A negative dt counts as zero, so time does not run backwards.
    double raw = std::max(0.0f, dt);
    time_.unscaledDeltaTime = raw;
    time_.unscaledTime += raw;
    // The cap applies to scaled time only. With the default maximum and a time scale of 1, a frame
    // of 1 s moves time by 1/3 s but unscaledTime by the full second; at 0.02 s per step that owes
    // 16 fixed steps, and about 0.013 s stays in the accumulator.
    time_.deltaTime = std::min(raw, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.fixedStepsThisFrame = 0;

    // 1. Starts, then input and pointer events: a component live since the last start pass is set up
    // before anything of its first live frame reaches it.
    RunStartPass();
    ForEachModule([](EngineModule& m) { m.ReadInput(); });
    ForEachModule([](EngineModule& m) { m.DispatchPointerEvents(); });

    // 2. Fixed steps owed by scaled time.
    time_.fixedAccumulator += time_.deltaTime;
    // Read once, so a hook that changes fixedDeltaTime affects the steps from the next frame on. A
    // step of zero or less skips the loop, which could otherwise not end.
    const double step = time_.fixedDeltaTime;
    // A tiny tolerance keeps 0.1 s of 0.02 s steps at five steps despite rounding.
    while (step > 0 && time_.fixedAccumulator + 1e-9 >= step) {
        // The tolerance can leave the accumulator very slightly below zero; the shortfall is
        // carried into the next frame, so no time is gained.
        time_.fixedAccumulator -= step;
        time_.inFixedStep = true;
        RunPass<&Component::OnPhysicsStep>(kPhysicsHook, "OnPhysicsStep");
        ForEachModule([&](EngineModule& m) { m.StepPhysics(static_cast<float>(step)); });
        time_.inFixedStep = false;
        ++time_.fixedStepsThisFrame;
    }

    // 3. Starts, then the frame hooks.
    RunStartPass();
    // The start pass just before this lets components created by input, pointer events or physics
    // get OnStart and then OnFrame in this same frame.
    RunPass<&Component::OnFrame>(kFrameHook, "OnFrame");

    // 4. Delayed calls, timed destroys and tasks.
    RunDelayedCalls();
    tasks_.ResumeDue(time_);

    // 5. Animation.
    ForEachModule([&](EngineModule& m) { m.Animate(static_cast<float>(time_.deltaTime)); });

    // 6. After-frame hooks.
    RunPass<&Component::OnAfterFrame>(kAfterFrameHook, "OnAfterFrame");

    // 7. End of frame.
    ForEachModule([](EngineModule& m) { m.EndFrame(); });
    // Deferred destroys run before the scene load, so queued objects go before a swap tears down
    // the old scene. Compaction follows both because both can leave holes, and no pass is walking
    // live_ any more.
    RunDeferredDestroys();
    AdvanceSceneLoad();
    CompactLive();
    time_.inFrame = false;
    ++time_.frameCount;
    // The exchange empties endRun_ before throwing, so a caller that catches the failure and runs
    // another frame does not get it again. The frame's counters are already up to date.
    if (endRun_) std::rethrow_exception(std::exchange(endRun_, nullptr));
}

void Engine::EndRun(std::exception_ptr failure) {
    if (!endRun_) endRun_ = std::move(failure);
}

void Engine::RunDelayedCalls() {
    // Walks by index and does not advance after an erase, since the next entry has moved into
    // place i.
    for (size_t i = 0; i < timedDestroys_.size();) {
        if (!timedDestroys_[i].object) {
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (time_.time >= timedDestroys_[i].due) {
            Object* object = timedDestroys_[i].object.get();
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            // Called without a delay, Destroy only queues the object; it goes in
            // RunDeferredDestroys at the end of this frame.
            Destroy(object);
        } else {
            ++i;
        }
    }
    // A call may schedule or cancel calls: take the due ones first, then check each is still pending.
    std::vector<DueCall> due = std::move(dueCalls_);
    // The local vector takes over the buffer of dueCalls_ and hands it back at the end, keeping
    // its capacity between frames.
    due.clear();
    for (const DelayedCall& call : delayedCalls_)
        if (call.owner && time_.time >= call.due) due.push_back({call.owner, call.method, call.due});
    for (const DueCall& d : due) {
        // Looked up afresh for each call, since earlier calls may have moved, removed or added
        // entries. A cancelled call is not found and is skipped. Of two identical one-shot calls,
        // the first lookup erases one entry and the second finds the other.
        auto it = std::find_if(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& c) {
            return c.owner == d.owner && c.method == d.method && c.due == d.dueTime;
        });
        if (it == delayedCalls_.end()) continue;
        // Owner and method are copied and the entry is updated or erased before the call, because
        // the method may change delayedCalls_ and invalidate the iterator. It also means that a
        // repeating method can cancel itself from inside its own call.
        Component* owner = it->owner.get();
        const MethodInfo* method = it->method;
        if (it->repeat >= 0) {
            // Counted from now, not from the missed due time: a call due at 1.00 with a repeat of
            // 0.5 that runs at 1.03 is next due at 1.53. A long frame therefore gives one call,
            // not several to catch up.
            it->due = time_.time + it->repeat;
        } else {
            delayedCalls_.erase(it);
        }
        if (owner)
            detail::Lifecycle::Call(*owner, method->name.c_str(), [&] { method->call(*owner, nullptr); });
    }
    delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                       [](const DelayedCall& c) { return !c.owner; }),
                        delayedCalls_.end());
    due.clear();
    dueCalls_ = std::move(due);
}

// Due times are in scaled time, so a time scale of zero holds back waiting calls. A negative delay
// counts as zero. A call added while RunDelayedCalls is running its due list waits for the next
// frame, even with no delay. The address of method is kept, so it must outlive the entry.
void Engine::Invoke(Component& owner, const MethodInfo& method, float delay, float repeat) {
    delayedCalls_.push_back({Ref<Component>(&owner), &method, time_.time + std::max(0.0f, delay),
                             repeat < 0 ? -1.0 : static_cast<double>(repeat)});
}

void Engine::CancelInvoke(const Component& owner, std::string_view method) {
    delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                       [&](const DelayedCall& c) {
                                           return c.owner.get() == &owner &&
                                                  (method.empty() || c.method->name == method);
                                       }),
                        delayedCalls_.end());
}

bool Engine::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& c) {
        return c.owner.get() == &owner && (method.empty() || c.method->name == method);
    });
}

// A delayed destroy leaves the object unmarked until it falls due, so an earlier Destroy still
// takes effect. The destroyQueued_ flag keeps a node or component from being queued twice; other
// objects are queued on every call.
void Engine::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0) {
        timedDestroys_.push_back({Ref<Object>(object), time_.time + delaySeconds});
        return;
    }
    if (auto* node = dynamic_cast<SceneNode*>(object)) {
        if (node->destroyQueued_ || node->destroying_) return;
        node->destroyQueued_ = true;
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->destroyQueued_ || component->destroying_) return;
        component->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(object);
}

// Nodes and components go through Lifecycle; any other object is handed to the resource cache to
// unload. Templates are refused here and not in Destroy, so for a deferred destroy the error
// appears at the end of the frame.
void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* node = dynamic_cast<SceneNode*>(object)) {
        if (node->IsTemplate()) {
            Log::Error(fmt::format("Templates cannot be destroyed ({})", node->Name()), node);
            return;
        }
        detail::Lifecycle::DestroyNow(*node);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->Node().IsTemplate()) {
            Log::Error(fmt::format("Templates cannot be changed ({})", component->ToString()), component);
            return;
        }
        detail::Lifecycle::DestroyNow(*component);
    } else {
        resources_->Unload(object);
    }
}

void Engine::RunDeferredDestroys() {
    // Hooks run by a destroy may queue more objects, which are handled in a further batch in the
    // same frame. An object already gone by its turn, for example through an earlier entry, has a
    // null ref and is skipped.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (const Ref<Object>& ref : batch)
            if (Object* object = ref.get()) DestroyImmediate(object);
    }
}

void Engine::DontDestroyOnLoad(Object* object) {
    SceneNode* node = nullptr;
    if (auto* component = dynamic_cast<Component*>(object)) {
        node = &component->Node();
    } else {
        node = dynamic_cast<SceneNode*>(object);
    }
    if (!node || node->IsTemplate() || node->destroying_) return;
    // The whole tree moves: calling this on a child or a component takes its root and everything
    // below along.
    SceneNode* root = node->Root();
    if (root->scene_ == survivors_.get()) return;
    std::unique_ptr<SceneNode> owned = root->DetachFromOwner();
    if (!owned) return;
    root->SetSceneRecursive(survivors_.get());
    survivors_->roots_.push_back(std::move(owned));
}

SceneNode* Engine::Instantiate(const SceneNode& original, SceneNode* parent) {
    // Refresh runs the copy's creation calls, which may destroy it; the Ref then reads null, where
    // a raw pointer would dangle.
    const Ref<SceneNode> copy(PlaceCopy(Cloner::Clone(original), parent));
    detail::Lifecycle::Refresh(*copy);
    return copy.get();
}

SceneNode* Engine::Instantiate(const SceneNode& original, Vector3 position, Quaternion rotation,
                               SceneNode* parent) {
    const Ref<SceneNode> copy(PlaceCopy(Cloner::Clone(original), parent));
    // Set after the copy has its parent and before Refresh, so creation calls already see the
    // final position and rotation.
    copy->SetPositionAndRotation(position, rotation);
    detail::Lifecycle::Refresh(*copy);
    return copy.get();
}

SceneNode* Engine::PlaceCopy(std::unique_ptr<SceneNode> copy, SceneNode* parent) {
    SceneNode* raw = copy.get();
    if (parent) {
        parent->AttachChild(std::move(copy));
    } else {
        raw->SetSceneRecursive(active_.get());
        active_->roots_.push_back(std::move(copy));
    }
    return raw;
}

// Visits depth first, a parent before its children, through the active scene and then the
// survivors; visit returns false to stop the whole walk. Unless inactive nodes are included, one
// prunes its entire subtree. The lambda receives itself as self because it cannot name itself to
// recurse.
void Engine::ForEachNode(bool includeInactive, const std::function<bool(SceneNode&)>& visit) {
    bool goOn = true;
    auto walk = [&](auto& self, SceneNode& node) -> void {
        if (!goOn || (!includeInactive && !node.activeInHierarchy_)) return;
        if (!visit(node)) {
            goOn = false;
            return;
        }
        for (size_t i = 0; i < node.children_.size() && goOn; ++i)
            self(self, *node.children_[i]);
    };
    for (Scene* scene : {active_.get(), survivors_.get()})
        for (size_t i = 0; i < scene->roots_.size() && goOn; ++i)
            walk(walk, *scene->roots_[i]);
}

SceneNode* Engine::FindWithTag(std::string_view tag) {
    SceneNode* found = nullptr;
    ForEachNode(false, [&](SceneNode& node) {
        if (node.CompareTag(tag)) found = &node;
        return found == nullptr;
    });
    return found;
}

std::vector<Scene*> Engine::LoadedScenes() {
    return {active_.get(), survivors_.get()};
}

void Engine::DestroyScene(Scene& scene) {
    // Hooks may add roots while the scene goes; they go too.
    while (!scene.roots_.empty()) {
        // A snapshot of refs, since destroying a root changes scene.roots_ and a hook may destroy
        // other roots. The outer loop relies on DestroyNow taking each root out of the list.
        std::vector<Ref<SceneNode>> roots;
        for (const auto& r : scene.roots_)
            roots.emplace_back(r.get());
        for (const Ref<SceneNode>& r : roots)
            if (SceneNode* node = r.get()) detail::Lifecycle::DestroyNow(*node);
    }
}

void Engine::SwapInScene(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<SceneNode>> roots) {
    DestroyScene(*active_);
    active_ = std::move(scene);
    std::vector<SceneNode*> added;
    for (auto& root : roots) {
        root->SetSceneRecursive(active_.get());
        added.push_back(root.get());
        active_->roots_.push_back(std::move(root));
    }
    // Tells whether a creation call loaded another scene at once. If this swap is number 1 and a
    // hook in Refresh loads a second scene, the counter is 2 on return: the inner swap has raised
    // sceneEntered and this one stays silent.
    const uint64_t swap = ++scenesSwapped_;
    // Copies: a listener may load another scene at once.
    const std::string name = active_->Name();
    const int32_t buildIndex = active_->BuildIndex();
    // Every node of the scene is in place before the first creation call.
    detail::Lifecycle::Refresh(added);
    if (swap == scenesSwapped_) sceneEntered.Invoke(name, buildIndex);
}

void Engine::LoadScene(int32_t buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= project_.scenes.size())
        throw ContentError("project.json", "/scenes",
                           fmt::format("no scene has the build index {}", buildIndex));
    LoadScene(project_.scenes[static_cast<size_t>(buildIndex)]);
}

void Engine::LoadScene(std::string_view path) {
    // The file is read and its nodes are built before SwapInScene touches the active scene, so a
    // ContentError from either step leaves the current scene in place.
    Json json = resources_->ReadJson(path);
    LoadContext context(std::string(path) + ".json", resources_.get());
    std::vector<std::unique_ptr<SceneNode>> roots = ContentLoader::ReadScene(json, context);
    SwapInScene(std::make_unique<Scene>(SceneNameOf(path), std::string(path), project_.BuildIndexOf(path)),
                std::move(roots));
}

// Only queues the request; a bad build index is reported through the operation when its turn
// comes, not here.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int32_t buildIndex) {
    auto load = std::make_unique<PendingLoad>();
    load->operation = std::make_shared<AsyncOperation>();
    load->buildIndex = buildIndex;
    auto operation = load->operation;
    loads_.push_back(std::move(load));
    return operation;
}

// Advances the front load by one stage per frame. Two loads queued during one frame, with none
// waiting before them, swap in at the end of the second and fourth frames, counting that one as
// the first.
void Engine::AdvanceSceneLoad() {
    if (loads_.empty()) return;
    PendingLoad& load = *loads_.front();
    // Erasing the front entry destroys what load refers to, so the operation is finished first and
    // callers must not touch load afterwards.
    auto fail = [&](const std::string& error, std::exception_ptr failure) {
        Log::Error(error);
        load.operation->Finish(error, std::move(failure));
        loads_.erase(loads_.begin());
    };
    try {
        if (load.stage == 0) {
            if (load.buildIndex < 0 || static_cast<size_t>(load.buildIndex) >= project_.scenes.size())
                return fail(
                    fmt::format("Cannot load the scene with build index {}: it is not in the build list",
                                load.buildIndex),
                    std::make_exception_ptr(
                        ContentError("project.json", "/scenes",
                                     fmt::format("no scene has the build index {}", load.buildIndex))));
            load.path = project_.scenes[static_cast<size_t>(load.buildIndex)];
            load.json = resources_->ReadJson(load.path);
            load.stage = 1;
            load.operation->SetProgress(0.5f);
            return;
        }
        LoadContext context(load.path + ".json", resources_.get());
        std::vector<std::unique_ptr<SceneNode>> roots = ContentLoader::ReadScene(load.json, context);
        load.operation->SetProgress(0.9f);
        // Keeps the operation alive past the erase below. The entry leaves the queue before the
        // swap, so creation calls in the new scene no longer see this load as pending, and the
        // operation finishes once they have run.
        std::shared_ptr<AsyncOperation> operation = load.operation;
        auto scene = std::make_unique<Scene>(SceneNameOf(load.path), load.path, load.buildIndex);
        loads_.erase(loads_.begin());
        SwapInScene(std::move(scene), std::move(roots));
        operation->Finish();
    } catch (const ContentError& e) {
        fail(e.what(), std::current_exception());
    }
}

// Closes the holes in place and keeps the order. Writing at out cannot overtake the read position:
// for A, hole, B, the entry of B moves from 2 to 1, its liveIndex_ becomes 1 and the list shrinks
// to two.
void Engine::CompactLive() {
    if (liveHoles_ == 0) return;
    size_t out = 0;
    for (const LiveEntry& entry : live_) {
        if (!entry.component) continue;
        entry.component->liveIndex_ = static_cast<int32_t>(out);
        live_[out++] = entry;
    }
    live_.resize(out);
    liveHoles_ = 0;
}

// Does not look for an existing module of the type; Module<M>() does that first. The returned
// reference stays valid as modules_ grows, because the module lives on the heap.
EngineModule& Engine::AddModule(std::type_index type, std::unique_ptr<EngineModule> module) {
    modules_.emplace_back(type, std::move(module));
    return *modules_.back().second;
}

EngineModule* Engine::FindModule(std::type_index type) const {
    for (const auto& [t, module] : modules_)
        if (t == type) return module.get();
    return nullptr;
}

// This and the functions below throw std::logic_error when no engine exists, even for a null
// object, because Current() is resolved before the argument is looked at.
SceneNode* Instantiate(const SceneNode& original, SceneNode* parent) {
    return Engine::Current().Instantiate(original, parent);
}
SceneNode* Instantiate(const SceneNode& original, Vector3 position, Quaternion rotation, SceneNode* parent) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(Object* object, float delaySeconds) {
    Engine::Current().Destroy(object, delaySeconds);
}
void DestroyImmediate(Object* object) {
    Engine::Current().DestroyImmediate(object);
}
void DontDestroyOnLoad(Object* object) {
    Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace tumble
