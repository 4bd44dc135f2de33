/*
 * Keeps at most one live window and one live group per concrete class in static maps and works
 * them by calling their own show and hide hooks. Registration stores the entry and then runs
 * OnInit; a group's OnInit registers the windows below it, so window registrations nest inside the
 * group's. Opening and closing share a lookup that treats a missing key and a destroyed object
 * alike. Hooks can destroy objects or change the maps in mid-call, which is why the bulk closes
 * walk copies and opening a group holds a Ref. The IUIMgr part stores event handlers and throws
 * for the rest.
 */
#include "ui/ui_mgr.h"

#include <algorithm>

#include "foundation/game_log.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/core/errors.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "ui/ui_manager.h"

namespace tumble {

// These are class-level statics that no instance's destruction empties, so they are reset here.
// The root canvas reference is only dropped, while Clear also destroys the node.
TUMBLE_STATIC_RESET {
    UIMgr::windowDict.clear();
    UIMgr::groupDict.clear();
    UIMgr::openedGroups.clear();
    UIMgr::rootCanvas = {};
}

TUMBLE_REGISTER(UIMgr) {
    t.Base<Component>();
}
// UIManager is an empty class defined wholly in its header, so its registration sits beside
// UIMgr's.
TUMBLE_REGISTER(UIManager) {
    t.Base<Component>();
}

namespace {

// Null means either that the key is absent or that the object behind its Ref is gone. A dead entry
// stays in the map until it is overwritten or erased. The std::less<> comparator lets a
// string_view be looked up without building a std::string.
template <typename T>
T* Live(const std::map<std::string, Ref<T>, std::less<>>& dict, std::string_view key) {
    auto found = dict.find(key);
    return found == dict.end() ? nullptr : found->second.get();
}

// [[noreturn]] lets the members below that have a return type end in this call without a return
// statement.
[[noreturn]] void NotImplemented() {
    throw NotImplementedError();
}

}  // namespace

// typeid on the reference yields the dynamic type, so a derived group passed as UIGroupEntity*
// gets the derived class's key. KeyOf<T>() gives the same key only when T is that concrete class.
const std::string& UIMgr::KeyOf(const Object& object) {
    return TypeRegistry::Of(typeid(object)).fullName;
}

UIWindowEntity* UIMgr::FindWindow(std::string_view key) {
    return Live(windowDict, key);
}

UIGroupEntity* UIMgr::FindGroup(std::string_view key) {
    return Live(groupDict, key);
}

// True means the entry was stored and OnInit ran, not that the window still exists: OnInit may
// have destroyed it. Callers must test their own Ref before using the window again, as
// UIGroupEntity::OnInit does.
bool UIMgr::TryRegisterWindow(UIWindowEntity* _window) {
    if (!_window) return false;
    const std::string& key = KeyOf(*_window);
    if (FindWindow(key)) {
        GameLog::LogWarning("UI窗口已经注册：" + key);
        return false;
    }
    // The entry goes in before OnInit, so code run from OnInit can already find the window, and a
    // second one of the same class is refused meanwhile. Assigning through [] also replaces an
    // entry whose object is dead.
    windowDict[key] = _window;
    _window->OnInit();
    return true;
}

// UIGroupEntity::OnCreate destroys its node when this returns false, so a refused duplicate does
// not linger. On success the group's windows have been registered and hidden and its OnShow has
// run before this returns, unless a hook destroyed the group on the way.
bool UIMgr::TryRegisterGroup(UIGroupEntity* _group) {
    if (!_group) return false;
    const std::string& key = KeyOf(*_group);
    if (FindGroup(key)) {
        GameLog::LogWarning("UI组已经注册：" + key);
        return false;
    }
    groupDict[key] = _group;
    _group->OnInit();
    return true;
}

// A group being destroyed passes null for a window that died before it. That window's entry then
// stays behind and counts as absent.
void UIMgr::UnRegisterWindow(UIWindowEntity* _window) {
    if (!_window) return;
    windowDict.erase(KeyOf(*_window));
}

void UIMgr::UnRegisterGroup(UIGroupEntity* _group) {
    if (!_group) return;
    groupDict.erase(KeyOf(*_group));
    // The map entry goes by class key, but the list is searched by object identity.
    std::erase_if(openedGroups, [_group](const Ref<UIGroupEntity>& g) { return g.get() == _group; });
}

UIWindowEntity* UIMgr::OpenWindowByKey(const std::string& key) {
    UIWindowEntity* window = FindWindow(key);
    if (!window) {
        GameLog::LogWarning("未找到UI窗口：" + key);
        return nullptr;
    }
    window->OnShow();
    return window;
}

UIWindowEntity* UIMgr::CloseWindowByKey(const std::string& key) {
    UIWindowEntity* window = FindWindow(key);
    if (!window) {
        GameLog::LogWarning("未找到UI窗口：" + key);
        return nullptr;
    }
    // A window with an animator is normally still visible when this returns: OnHide only starts
    // the animation, and OnHideFinish hides the window later.
    window->OnHide();
    return window;
}

UIGroupEntity* UIMgr::OpenGroupByKey(const std::string& key) {
    UIGroupEntity* group = FindGroup(key);
    if (!group) {
        GameLog::LogWarning("未找到UI组：" + key);
        return nullptr;
    }
    Ref<UIGroupEntity> alive(group);
    group->OnShow();
    if (!alive) return nullptr;  // its own show hook destroyed it
    // The search comes after OnShow because the hook may itself open or close groups, which would
    // invalidate an iterator taken earlier. Reopening keeps the first position: with A, B in the
    // list, opening A again leaves A, B.
    auto present = std::find_if(openedGroups.begin(), openedGroups.end(),
                                [group](const Ref<UIGroupEntity>& g) { return g.get() == group; });
    if (present == openedGroups.end()) openedGroups.emplace_back(group);
    return group;
}

// The hide hook runs even for a group that is not in openedGroups, such as one shown by its own
// OnInit; the erase then finds nothing to remove.
UIGroupEntity* UIMgr::CloseGroupByKey(const std::string& key) {
    UIGroupEntity* group = FindGroup(key);
    if (!group) {
        GameLog::LogWarning("未找到UI组：" + key);
        return nullptr;
    }
    group->OnHide();
    std::erase_if(openedGroups, [group](const Ref<UIGroupEntity>& g) { return g.get() == group; });
    return group;
}

void UIMgr::CloseAllWindows() {
    // A hook may register or remove entries; walk a snapshot.
    std::vector<Ref<UIWindowEntity>> windows;
    for (const auto& [key, window] : windowDict)
        windows.push_back(window);
    // A window destroyed by an earlier hook reads as null here and is skipped. One registered
    // during the walk is not in the snapshot and is not closed.
    for (const Ref<UIWindowEntity>& window : windows)
        if (window) window->OnHide();
}

void UIMgr::CloseAllGroups() {
    std::vector<Ref<UIGroupEntity>> groups;
    for (const auto& [key, group] : groupDict)
        groups.push_back(group);
    for (const Ref<UIGroupEntity>& group : groups)
        if (group) group->OnHide();
    // Emptying the whole list also drops Refs to groups that were destroyed while open.
    openedGroups.clear();
}

// Closing comes first so that the hide hooks can still look up other windows and groups.
// Forgetting an entry does not destroy its object: one that survives stays unknown to the lookups
// until it is registered again.
void UIMgr::Clear() {
    CloseAllWindows();
    CloseAllGroups();
    windowDict.clear();
    groupDict.clear();
    openedGroups.clear();
    if (SceneNode* canvas = rootCanvas.get()) Destroy(canvas);
    rootCanvas = nullptr;
}

SceneNode* UIMgr::RootCanvas() {
    // A canvas destroyed elsewhere reads as null, so the next request builds a new one.
    if (SceneNode* existing = rootCanvas.get()) return existing;
    SceneNode* source = Resources::Load<SceneNode>(ROOT_CANVAS_PATH);
    if (!source) {
        GameLog::LogError("无法加载RootCanvas预制体，路径：" + std::string(ROOT_CANVAS_PATH));
        return nullptr;
    }
    // The loaded node is the template; only the copy is kept across scenes, cached and later
    // destroyed by Clear.
    SceneNode* copy = Instantiate(*source);
    DontDestroyOnLoad(copy);
    rootCanvas = copy;
    return copy;
}

// IUIMgr: the event subscriptions.
void UIMgr::AddOpenUIWndSuccess(UIEventHandler<OpenUIWndSuccessEventArgs> handler) {
    // The handlers live in the instance, not in the static state, so neither Clear nor the static
    // reset removes them.
    OpenUIWndSuccess.Add(std::move(handler));
}
void UIMgr::RemoveOpenUIWndSuccess(const UIEventHandler<OpenUIWndSuccessEventArgs>& handler) {
    OpenUIWndSuccess.Remove(handler);
}
void UIMgr::AddOpenUIWndFailure(UIEventHandler<OpenUIWndFailureEventArgs> handler) {
    OpenUIWndFailure.Add(std::move(handler));
}
void UIMgr::RemoveOpenUIWndFailure(const UIEventHandler<OpenUIWndFailureEventArgs>& handler) {
    OpenUIWndFailure.Remove(handler);
}
void UIMgr::AddOpenUIWndUpdate(UIEventHandler<OpenUIWndUpdateEventArgs> handler) {
    OpenUIWndUpdate.Add(std::move(handler));
}
void UIMgr::RemoveOpenUIWndUpdate(const UIEventHandler<OpenUIWndUpdateEventArgs>& handler) {
    OpenUIWndUpdate.Remove(handler);
}
void UIMgr::AddOpenUIWndDependencyAsset(UIEventHandler<OpenUIWndDependencyAssetEventArgs> handler) {
    OpenUIWndDependencyAsset.Add(std::move(handler));
}
void UIMgr::RemoveOpenUIWndDependencyAsset(const UIEventHandler<OpenUIWndDependencyAssetEventArgs>& handler) {
    OpenUIWndDependencyAsset.Remove(handler);
}
void UIMgr::AddCloseUIWndComplete(UIEventHandler<CloseUIWndCompleteEventArgs> handler) {
    CloseUIWndComplete.Add(std::move(handler));
}
void UIMgr::RemoveCloseUIWndComplete(const UIEventHandler<CloseUIWndCompleteEventArgs>& handler) {
    CloseUIWndComplete.Remove(handler);
}

// IUIMgr: the asset-name and serial-number model this manager does not provide.
int32_t UIMgr::UIGroupCount() const {
    NotImplemented();
}
float UIMgr::InstanceAutoReleaseInterval() const {
    NotImplemented();
}
void UIMgr::SetInstanceAutoReleaseInterval(float) {
    NotImplemented();
}
int32_t UIMgr::InstanceCapacity() const {
    NotImplemented();
}
void UIMgr::SetInstanceCapacity(int32_t) {
    NotImplemented();
}
float UIMgr::InstanceExpireTime() const {
    NotImplemented();
}
void UIMgr::SetInstanceExpireTime(float) {
    NotImplemented();
}
int32_t UIMgr::InstancePriority() const {
    NotImplemented();
}
void UIMgr::SetInstancePriority(int32_t) {
    NotImplemented();
}
void UIMgr::SetUIWndHelper(IUIWndHelper*) {
    NotImplemented();
}
bool UIMgr::HasUIGroup(std::string_view) const {
    NotImplemented();
}
IUIGroup* UIMgr::GetUIGroup(std::string_view) const {
    NotImplemented();
}
// Throws rather than returning an empty list, so a call is never mistaken for "no groups".
// GetOpenedGroups gives the groups opened by class.
std::vector<IUIGroup*> UIMgr::GetAllUIGroups() const {
    NotImplemented();
}
void UIMgr::GetAllUIGroups(std::vector<IUIGroup*>&) const {
    NotImplemented();
}
bool UIMgr::AddUIGroup(std::string_view, IUIGroupHelper*) {
    NotImplemented();
}
bool UIMgr::AddUIGroup(std::string_view, int32_t, IUIGroupHelper*) {
    NotImplemented();
}
// Not usable as a probe, since it throws instead of answering false. GetWindow<T>() answers by
// class, with null for absent.
bool UIMgr::HasUIWnd(int32_t) const {
    NotImplemented();
}
bool UIMgr::HasUIWnd(std::string_view) const {
    NotImplemented();
}
IUIWnd* UIMgr::GetUIWnd(int32_t) const {
    NotImplemented();
}
IUIWnd* UIMgr::GetUIWnd(std::string_view) const {
    NotImplemented();
}
std::vector<IUIWnd*> UIMgr::GetUIWnds(std::string_view) const {
    NotImplemented();
}
void UIMgr::GetUIWnds(std::string_view, std::vector<IUIWnd*>&) const {
    NotImplemented();
}
std::vector<IUIWnd*> UIMgr::GetAllLoadedUIWnds() const {
    NotImplemented();
}
void UIMgr::GetAllLoadedUIWnds(std::vector<IUIWnd*>&) const {
    NotImplemented();
}
std::vector<int32_t> UIMgr::GetAllLoadingUIWndSerialIds() const {
    NotImplemented();
}
void UIMgr::GetAllLoadingUIWndSerialIds(std::vector<int32_t>&) const {
    NotImplemented();
}
bool UIMgr::IsLoadingUIWnd(int32_t) const {
    NotImplemented();
}
bool UIMgr::IsLoadingUIWnd(std::string_view) const {
    NotImplemented();
}
bool UIMgr::IsValidUIWnd(IUIWnd*) const {
    NotImplemented();
}
// Asset and group names have no link to the class keys used above; OpenWnd<T>() is the call that
// shows a window.
int32_t UIMgr::OpenUIWnd(std::string_view, std::string_view) {
    NotImplemented();
}
int32_t UIMgr::OpenUIWnd(std::string_view, std::string_view, int32_t) {
    NotImplemented();
}
int32_t UIMgr::OpenUIWnd(std::string_view, std::string_view, bool) {
    NotImplemented();
}
int32_t UIMgr::OpenUIWnd(std::string_view, std::string_view, const std::any&) {
    NotImplemented();
}
int32_t UIMgr::OpenUIWnd(std::string_view, std::string_view, int32_t, bool) {
    NotImplemented();
}
int32_t UIMgr::OpenUIWnd(std::string_view, std::string_view, int32_t, const std::any&) {
    NotImplemented();
}
int32_t UIMgr::OpenUIWnd(std::string_view, std::string_view, bool, const std::any&) {
    NotImplemented();
}
int32_t UIMgr::OpenUIWnd(std::string_view, std::string_view, int32_t, bool, const std::any&) {
    NotImplemented();
}
void UIMgr::CloseUIWnd(int32_t) {
    NotImplemented();
}
void UIMgr::CloseUIWnd(int32_t, const std::any&) {
    NotImplemented();
}
void UIMgr::CloseUIWnd(IUIWnd*) {
    NotImplemented();
}
void UIMgr::CloseUIWnd(IUIWnd*, const std::any&) {
    NotImplemented();
}
// CloseAllWindows is the working call for registered windows.
void UIMgr::CloseAllLoadedUIWnds() {
    NotImplemented();
}
void UIMgr::CloseAllLoadedUIWnds(const std::any&) {
    NotImplemented();
}
void UIMgr::CloseAllLoadingUIWnds() {
    NotImplemented();
}
void UIMgr::RefocusUIWnd(IUIWnd*) {
    NotImplemented();
}
void UIMgr::RefocusUIWnd(IUIWnd*, const std::any&) {
    NotImplemented();
}
void UIMgr::SetUIWndInstanceLocked(const std::any&, bool) {
    NotImplemented();
}
void UIMgr::SetUIWndInstancePriority(const std::any&, int32_t) {
    NotImplemented();
}

}  // namespace tumble
