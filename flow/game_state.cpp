/*
 * Moves a run between playing, won, failed and snake death, and opens or closes the matching
 * windows. Player death and revival arrive as events, while the countdown advances each frame and
 * tells its listeners. The state belongs to the component, but the active flag and the remaining
 * time are shared by the class, so both the state and the flag must change together.
 */
#include "flow/game_state.h"

#include "flow/fail_wnd.h"
#include "flow/snake_die_wnd.h"
#include "flow/win_wnd.h"
#include "foundation/event_mgr.h"
#include "platform/content/registration.h"
#include "platform/core/ref.h"
#include "platform/core/static_state.h"
#include "platform/engine/time.h"
#include "platform/publishing/analytics.h"
#include "ui/ui_mgr.h"

namespace tumble {

TUMBLE_REGISTER(GameState) {
    t.Base<Component>()
        .Field("gameState", &GameState::gameState)
        .Method("FinishWin", &GameState::FinishWin)
        .Method("FinishFail", &GameState::FinishFail)
        .Method("OpenFailWnd", &GameState::OpenFailWnd)
        .Method("RevivePlayer", &GameState::RevivePlayer)
        .Method("SnakeDie", &GameState::SnakeDie);
}

TUMBLE_STATIC_RESET {
    GameState::remainingTime = 0;
    GameState::isGameActive = true;
    GameState::OnTimeChanged.Clear();
}

void GameState::OnCreate() {
    Component::OnCreate();
    isGameActive = true;
}

void GameState::OnEnable() {
    Component::OnEnable();
    EventMgr::AddHandler(EventId::PlayerDeath, Delegate<void()>::Bind<&GameState::FinishFail>(this));
    EventMgr::AddHandler(EventId::PlayerRevive, Delegate<void()>::Bind<&GameState::RevivePlayer>(this));
}

// Each delegate is built from the same method and object as in OnEnable, which is how the handler
// to remove is identified.
void GameState::OnDisable() {
    EventMgr::RemoveHandler(EventId::PlayerDeath, Delegate<void()>::Bind<&GameState::FinishFail>(this));
    EventMgr::RemoveHandler(EventId::PlayerRevive, Delegate<void()>::Bind<&GameState::RevivePlayer>(this));
    Component::OnDisable();
}

void GameState::OnFrame() {
    // The snake death state is not listed here; the countdown stops for it because SnakeDie clears
    // isGameActive.
    if (!isGameActive || gameState == GameStateType::Win || gameState == GameStateType::Fail) return;
    remainingTime -= Time::deltaTime();
    OnTimeChanged.Invoke();
}

void GameState::FinishWin() {
    if (gameState == GameStateType::Win || gameState == GameStateType::Fail) return;
    gameState = GameStateType::Win;
    isGameActive = false;
    Analytics::LevelCompleted(Node().GetScene()->BuildIndex());
    UIMgr::OpenWnd<WinWnd>();
}

void GameState::FinishFail() {
    gameState = GameStateType::Fail;
    isGameActive = false;
    // The string must match the method name registered above, since the call is made by name.
    Invoke("OpenFailWnd", 1.0f);
}

void GameState::OpenFailWnd() {
    UIMgr::OpenWnd<FailWnd>();
}

void GameState::RevivePlayer() {
    // Closing a window may destroy this component, so the Ref is checked before going on.
    const Ref<GameState> self(this);
    if (gameState == GameStateType::Fail) {
        gameState = GameStateType::Wait;
        isGameActive = true;
        UIMgr::CloseWnd<FailWnd>();
        if (!self) return;
    }
    if (gameState == GameStateType::SnakeDie) {
        // The state leaves SnakeDie before the event is raised below. That event reaches this
        // handler again while it is enabled, and the nested call finds Wait and does nothing
        // instead of recursing.
        gameState = GameStateType::Wait;
        isGameActive = true;
        UIMgr::CloseWnd<FailWnd>();
        if (!self) return;
        EventMgr::CallEvent(EventId::PlayerRevive);
    }
}

void GameState::SnakeDie() {
    gameState = GameStateType::SnakeDie;
    isGameActive = false;
    UIMgr::OpenWnd<SnakeDieWnd>();
}

}  // namespace tumble
