#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/singleton.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"
#include "ui/i_ui_mgr.h"
#include "ui/ui_group_entity.h"
#include "ui/ui_window_entity.h"

namespace tumble {

// The registry through which the game shows and hides its screens, by class: one registered window per
// window class and one group per group class, keyed by the full name of the concrete class (asking for a
// base class finds nothing). It keeps no stack and no focus: open and close run the window's or group's
// own hooks every time, even when it is already open or closed. Everything the game uses is class-level;
// the instance exists only for the singleton base and IUIMgr.
//
// A missing window or group is a warning and a null result, never an error. Entries whose object has been
// destroyed count as absent: lookups skip them and a new registration under their key replaces them.
class UIMgr : public Singleton<UIMgr>, public IUIMgr {
public:
    static constexpr std::string_view ROOT_CANVAS_PATH = "UI/RootCanvas";

    // Class-level state, kept for the whole run.
    static inline std::map<std::string, Ref<UIWindowEntity>, std::less<>> windowDict;
    static inline std::map<std::string, Ref<UIGroupEntity>, std::less<>> groupDict;
    static inline std::vector<Ref<UIGroupEntity>> openedGroups;  // first opening first, no duplicates
    static inline Ref<SceneNode> rootCanvas;

    // Registration, from the group side (see UIGroupEntity): a key already present is a warning and false.
    // Success runs the window's or group's OnInit.
    static bool TryRegisterWindow(UIWindowEntity* _window);
    static bool TryRegisterGroup(UIGroupEntity* _group);
    // Remove the entry under the object's key, whichever instance it holds; null is ignored.
    static void UnRegisterWindow(UIWindowEntity* _window);
    static void UnRegisterGroup(UIGroupEntity* _group);

    template <typename T>
    static UIWindowEntity* OpenWnd() {
        return OpenWindowByKey(KeyOf<T>());
    }
    template <typename T>
    static UIWindowEntity* CloseWnd() {
        return CloseWindowByKey(KeyOf<T>());
    }
    template <typename T>
    static UIGroupEntity* OpenGroup() {
        return OpenGroupByKey(KeyOf<T>());
    }
    template <typename T>
    static UIGroupEntity* CloseGroup() {
        return CloseGroupByKey(KeyOf<T>());
    }
    // The registered window of class T; null, without a message, when absent.
    template <typename T>
    static T* GetWindow() {
        return dynamic_cast<T*>(FindWindow(KeyOf<T>()));
    }
    template <typename T>
    static UIGroupEntity* GetGroup() {
        return FindGroup(KeyOf<T>());
    }
    // The live list itself: callers see later openings and closings.
    static std::vector<Ref<UIGroupEntity>>& GetOpenedGroups() { return openedGroups; }

    static void CloseAllWindows();  // OnHide of every registered window, in key order
    static void CloseAllGroups();   // OnHide of every registered group, in key order; empties openedGroups
    // Closes everything, forgets every entry and destroys the root canvas.
    static void Clear();
    // The shared root canvas, made from the template at ROOT_CANVAS_PATH on first request and kept across
    // scene loads; null (with an error, tried again next time) when the template cannot be loaded.
    static SceneNode* RootCanvas();

    // The key of a class: its full type name.
    template <typename T>
    static const std::string& KeyOf() {
        return TypeRegistry::Of<T>().fullName;
    }
    static const std::string& KeyOf(const Object& object);

    // Present for subscription; nothing raises them.
    Event<Object*, const OpenUIWndSuccessEventArgs&> OpenUIWndSuccess;
    Event<Object*, const OpenUIWndFailureEventArgs&> OpenUIWndFailure;
    Event<Object*, const OpenUIWndUpdateEventArgs&> OpenUIWndUpdate;
    Event<Object*, const OpenUIWndDependencyAssetEventArgs&> OpenUIWndDependencyAsset;
    Event<Object*, const CloseUIWndCompleteEventArgs&> CloseUIWndComplete;

    // IUIMgr: the subscriptions work; every other member throws NotImplementedError.
    int32_t UIGroupCount() const override;
    float InstanceAutoReleaseInterval() const override;
    void SetInstanceAutoReleaseInterval(float value) override;
    int32_t InstanceCapacity() const override;
    void SetInstanceCapacity(int32_t value) override;
    float InstanceExpireTime() const override;
    void SetInstanceExpireTime(float value) override;
    int32_t InstancePriority() const override;
    void SetInstancePriority(int32_t value) override;

