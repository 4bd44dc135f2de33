/*
 * Declares a window manager's full contract as an abstract class, with empty companion types for
 * the windows, groups and helpers it passes around. Callers name a window by asset name and group
 * to open it, then refer to it by serial id, by asset name or by IUIWnd pointer, while progress is
 * reported through the subscribed event handlers. Apart from the destructor, each member of IUIMgr
 * is pure, so a new one makes an implementing class abstract until that class defines it too.
 */
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/delegate.h"
#include "ui/ui_event_args.h"

namespace tumble {

// A declaration is enough here, because the handler signature uses Object only through a pointer.
class Object;

// Companion interfaces of IUIMgr's asset-name and serial-number window model. Nothing implements them;
// they exist so that IUIMgr can be declared in full.
class IUIWnd {
public:
    // Virtual, so that deleting an implementation through an IUIWnd pointer runs the derived
    // destructor.
    virtual ~IUIWnd() = default;
};
class IUIGroup {
public:
    virtual ~IUIGroup() = default;
};
class IUIWndHelper {
public:
    virtual ~IUIWndHelper() = default;
};
class IUIGroupHelper {
public:
    virtual ~IUIGroupHelper() = default;
};

// A "standard event handler": the sender and the argument record.
template <typename Args>
using UIEventHandler = Delegate<void(Object* sender, const Args& e)>;

// A window manager addressed by asset names and serial numbers. UIMgr declares conformance but works by
// class instead: apart from the event subscriptions, its members throw NotImplementedError.
class IUIMgr {
public:
    virtual ~IUIMgr() = default;

    // Read-only, unlike the instance settings below, which pair a getter with a setter; groups are
    // added through AddUIGroup.
    virtual int32_t UIGroupCount() const = 0;
    virtual float InstanceAutoReleaseInterval() const = 0;
    virtual void SetInstanceAutoReleaseInterval(float value) = 0;
    virtual int32_t InstanceCapacity() const = 0;
    virtual void SetInstanceCapacity(int32_t value) = 0;
    virtual float InstanceExpireTime() const = 0;
    virtual void SetInstanceExpireTime(float value) = 0;
    virtual int32_t InstancePriority() const = 0;
    virtual void SetInstancePriority(int32_t value) = 0;

    // Each event has an Add and a Remove. Add takes the delegate by value, so an implementation
    // can move it into its list; Remove only needs it to find the match. Handlers get the record
    // by const reference, and records are pooled, so copy out what must outlast the call.
    virtual void AddOpenUIWndSuccess(UIEventHandler<OpenUIWndSuccessEventArgs> handler) = 0;
    virtual void RemoveOpenUIWndSuccess(const UIEventHandler<OpenUIWndSuccessEventArgs>& handler) = 0;
    virtual void AddOpenUIWndFailure(UIEventHandler<OpenUIWndFailureEventArgs> handler) = 0;
    virtual void RemoveOpenUIWndFailure(const UIEventHandler<OpenUIWndFailureEventArgs>& handler) = 0;
    virtual void AddOpenUIWndUpdate(UIEventHandler<OpenUIWndUpdateEventArgs> handler) = 0;
    virtual void RemoveOpenUIWndUpdate(const UIEventHandler<OpenUIWndUpdateEventArgs>& handler) = 0;
    virtual void AddOpenUIWndDependencyAsset(UIEventHandler<OpenUIWndDependencyAssetEventArgs> handler) = 0;
    virtual void RemoveOpenUIWndDependencyAsset(
        const UIEventHandler<OpenUIWndDependencyAssetEventArgs>& handler) = 0;
    virtual void AddCloseUIWndComplete(UIEventHandler<CloseUIWndCompleteEventArgs> handler) = 0;
    virtual void RemoveCloseUIWndComplete(const UIEventHandler<CloseUIWndCompleteEventArgs>& handler) = 0;

