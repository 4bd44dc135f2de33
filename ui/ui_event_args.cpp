/*
 * Fills and resets the pooled records that window events carry. Each Create acquires a record,
 * sets the shared request fields through SetRequest and then its own, and Clear resets them in the
 * same split. The registrations repeat the C++ inheritance, so the failure and dependency records
 * hang under UIWndRequestEventArgs.
 */
#include "ui/ui_event_args.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(BaseEventArgs) {
    t.Base<IReference>();
}
TUMBLE_REGISTER(OpenUIWndSuccessEventArgs) {
    t.Base<BaseEventArgs>();
}
TUMBLE_REGISTER(OpenUIWndUpdateEventArgs) {
    t.Base<BaseEventArgs>();
}
TUMBLE_REGISTER(CloseUIWndCompleteEventArgs) {
    t.Base<BaseEventArgs>();
}
TUMBLE_REGISTER(UIWndRequestEventArgs) {
    t.Base<BaseEventArgs>();
}
TUMBLE_REGISTER(OpenUIWndFailureEventArgs) {
    t.Base<UIWndRequestEventArgs>();
}
TUMBLE_REGISTER(OpenUIWndDependencyAssetEventArgs) {
    t.Base<UIWndRequestEventArgs>();
}

// Overwrites all the request fields, so nothing from a record's earlier use remains. The strings
// and user data are taken by value and moved in, which spares a second copy.
void UIWndRequestEventArgs::SetRequest(int32_t _serialId, std::string _uiWndAssetName,
                                       std::string _uiGroupName, bool _pauseCoveredUIWnd,
                                       std::any _userData) {
    serialId_ = _serialId;
    uiWndAssetName_ = std::move(_uiWndAssetName);
    uiGroupName_ = std::move(_uiGroupName);
    pauseCoveredUIWnd_ = _pauseCoveredUIWnd;
    userData_ = std::move(_userData);
}

// Resetting through SetRequest keeps the field list in one place. The empty std::any also drops
// the record's hold on the user data, which would otherwise live on in the pool.
void UIWndRequestEventArgs::Clear() {
    SetRequest(0, {}, {}, false, {});
}

OpenUIWndFailureEventArgs* OpenUIWndFailureEventArgs::Create(int32_t _serialId, std::string _uiWndAssetName,
                                                             std::string _uiGroupName,
                                                             bool _pauseCoveredUIWnd,
                                                             std::string _errorMessage, std::any _userData) {
    auto* args = ReferencePool::Acquire<OpenUIWndFailureEventArgs>();
    args->SetRequest(_serialId, std::move(_uiWndAssetName), std::move(_uiGroupName), _pauseCoveredUIWnd,
                     std::move(_userData));
    // Set here because SetRequest knows only the fields common to both request records.
    args->errorMessage_ = std::move(_errorMessage);
    return args;
}

// The base call is needed: without it a recycled record would keep the old request and user data.
void OpenUIWndFailureEventArgs::Clear() {
    UIWndRequestEventArgs::Clear();
    errorMessage_.clear();
}

OpenUIWndDependencyAssetEventArgs* OpenUIWndDependencyAssetEventArgs::Create(
    int32_t _serialId, std::string _uiWndAssetName, std::string _uiGroupName, bool _pauseCoveredUIWnd,
    std::string _dependencyAssetName, int32_t _loadedCount, int32_t _totalCount, std::any _userData) {
    auto* args = ReferencePool::Acquire<OpenUIWndDependencyAssetEventArgs>();
    args->SetRequest(_serialId, std::move(_uiWndAssetName), std::move(_uiGroupName), _pauseCoveredUIWnd,
                     std::move(_userData));
    args->dependencyAssetName_ = std::move(_dependencyAssetName);
    // The counts are stored as given, with no check that loaded stays within total.
    args->loadedCount_ = _loadedCount;
    args->totalCount_ = _totalCount;
    return args;
}

// Must cover each field this class adds; one left out would show its old value after reuse.
void OpenUIWndDependencyAssetEventArgs::Clear() {
    UIWndRequestEventArgs::Clear();
    dependencyAssetName_.clear();
    loadedCount_ = 0;
    totalCount_ = 0;
}

}  // namespace tumble
