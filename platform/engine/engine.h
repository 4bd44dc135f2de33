#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/project_settings.h"
#include "platform/core/event.h"
#include "platform/engine/engine_module.h"
#include "platform/engine/time.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_node.h"
#include "platform/tasks/task.h"
#include "platform/tasks/task_scheduler.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"

namespace tumble {

class Resources;
class ResourceCache;
struct MethodInfo;

struct EngineSettings {
    std::filesystem::path contentRoot;  // empty: no content on disk (tests register resources in memory)
    std::filesystem::path prefsFile;    // empty: the user's default preference file
    std::filesystem::path saveRoot;     // folder for save slots; empty: "saves" beside the preference file
    uint32_t randomSeed = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
};

// Owns everything one run of the game has: the loaded scenes, time, random numbers, the wall clock,
// resources, tasks, delayed calls, deferred destroys and the runtime modules. One engine is current at a
// time (the static facades reach it); a test makes its own.
//
// One frame, Frame(dt):
//   1. pending OnStart calls, then modules read input and dispatch pointer events;
//   2. the fixed steps owed by scaled time: OnPhysicsStep hooks, then the modules step physics and deliver
//      contacts;
//   3. pending OnStart calls; OnFrame hooks;
//   4. due delayed calls, due timed destroys, tasks whose wait is over;
//   5. modules animate;
//   6. OnAfterFrame hooks;
//   7. modules end the frame; deferred destroys run; a scene load advances (and may swap scenes);
//      the frame counter advances.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws std::logic_error when no engine exists.
    static Engine& Current() {
        if (!current_) [[unlikely]]
            ThrowNoEngine();
        return *current_;
    }
    static Engine* TryCurrent();

    const EngineSettings& Settings() const { return settings_; }
    // The folder the game's save slots live under: the setting, else "saves" beside the preference file.
    std::filesystem::path SaveRoot() const;
    const ProjectSettings& Project() const { return project_; }
    ProjectSettings& Project() { return project_; }

    void Frame(float dt);
    void RunFrames(int32_t count, float dt);
    // Ends the run on a failure the game cannot go on from (a scene of the build list that does not load):
    // the failure is rethrown out of Frame once the frame in which it was reported has ended, so the
    // program leaves its loop as for bad content met at once. A second report before then is dropped.
    void EndRun(std::exception_ptr failure);

    TimeState& Time() { return time_; }
    RandomGenerator& Random() { return random_; }
    const Clock& WallClock() const;
    void SetWallClock(const Clock* clock);  // not owned; null restores the system clock
    ResourceCache& Resources() { return *resources_; }
    TaskScheduler& Tasks() { return tasks_; }

    // Scenes. An empty "Untitled" scene is active until a scene is loaded.
    Scene& ActiveScene() { return *active_; }
    Scene& SurvivorScene() { return *survivors_; }
    std::vector<Scene*> LoadedScenes();  // the active scene, then the survivors
    void LoadScene(int32_t buildIndex);  // at once; throws ContentError (the current scene stays)
    void LoadScene(std::string_view path);
    // Replaces the active scene over the coming frames; survivors stay. Loads run one after another.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int32_t buildIndex);
    bool IsLoadingScene() const { return !loads_.empty(); }
    // Raised with the scene's name and build index (-1 outside the build list) once a loaded scene is the
    // active one and its nodes had their creation calls, at once or over frames; observers of a run (its
    // report) listen here. A scene that a creation call of its own replaced at once is not reported.
    Event<const std::string&, int32_t> sceneEntered;

    // Objects. Instantiate gives null when the copy's own creation calls destroyed it at once.
    SceneNode* Instantiate(const SceneNode& original, SceneNode* parent = nullptr);
    SceneNode* Instantiate(const SceneNode& original, Vector3 position, Quaternion rotation,
                           SceneNode* parent = nullptr);
    void Destroy(Object* object, float delaySeconds = 0);  // at the end of the frame (or after the delay)
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // The same into `found` (cleared first), for a caller that keeps the vector to allocate only as it grows.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false);
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false);
    SceneNode* FindWithTag(std::string_view tag);  // the first active node with the tag

    // Delayed calls by method name (scaled time).
    void Invoke(Component& owner, const MethodInfo& method, float delay, float repeat);
    void CancelInvoke(const Component& owner, std::string_view method);  // empty name: all of the owner's
    bool IsInvoking(const Component& owner, std::string_view method) const;

    // Modules, made on first use (also while the modules are stepping: a new one takes part from then on).
    template <typename M>
    M& Module();
    template <typename M>
    M* FindModule() const;

