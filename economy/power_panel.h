#pragma once

#include <cstdint>
#include <optional>

#include "platform/content/registration_fwd.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/time/clock.h"

namespace tumble {

class SceneNode;
class Text;

// The stamina panel: a count of its own (the preference key AdMgr::PlayerPowerKey, apart from the Power
// currency) that grows by one every RegenSeconds of the device clock (Engine::WallClock) up to powerMax,
// checked once per second of scaled time, plus a rewarded advertisement that adds addNum beyond the ceiling.
// The next regeneration is stored as decimal Unix seconds under "nextPowerUp".
//
// Children it needs, found at its first frame: "PowerTag" with "power" (a Text) and "add" (a Button), and
// "PowerAdd" (the confirmation, hidden at the first frame) with "BtnYes", "BtnNo" (Buttons) and "addNum" (a
// Text). Without them it logs an error and does nothing.
//
// Stored times it does not trust: one that is not a decimal 64-bit number is logged and counts as absent (a
// new time is made); one more than RegenSeconds ahead of now (the clock was set back) becomes now +
// RegenSeconds and is logged. A stamina stored under another kind reads as DefaultPower (logged once).
class PowerPanel : public Component {
public:
    static constexpr int64_t RegenSeconds = 300;
    static constexpr const char* NextPowerUpKey = "nextPowerUp";
    static constexpr int32_t kDefaultPower = 20;

    // Raised with the new count after the panel stored a different one (the first default, a regeneration,
    // a reward); an observer point for whoever reports the stamina.
    static Event<int32_t> OnStaminaChange;

    int64_t nextPowerUp = 0;  // Unix seconds (UTC) of the next regeneration, as last read or set
    Ref<SceneNode> powerTag;
    Ref<SceneNode> powerAdd;
    Ref<Text> power;
    int32_t DefaultPower = kDefaultPower;
    int32_t addNum = 10;
    int32_t powerMax = 50;

    // Shows the stamina, schedules itself a second later, then regenerates one point if the time came.
    void ComputePower();
    // Adds without a ceiling and shows the toast "成功获取体力！". Class-level: a reward that arrives after
    // the panel is gone is still granted.
    static void powerGet(int32_t _power);
    static int64_t ToUnixEpochDate(const DateTime& dateTime) { return dateTime.ToUnixSeconds(); }

    int32_t Stamina() const;  // the stored count

    // The buttons' handlers, attached at the first frame.
    void OnAddClick();  // "add": offers the advertisement below the ceiling, else a toast
    void OnYesClick();  // "BtnYes": plays it; the panel stays open
    void OnNoClick();   // "BtnNo": closes the confirmation

protected:
    void OnStart() override;

private:
    TUMBLE_REGISTERED(PowerPanel);
    static int64_t Now();
    // The stored time, checked; empty when absent or not a number (logged).
    std::optional<int64_t> ReadNextPowerUp();
    void SetNewTime();       // now + RegenSeconds, stored
    void CreateNewTime();    // SetNewTime, logged as a new time
    void RegenerateIfDue();  // one point (at most to powerMax) and a new time once nextPowerUp is reached
    static void SetStamina(int32_t value);
    void ShowStamina();
    bool FindChildren();

    Ref<Text> addNumText_;
    mutable bool staminaWarned_ = false;
};

}  // namespace tumble
