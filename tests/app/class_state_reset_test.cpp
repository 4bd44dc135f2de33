/*
 * Checks that ResetStaticState puts back state the game keeps in static members, which would
 * otherwise carry over from one run to the next in the same process. A table holds a row per owner
 * with two functions: dirty changes the state and fresh tells whether it has its starting value.
 * The loop takes the rows in turn through dirty, fresh, reset and fresh again. A new static member
 * needs a check in its owner's row, since a row sees only what its fresh reads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "entities/team_mgr.h"
#include "foundation/event_mgr.h"
#include "foundation/game_log.h"
#include "foundation/reference_pool.h"
#include "foundation/save_system.h"
#include "input/attack_btn.h"
#include "input/input_mgr.h"
#include "input/interact_btn.h"
#include "input/jump_btn.h"
#include "input/look_delta.h"
#include "input/move_stick.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs.h"
#include "ui/ui_event_args.h"
#include "ui/ui_mgr.h"

namespace tumble {
namespace {

// Each row dirties one owner's class-level state as a run of the game would and says whether it is back to
// what a fresh process has. No engine runs here, as the reset requires.
struct Owner {
    const char* name;
    std::function<void()> dirty;
    // Called twice a row: it must be false after dirty and true after the reset.
    std::function<bool()> fresh;
};

TEST(ClassStateReset, EveryOwnerIsBackToAFreshProcessAfterTheReset) {
    const Owner owners[] = {
        {"event bus", [] { EventMgr::AddHandler(EventId::GameStart, Delegate<void()>([] {})); },
         [] { return EventMgr::eventHandlerDict.empty(); }},
        {"reference pool", [] { ReferencePool::Acquire<OpenUIWndSuccessEventArgs>(); },
         [] { return ReferencePool::referenceContainerDict.empty(); }},
        {"game log switches", [] { GameLog::errorLogEnable = GameLog::logEnable = false; },
         [] { return GameLog::logEnable && GameLog::errorLogEnable; }},
        {"move stick",
         [] {
             // Value and subscriber are both dirtied, as a reset that cleared the vectors but kept
             // the handler would still call into the old run.
             MoveStick::input = MoveStick::inputNormal = {1, 0};
             MoveStick::OnMoveInputChanged.Add([](Vector2) {});
         },
         [] {
             return MoveStick::input == Vector2(0, 0) && MoveStick::inputNormal == Vector2(0, 0) &&
                    MoveStick::OnMoveInputChanged.Empty();
         }},
        {"look delta",
         [] {
             LookDelta::CurDelta = {3, 4};
             LookDelta::OnLookDeltaChanged.Add([](Vector2) {});
         },
         [] { return LookDelta::CurDelta == Vector2(0, 0) && LookDelta::OnLookDeltaChanged.Empty(); }},
        {"momentary buttons",
         [] {
             JumpBtn::IsPressed = JumpBtn::IsDown = AttackBtn::IsUp = true;
             JumpBtn::OnJumpBtnPressed.Add([] {});
         },
         [] {
             // The tests are joined with "and", so a single flag left set or a handler left behind
             // fails the row.
             return !JumpBtn::IsPressed && !JumpBtn::IsDown && !AttackBtn::IsUp &&
                    JumpBtn::OnJumpBtnPressed.Empty();
         }},
        {"interact button",
         [] {
             InteractBtn::SetIsPressed(true);
             InteractBtn::OnInteractBtnPressed.Add([] {});
         },
         [] { return !InteractBtn::IsPressed() && InteractBtn::OnInteractBtnPressed.Empty(); }},
        {"input type", [] { InputMgr::SetInputType(InputType::Keyboard); },
         [] { return InputMgr::InputType() == InputType::Touch; }},
        {"teams",
         [] {
             TeamMgr::Clear();
             TeamMgr::RegisterTeam("Pirates", {TeamId::Team7});
             TeamMgr::SetCurrentPlayerTeamId(TeamId::Team7);
         },
         [] {
             // Two names are asked for: Team7 must lose "Pirates", and Team1, which this row does
             // not register, must have its default name after the Clear.
             return TeamMgr::GetTeamName(TeamId::Team7) == "Neutral" &&
                    TeamMgr::GetTeamName(TeamId::Team1) == "Team1" &&
                    TeamMgr::GetCurrentPlayerTeamId() == TeamId::None;
         }},
        {"save system",
         [] {
             SaveSystem::CacheData("coins", 3);
             SaveSystem::curSaveData.saveName = "Slot 9";
             SaveSystem::saveDataList.emplace_back();
         },
         [] {
             // A fresh current save has a name, so emptiness is no test for it.
             return SaveSystem::cache.empty() && SaveSystem::saveDataList.empty() &&
                    SaveSystem::curSaveData.saveName == "DefaultSave";
         }},
        {"window manager maps", [] { UIMgr::openedGroups.emplace_back(); },
         [] { return UIMgr::openedGroups.empty() && UIMgr::windowDict.empty() && UIMgr::groupDict.empty(); }},
        {"preference store",
         [] { Prefs::Configure(Prefs::DefaultFile().parent_path() / "elsewhere.sqlite3"); },
         [] { return Prefs::Store().File() == Prefs::DefaultFile(); }},
    };
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.name);
        owner.dirty();
        // Guards against a row that proves nothing: if dirty had no effect, the check after the
        // reset would pass by itself.
        ASSERT_FALSE(owner.fresh()) << "the row does not dirty its state";
        detail::ResetStaticState();
        EXPECT_TRUE(owner.fresh());
    }
    // The last row's fresh goes through Prefs::Store(), so the store is closed here and not left
    // to later tests in the process.
    Prefs::Close();
}

}  // namespace
}  // namespace tumble
