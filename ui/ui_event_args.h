#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "foundation/reference_pool.h"

namespace tumble {

// The argument record of the window manager's events; recycled through the reference pool, so each record
// says in Clear() how it returns to its fresh state.
class BaseEventArgs : public IReference {
public:
    void Clear() override = 0;
};

class OpenUIWndSuccessEventArgs : public BaseEventArgs {
public:
    void Clear() override {}
};

class OpenUIWndUpdateEventArgs : public BaseEventArgs {
public:
    void Clear() override {}
};

class CloseUIWndCompleteEventArgs : public BaseEventArgs {
public:
    void Clear() override {}
};

// The fields of a window-open request that the failure and dependency records both carry.
class UIWndRequestEventArgs : public BaseEventArgs {
public:
    int32_t SerialId() const { return serialId_; }
    void SetSerialId(int32_t value) { serialId_ = value; }
    const std::string& UIWndAssetName() const { return uiWndAssetName_; }
    void SetUIWndAssetName(std::string value) { uiWndAssetName_ = std::move(value); }
    const std::string& UIGroupName() const { return uiGroupName_; }
    void SetUIGroupName(std::string value) { uiGroupName_ = std::move(value); }
    bool PauseCoveredUIWnd() const { return pauseCoveredUIWnd_; }
    void SetPauseCoveredUIWnd(bool value) { pauseCoveredUIWnd_ = value; }
    const std::any& UserData() const { return userData_; }
    void SetUserData(std::any value) { userData_ = std::move(value); }

    void Clear() override;

protected:
    void SetRequest(int32_t _serialId, std::string _uiWndAssetName, std::string _uiGroupName,
                    bool _pauseCoveredUIWnd, std::any _userData);

private:
    int32_t serialId_ = 0;
    std::string uiWndAssetName_;
    std::string uiGroupName_;
    bool pauseCoveredUIWnd_ = false;
    std::any userData_;
};

class OpenUIWndFailureEventArgs : public UIWndRequestEventArgs {
public:
    // A record from the reference pool, filled with the values in field order.
    static OpenUIWndFailureEventArgs* Create(int32_t _serialId, std::string _uiWndAssetName,
                                             std::string _uiGroupName, bool _pauseCoveredUIWnd,
                                             std::string _errorMessage, std::any _userData);

    const std::string& ErrorMessage() const { return errorMessage_; }
    void SetErrorMessage(std::string value) { errorMessage_ = std::move(value); }

    void Clear() override;

private:
    std::string errorMessage_;
};

class OpenUIWndDependencyAssetEventArgs : public UIWndRequestEventArgs {
public:
    // A record from the reference pool, filled with the values in field order.
    static OpenUIWndDependencyAssetEventArgs* Create(int32_t _serialId, std::string _uiWndAssetName,
                                                     std::string _uiGroupName, bool _pauseCoveredUIWnd,
                                                     std::string _dependencyAssetName, int32_t _loadedCount,
                                                     int32_t _totalCount, std::any _userData);

    const std::string& DependencyAssetName() const { return dependencyAssetName_; }
    void SetDependencyAssetName(std::string value) { dependencyAssetName_ = std::move(value); }
    int32_t LoadedCount() const { return loadedCount_; }
    void SetLoadedCount(int32_t value) { loadedCount_ = value; }
    int32_t TotalCount() const { return totalCount_; }
    void SetTotalCount(int32_t value) { totalCount_ = value; }

    void Clear() override;

private:
    std::string dependencyAssetName_;
    int32_t loadedCount_ = 0;
    int32_t totalCount_ = 0;
};

}  // namespace tumble
