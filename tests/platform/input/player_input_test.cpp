/*
 * Registers a node template as JSON content, loads and instantiates it, and checks that the
 * PlayerInput component on the copy carries the settings written in the content.
 */
#include <gtest/gtest.h>

#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/input/player_input.h"

namespace tumble {
namespace {

TEST(PlayerInputComponent, ContentSetsItsSettingsAndCopiesKeepThem) {
    Engine engine;
    engine.Resources().RegisterSource("Templates/Player",
                                      Json{{"node",
                                            {{"name", "Player"},
                                             {"components",
                                              {{{"type", "PlayerInput"},
                                                {"defaultControlScheme", "Keyborad"},
                                                {"defaultActionMap", "GamePlay"},
                                                {"neverAutoSwitchControlSchemes", true}}}}}}});
    SceneNode* tmpl = Resources::Load<SceneNode>("Templates/Player");
    ASSERT_NE(tmpl, nullptr);
    // Reads the component from the instance and not from the template, so the checks cover both
    // steps: content into template, and template into copy.
    PlayerInput* input = Instantiate(*tmpl)->GetComponent<PlayerInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->defaultControlScheme, "Keyborad");
    EXPECT_EQ(input->defaultActionMap, "GamePlay");
    EXPECT_TRUE(input->neverAutoSwitchControlSchemes);
}

}  // namespace
}  // namespace tumble
