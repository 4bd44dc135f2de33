#include "ui/ui_event_args.h"

#include "platform/core/registration.h"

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
TUMBLE_REGISTER(OpenUIWndFailureEventArgs) {
    t.Base<BaseEventArgs>();
}
TUMBLE_REGISTER(OpenUIWndDependencyAssetEventArgs) {
    t.Base<BaseEventArgs>();
}

OpenUIWndFailureEventArgs* OpenUIWndFailureEventArgs::Create(int32_t _serialId, std::string _uiWndAssetName,
                                                             std::string _uiGroupName,
                                                             bool _pauseCoveredUIWnd,
                                                             std::string _errorMessage, std::any _userData) {
    auto* args = ReferencePool::Acquire<OpenUIWndFailureEventArgs>();
    args->SetSerialId(_serialId);
    args->SetUIWndAssetName(std::move(_uiWndAssetName));
    args->SetUIGroupName(std::move(_uiGroupName));
    args->SetPauseCoveredUIWnd(_pauseCoveredUIWnd);
    args->SetErrorMessage(std::move(_errorMessage));
    args->SetUserData(std::move(_userData));
    return args;
}

void OpenUIWndFailureEventArgs::Clear() {
    serialId_ = 0;
    uiWndAssetName_.clear();
    uiGroupName_.clear();
    pauseCoveredUIWnd_ = false;
    errorMessage_.clear();
    userData_.reset();
}

OpenUIWndDependencyAssetEventArgs* OpenUIWndDependencyAssetEventArgs::Create(
    int32_t _serialId, std::string _uiWndAssetName, std::string _uiGroupName, bool _pauseCoveredUIWnd,
    std::string _dependencyAssetName, int32_t _loadedCount, int32_t _totalCount, std::any _userData) {
    auto* args = ReferencePool::Acquire<OpenUIWndDependencyAssetEventArgs>();
    args->SetSerialId(_serialId);
    args->SetUIWndAssetName(std::move(_uiWndAssetName));
    args->SetUIGroupName(std::move(_uiGroupName));
    args->SetPauseCoveredUIWnd(_pauseCoveredUIWnd);
    args->SetDependencyAssetName(std::move(_dependencyAssetName));
    args->SetLoadedCount(_loadedCount);
    args->SetTotalCount(_totalCount);
    args->SetUserData(std::move(_userData));
    return args;
}

void OpenUIWndDependencyAssetEventArgs::Clear() {
    serialId_ = 0;
    uiWndAssetName_.clear();
    uiGroupName_.clear();
    pauseCoveredUIWnd_ = false;
    dependencyAssetName_.clear();
    loadedCount_ = 0;
    totalCount_ = 0;
    userData_.reset();
}

}  // namespace tumble
