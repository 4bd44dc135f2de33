#pragma once

#include <cstdint>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Button;
class Text;

// The treasure chest: a window (template `Publishing/TreasureWnd`) that offers `rewardCoins` coins for a
// rewarded advertisement. Its open button plays the advertisement through AdMgr; only a completed one grants
// the chest, once, by raising OnTreasureGranted, and then the window closes. An advertisement that is closed
// early or has no fill grants nothing and leaves the window open for another try or the close button.
//
// The layer cannot reach the game's currencies, so the game adds the coins itself: it adds a handler to
// OnTreasureGranted (class-level, it outlives scenes) that receives the number of coins.
class TreasureWnd : public Component {
public:
    static constexpr const char* TemplatePath = "Publishing/TreasureWnd";

    // Opens the treasure-chest window; the caller does not wait. One is open at a time: a second Open while
    // one is open does nothing.
    static void Open();
    static bool IsOpen();
    static Event<int32_t> OnTreasureGranted;  // the chest's coins, after a completed advertisement

    int32_t rewardCoins = 200;
    Ref<Text> rewardText;  // shows the coins, written by code
    Ref<Button> openBtn;   // not interactable while the advertisement plays
    Ref<Button> closeBtn;

    void OnOpenClick();
    void OnCloseClick();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    bool waiting_ = false;  // its advertisement plays
    bool granted_ = false;
};

}  // namespace tumble
