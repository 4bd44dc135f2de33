#pragma once

#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "ui/ui_window_entity.h"

namespace tumble {

class Text;

// The window that covers the screen while ScenarioMgr switches scenes. It belongs to no group and is not
// registered with UIMgr: the manager makes it from its template and keeps it across scene loads. Showing
// it tells the manager to start loading (StartLoadTargetScene); hiding it raises GameStart at once, while
// its hide animation still plays.
class LoadingWnd : public UIWindowEntity {
public:
    Ref<Text> progressBar;  // the percentage; may be unset

    // progress <= 1 shows the whole percentage cut toward zero, "100%" from 0.98 on; above 1 nothing changes.
    void Refresh(float progress);

    void OnShow() override;        // the base steps, then StartLoadTargetScene
    void OnOpenFinish() override;  // the base log line, then StartLoadTargetScene
    void OnHide() override;        // the hide animation, StartUnLoadLoadingScene, then GameStart
    void OnHideFinish() override;  // hidden, StartUnLoadLoadingScene

protected:
    void OnStart() override;  // "0%"

private:
    TUMBLE_REGISTERED(LoadingWnd);
};

}  // namespace tumble