    void AddOpenUIWndSuccess(UIEventHandler<OpenUIWndSuccessEventArgs> handler) override;
    void RemoveOpenUIWndSuccess(const UIEventHandler<OpenUIWndSuccessEventArgs>& handler) override;
    void AddOpenUIWndFailure(UIEventHandler<OpenUIWndFailureEventArgs> handler) override;
    void RemoveOpenUIWndFailure(const UIEventHandler<OpenUIWndFailureEventArgs>& handler) override;
    void AddOpenUIWndUpdate(UIEventHandler<OpenUIWndUpdateEventArgs> handler) override;
    void RemoveOpenUIWndUpdate(const UIEventHandler<OpenUIWndUpdateEventArgs>& handler) override;
    void AddOpenUIWndDependencyAsset(UIEventHandler<OpenUIWndDependencyAssetEventArgs> handler) override;
    void RemoveOpenUIWndDependencyAsset(
        const UIEventHandler<OpenUIWndDependencyAssetEventArgs>& handler) override;
    void AddCloseUIWndComplete(UIEventHandler<CloseUIWndCompleteEventArgs> handler) override;
    void RemoveCloseUIWndComplete(const UIEventHandler<CloseUIWndCompleteEventArgs>& handler) override;

    void SetUIWndHelper(IUIWndHelper* uiWndHelper) override;
    bool HasUIGroup(std::string_view uiGroupName) const override;
    IUIGroup* GetUIGroup(std::string_view uiGroupName) const override;
    std::vector<IUIGroup*> GetAllUIGroups() const override;
    void GetAllUIGroups(std::vector<IUIGroup*>& results) const override;
    bool AddUIGroup(std::string_view uiGroupName, IUIGroupHelper* uiGroupHelper) override;
    bool AddUIGroup(std::string_view uiGroupName, int32_t uiGroupDepth,
                    IUIGroupHelper* uiGroupHelper) override;
    bool HasUIWnd(int32_t serialId) const override;
    bool HasUIWnd(std::string_view uiWndAssetName) const override;
    IUIWnd* GetUIWnd(int32_t serialId) const override;
    IUIWnd* GetUIWnd(std::string_view uiWndAssetName) const override;
    std::vector<IUIWnd*> GetUIWnds(std::string_view uiWndAssetName) const override;
    void GetUIWnds(std::string_view uiWndAssetName, std::vector<IUIWnd*>& results) const override;
    std::vector<IUIWnd*> GetAllLoadedUIWnds() const override;
    void GetAllLoadedUIWnds(std::vector<IUIWnd*>& results) const override;
    std::vector<int32_t> GetAllLoadingUIWndSerialIds() const override;
    void GetAllLoadingUIWndSerialIds(std::vector<int32_t>& results) const override;
    bool IsLoadingUIWnd(int32_t serialId) const override;
    bool IsLoadingUIWnd(std::string_view uiWndAssetName) const override;
    bool IsValidUIWnd(IUIWnd* uiWnd) const override;
    int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName) override;
    int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName,
                      int32_t priority) override;
    int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName,
                      bool pauseCoveredUIWnd) override;
    int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName,
                      const std::any& userData) override;
    int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName, int32_t priority,
                      bool pauseCoveredUIWnd) override;
    int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName, int32_t priority,
                      const std::any& userData) override;
    int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName, bool pauseCoveredUIWnd,
                      const std::any& userData) override;
    int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName, int32_t priority,
                      bool pauseCoveredUIWnd, const std::any& userData) override;
    void CloseUIWnd(int32_t serialId) override;
    void CloseUIWnd(int32_t serialId, const std::any& userData) override;
    void CloseUIWnd(IUIWnd* uiWnd) override;
    void CloseUIWnd(IUIWnd* uiWnd, const std::any& userData) override;
    void CloseAllLoadedUIWnds() override;
    void CloseAllLoadedUIWnds(const std::any& userData) override;
    void CloseAllLoadingUIWnds() override;
    void RefocusUIWnd(IUIWnd* uiWnd) override;
    void RefocusUIWnd(IUIWnd* uiWnd, const std::any& userData) override;
    void SetUIWndInstanceLocked(const std::any& uiWndInstance, bool locked) override;
    void SetUIWndInstancePriority(const std::any& uiWndInstance, int32_t priority) override;

private:
    static UIWindowEntity* FindWindow(std::string_view key);
    static UIGroupEntity* FindGroup(std::string_view key);
    static UIWindowEntity* OpenWindowByKey(const std::string& key);
    static UIWindowEntity* CloseWindowByKey(const std::string& key);
    static UIGroupEntity* OpenGroupByKey(const std::string& key);
    static UIGroupEntity* CloseGroupByKey(const std::string& key);
};

}  // namespace tumble
