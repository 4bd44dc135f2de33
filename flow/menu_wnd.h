#pragma once

#include "platform/core/ref.h"
#include "ui/ui_window_entity.h"

namespace tumble {

class Button;

// The main menu's window. Its buttons, attached at creation: start closes the menu and starts Level1 for one
// stamina; level selection opens the level window over the menu.
class MenuWnd : public UIWindowEntity {
public:
    Ref<Button> StartBtn;
    Ref<Button> SelectLevelBtn;

    // Closes this window whatever follows, then starts Level1 as LevelStart::TryStart does: nothing while a
    // switch runs, and with too little stamina the currency manager's offer shows and nothing loads.
    void StartBtnOnClick();
    void SelectLevelBtnOnClick();

protected:
    void OnCreate() override;
};

}  // namespace tumble
