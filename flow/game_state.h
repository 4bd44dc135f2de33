#pragma once

#include <cstdint>

#include "platform/content/registration_fwd.h"
#include "platform/core/enum_traits.h"
#include "platform/core/event.h"
#include "platform/scene/component.h"

namespace tumble {

enum class GameStateType : int32_t {
    Wait = 0,  // playing
    Win = 1,
    Finish = 2,  // declared; never entered
    Fail = 3,
    SnakeDie = 4,
};
TUMBLE_ENUM(GameStateType, Wait, Win, Finish, Fail, SnakeDie)

// How a run of a level ends, one per level scene. Listens for PlayerDeath (-> FinishFail) and PlayerRevive
// (-> RevivePlayer) while enabled; FinishWin and SnakeDie are called by the level's wiring. The countdown
// and the active flag are class-level: they outlive the scene, except that a new GameState starts its run
// in play (isGameActive := true), so a level restarted after a win counts down again.
//
//   Wait --FinishWin--> Win (win window)     any --PlayerDeath--> Fail (fail window 1 s later, scaled)
//   any --SnakeDie--> SnakeDie (its window)  Fail --PlayerRevive--> Wait (fail window closes)
//   SnakeDie --PlayerRevive--> Wait, closes the fail window and raises PlayerRevive once more
// FinishWin in Win or Fail and PlayerRevive in Wait or Win change nothing.
class GameState : public Component {
public:
    static inline float remainingTime = 0;   // seconds; only ever decreases (nothing sets a limit)
    static inline bool isGameActive = true;  // whether the run is in play
    static inline Event<> OnTimeChanged;     // after each countdown step

    GameStateType State() const { return gameState; }

    static float GetRemainingTimeMinutes() { return remainingTime / 60.0f; }
    static float GetRemainingTimeSeconds() { return remainingTime; }

    void FinishWin();
    void FinishFail();
    void OpenFailWnd();  // called by name, one second after FinishFail
    void RevivePlayer();
    void SnakeDie();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    TUMBLE_REGISTERED(GameState);
    GameStateType gameState = GameStateType::Wait;
};

}  // namespace tumble
