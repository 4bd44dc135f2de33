#include <gtest/gtest.h>

#include <string>

#include "flow/game_state.h"
#include "flow/scenario_mgr.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

class ShippedBuildList : public testing::EngineFixture {
protected:
    ShippedBuildList() : EngineFixture(testing::ContentSettings()) {}
};

// Each scenario's build index is its scene of the same name, and every scene of the list loads as shipped:
// a level brings one game state, the start-up scene and the menu none; the arena follows the levels.
TEST_F(ShippedBuildList, EveryScenarioLoadsItsOwnSceneAndTheArenaComesAfterTheLevels) {
    ASSERT_EQ(engine.Project().scenes.size(), EnumTraits<ScenarioEnum>::Values().size() + 1);
    for (ScenarioEnum scenario : EnumTraits<ScenarioEnum>::Values()) {
        SCOPED_TRACE(EnumName(scenario));
        const auto index = static_cast<int32_t>(scenario);
        ASSERT_NO_THROW(engine.LoadScene(index));
        Frame();
        EXPECT_EQ(engine.ActiveScene().BuildIndex(), index);
        EXPECT_EQ(engine.ActiveScene().Path(), "Scenes/" + EnumName(scenario));
        EXPECT_EQ(ScenarioMgr::Instance()->CurrentScenario(), scenario);
        const bool level = scenario >= ScenarioEnum::Level1 && scenario <= ScenarioEnum::level8;
        EXPECT_EQ(engine.FindObjectsOfType<GameState>().size(), level ? 1u : 0u);
    }
    EXPECT_EQ(engine.Project().scenes.back(), "Scenes/Arena");
    EXPECT_NO_THROW(engine.LoadScene(static_cast<int32_t>(engine.Project().scenes.size()) - 1));
    EXPECT_EQ(engine.ActiveScene().Name(), "Arena");
}

}  // namespace
}  // namespace tumble