private:
    friend class detail::Lifecycle;
    struct PendingLoad;
    struct DelayedCall {
        Ref<Component> owner;
        const MethodInfo* method;
        double due;
        double repeat;  // < 0: once
    };
    struct TimedDestroy {
        Ref<Object> object;
        double due;
    };
    // A delayed call taken as due at the start of a frame's run of them.
    struct DueCall {
        Ref<Component> owner;
        const MethodInfo* method;
        double dueTime;
    };

    template <auto Hook>
    void RunPass(uint8_t hook, const char* name);
    void RunStartPass();
    void RunDelayedCalls();
    void RunDeferredDestroys();
    void AdvanceSceneLoad();
    void CompactLive();
    // Puts a detached copy under the parent or at the root of the active scene; no hooks yet.
    SceneNode* PlaceCopy(std::unique_ptr<SceneNode> copy, SceneNode* parent);
    void SwapInScene(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<SceneNode>> roots);
    void DestroyScene(Scene& scene);
    EngineModule& AddModule(std::type_index type, std::unique_ptr<EngineModule> module);
    EngineModule* FindModule(std::type_index type) const;
    // By index: a module made on first use inside a module's step joins the list being walked.
    template <typename F>
    void ForEachModule(F&& step) {
        for (size_t i = 0; i < modules_.size(); ++i)
            step(*modules_[i].second);
    }
    void ForEachNode(bool includeInactive, const std::function<bool(SceneNode&)>& visit);

    EngineSettings settings_;
    ProjectSettings project_;
    TimeState time_;
    RandomGenerator random_;
    SystemClock systemClock_;
    const Clock* clock_ = nullptr;
    std::unique_ptr<ResourceCache> resources_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    TaskScheduler tasks_;

    // Enabled components on active nodes, in the order they went live; a pass skips entries whose class does
    // not override its hook without touching the component.
    struct LiveEntry {
        Component* component;
        uint8_t hooks;  // kPhysicsHook | kFrameHook | kAfterFrameHook
        bool started;
    };
    static constexpr uint8_t kPhysicsHook = 1, kFrameHook = 2, kAfterFrameHook = 4;
    static uint8_t HookMaskOf(Component& component);
    LiveEntry& LiveEntryOf(const Component& component);
    void GoLive(Component& component);
    void LeaveLive(Component& component);
    std::vector<LiveEntry> live_;
    size_t liveHoles_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<DueCall> dueCalls_;  // kept from frame to frame, so running due calls allocates nothing
    std::vector<std::unique_ptr<PendingLoad>> loads_;
    std::exception_ptr endRun_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> modules_;
    std::vector<EngineModule*> moduleSlots_;  // by detail::ModuleSlot<M>(); a cache of modules_
    bool shuttingDown_ = false;
    uint64_t scenesSwapped_ = 0;  // tells sceneEntered whether a creation call swapped in another scene

    static Engine* current_;
    [[noreturn]] static void ThrowNoEngine();
};

// The object-level operations game code calls, on the current engine.
SceneNode* Instantiate(const SceneNode& original, SceneNode* parent = nullptr);
SceneNode* Instantiate(const SceneNode& original, Vector3 position, Quaternion rotation,
                       SceneNode* parent = nullptr);
void Destroy(Object* object, float delaySeconds = 0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(Object* object);
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
// Whether the game is running (always true outside the editor, which this runtime does not have).
inline bool IsPlaying() {
    return true;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    FindObjectsOfType(found, includeInactive);
    return found;
}

template <typename T>
void Engine::FindObjectsOfType(std::vector<T*>& found, bool includeInactive) {
    found.clear();
    ForEachNode(includeInactive, [&](SceneNode& node) {
        for (size_t i = 0; i < node.ComponentCount(); ++i)
            if (T* c = dynamic_cast<T*>(node.ComponentAt(i))) found.push_back(c);
        return true;
    });
}

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachNode(includeInactive, [&](SceneNode& node) {
        found = node.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

namespace detail {
// A small number per module class, so that a module is found by indexing rather than by searching.
inline size_t NextModuleSlot() {
    static size_t next = 0;
    return next++;
}
template <typename M>
size_t ModuleSlot() {
    static const size_t slot = NextModuleSlot();
    return slot;
}
}  // namespace detail

template <typename M>
M& Engine::Module() {
    const size_t slot = detail::ModuleSlot<M>();
    if (slot < moduleSlots_.size() && moduleSlots_[slot]) return static_cast<M&>(*moduleSlots_[slot]);
    EngineModule* module = FindModule(typeid(M));
    if (!module) module = &AddModule(typeid(M), std::make_unique<M>());
    if (!shuttingDown_) {
        if (moduleSlots_.size() <= slot) moduleSlots_.resize(slot + 1, nullptr);
        moduleSlots_[slot] = module;
    }
    return static_cast<M&>(*module);
}

template <typename M>
M* Engine::FindModule() const {
    const size_t slot = detail::ModuleSlot<M>();
    if (slot < moduleSlots_.size() && moduleSlots_[slot]) return static_cast<M*>(moduleSlots_[slot]);
    // Module<M>() fills the slot of every module it makes, except while the engine shuts down: an empty slot
    // is then a missing module, found without comparing type names (a module read often but never made, like
    // the screen's size, would otherwise cost a search each time).
    if (!shuttingDown_) return nullptr;
    return static_cast<M*>(FindModule(typeid(M)));
}

}  // namespace tumble
