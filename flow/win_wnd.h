#pragma once

#include "flow/level_choice_wnd.h"

namespace tumble {

// The won-level screen, opened by the game state. Its continue button only closes it: the player stays in
// the finished level.
//
// Careful: opened from hidden, OnShow runs twice (see UIWindowEntity), and so does its treasure check.
class WinWnd : public LevelChoiceWnd<WinWnd> {
public:
    // On the VivoApk channel, opens the treasure chest when the advertising layer allows it.
    void OnShow() override;
};

}  // namespace tumble
