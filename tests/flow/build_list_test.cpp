#include <gtest/gtest.h>

#include <string>

#include "flow/game_state.h"
#include "flow/scenario_mgr.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"
#include "ui/in_game_group.h"
#include "ui/menu_group.h"
#include "ui/ui_mgr.h"

namespace tumble {
namespace {

class ShippedBuildList : public testing::EngineFixture {
protected:
    ShippedBuildList() : EngineFixture(testing::ContentSettings()) {}
};

// Each scenario's build index is its scene of the same name, and every scene of the list loads as shipped:
// the menu brings its group, a level its game state and the in-game group; the arena follows the levels.
TEST_F(ShippedBuildList, EveryScenarioLoadsItsOwnSceneAndTheArenaComesAfterTheLevels) {
    ASSERT_EQ(engine.Project().scenes.size(), EnumTraits<ScenarioEnum>::Values().size() + 1);
    for (ScenarioEnum scenario : EnumTraits<ScenarioEnum>::Values()) {
        SCOPED_TRACE(EnumName(scenario));
        const auto index = static_cast<int32_t>(scenario);
        UIMgr::Clear();  // groups survive scene loads: forget those of the scene before
        Frame();
        ASSERT_NO_THROW(engine.LoadScene(index));
        Frame();
        EXPECT_EQ(engine.ActiveScene().BuildIndex(), index);
        EXPECT_EQ(engine.ActiveScene().Path(), "Scenes/" + EnumName(scenario));
        EXPECT_EQ(ScenarioMgr::Instance()->CurrentScenario(), scenario);
        const bool level = scenario >= ScenarioEnum::Level1 && scenario <= ScenarioEnum::level8;
        EXPECT_EQ(engine.FindObjectsOfType<GameState>().size(), level ? 1u : 0u);
        EXPECT_EQ(UIMgr::GetGroup<InGameGroup>() != nullptr, level);
        EXPECT_EQ(UIMgr::GetGroup<MenuGroup>() != nullptr, scenario == ScenarioEnum::Menu);
    }
    EXPECT_EQ(engine.Project().scenes.back(), "Scenes/Arena");
    EXPECT_NO_THROW(engine.LoadScene(static_cast<int32_t>(engine.Project().scenes.size()) - 1));
    EXPECT_EQ(engine.ActiveScene().Name(), "Arena");
}

// Switching between the shipped menu and a level shows the group of the scene entered and hides the other
// (groups survive scene loads).
TEST_F(ShippedBuildList, ASwitchShowsTheGroupOfTheSceneItEnters) {
    engine.LoadScene(static_cast<int32_t>(ScenarioEnum::Menu));
    Frame();
    for (ScenarioEnum target : {ScenarioEnum::level5, ScenarioEnum::Menu, ScenarioEnum::Level1}) {
        SCOPED_TRACE(EnumName(target));
        ScenarioMgr::Instance()->SwitchScenario(target);
        FramesUntil([] { return !ScenarioMgr::Instance()->IsSwitching(); }, 400);
        const bool level = target != ScenarioEnum::Menu;
        UIGroupEntity* entered = level ? UIMgr::GetGroup<InGameGroup>() : UIMgr::GetGroup<MenuGroup>();
        UIGroupEntity* left = level ? UIMgr::GetGroup<MenuGroup>() : UIMgr::GetGroup<InGameGroup>();
        ASSERT_NE(entered, nullptr);
        EXPECT_TRUE(entered->Visible());
        if (left) {
            EXPECT_FALSE(left->Visible());
        }
    }
}

}  // namespace
}  // namespace tumble
