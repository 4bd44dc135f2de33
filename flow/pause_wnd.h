#pragma once

#include "flow/level_choice_wnd.h"

namespace tumble {

// The pause screen. While it is shown game time stands still (time scale 0); closing it always sets the
// time scale back to 1, also when slow motion had set another value before the pause.
//
// Careful: opened from hidden, OnShow runs twice (see UIWindowEntity), so the native advertisement and the
// banner are requested twice.
class PauseWnd : public LevelChoiceWnd<PauseWnd> {
public:
    // Stops game time and asks the advertising layer for a pause native advertisement and its banner.
    void OnShow() override;
    // Starts the hide animation, then sets the time scale to 1.
    void OnHide() override;
};

}  // namespace tumble