    virtual void SetUIWndHelper(IUIWndHelper* uiWndHelper) = 0;
    // Names arrive as views here and below, so an implementation that keeps one beyond the call
    // must copy the characters.
    virtual bool HasUIGroup(std::string_view uiGroupName) const = 0;
    virtual IUIGroup* GetUIGroup(std::string_view uiGroupName) const = 0;
    virtual std::vector<IUIGroup*> GetAllUIGroups() const = 0;
    // This form fills a vector the caller supplies, which lets repeated queries reuse its storage;
    // the form above returns a new one.
    virtual void GetAllUIGroups(std::vector<IUIGroup*>& results) const = 0;
    virtual bool AddUIGroup(std::string_view uiGroupName, IUIGroupHelper* uiGroupHelper) = 0;
    virtual bool AddUIGroup(std::string_view uiGroupName, int32_t uiGroupDepth,
                            IUIGroupHelper* uiGroupHelper) = 0;

    // A serial id stands for one window, whereas an asset name can match several, which is why
    // GetUIWnds exists beside GetUIWnd. An integer argument selects this overload, a string the
    // one below.
    virtual bool HasUIWnd(int32_t serialId) const = 0;
    virtual bool HasUIWnd(std::string_view uiWndAssetName) const = 0;
    virtual IUIWnd* GetUIWnd(int32_t serialId) const = 0;
    virtual IUIWnd* GetUIWnd(std::string_view uiWndAssetName) const = 0;
    virtual std::vector<IUIWnd*> GetUIWnds(std::string_view uiWndAssetName) const = 0;
    virtual void GetUIWnds(std::string_view uiWndAssetName, std::vector<IUIWnd*>& results) const = 0;
    virtual std::vector<IUIWnd*> GetAllLoadedUIWnds() const = 0;
    virtual void GetAllLoadedUIWnds(std::vector<IUIWnd*>& results) const = 0;
    // Windows still loading are listed by serial id, not by IUIWnd pointer as the loaded ones are.
    virtual std::vector<int32_t> GetAllLoadingUIWndSerialIds() const = 0;
    virtual void GetAllLoadingUIWndSerialIds(std::vector<int32_t>& results) const = 0;
    virtual bool IsLoadingUIWnd(int32_t serialId) const = 0;
    virtual bool IsLoadingUIWnd(std::string_view uiWndAssetName) const = 0;
    virtual bool IsValidUIWnd(IUIWnd* uiWnd) const = 0;

    // The overloads cover each combination of the optional priority, pause flag and user data.
    virtual int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName) = 0;
    virtual int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName,
                              int32_t priority) = 0;
    // The type of the third argument picks the overload: 5 is a priority, true is the pause flag.
    virtual int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName,
                              bool pauseCoveredUIWnd) = 0;
    // Wrap user data in std::any explicitly. A bare string literal converts to bool before it
    // converts to std::any, so it would select the pause overload above.
    virtual int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName,
                              const std::any& userData) = 0;
    virtual int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName, int32_t priority,
                              bool pauseCoveredUIWnd) = 0;
    virtual int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName, int32_t priority,
                              const std::any& userData) = 0;
    virtual int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName,
                              bool pauseCoveredUIWnd, const std::any& userData) = 0;
    virtual int32_t OpenUIWnd(std::string_view uiWndAssetName, std::string_view uiGroupName, int32_t priority,
                              bool pauseCoveredUIWnd, const std::any& userData) = 0;

    virtual void CloseUIWnd(int32_t serialId) = 0;
    // User data is passed by reference; an implementation that closes later must copy it, as a
    // temporary std::any dies with the calling expression.
    virtual void CloseUIWnd(int32_t serialId, const std::any& userData) = 0;
    // A literal 0 selects the serial id overload, and nullptr selects this one.
    virtual void CloseUIWnd(IUIWnd* uiWnd) = 0;
    virtual void CloseUIWnd(IUIWnd* uiWnd, const std::any& userData) = 0;
    virtual void CloseAllLoadedUIWnds() = 0;
    virtual void CloseAllLoadedUIWnds(const std::any& userData) = 0;
    virtual void CloseAllLoadingUIWnds() = 0;
    virtual void RefocusUIWnd(IUIWnd* uiWnd) = 0;
    virtual void RefocusUIWnd(IUIWnd* uiWnd, const std::any& userData) = 0;
    // The instance is type-erased, so an implementation has to know the stored type to cast it
    // back.
    virtual void SetUIWndInstanceLocked(const std::any& uiWndInstance, bool locked) = 0;
    virtual void SetUIWndInstancePriority(const std::any& uiWndInstance, int32_t priority) = 0;
};

}  // namespace tumble
