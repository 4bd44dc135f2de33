/*
 * Finds the Text on its own node once at start, then rewrites its string from the game clock each
 * frame; without a Text, start logs one error and the frames change nothing.
 */
#include "foundation/test_game_time.h"

#include "foundation/game_log.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/scene/scene_node.h"
#include "platform/text/text_form.h"

namespace tumble {

TUMBLE_REGISTER(Test_GameTime) {
    t.Base<Component>().Field("timeText", &Test_GameTime::timeText);
}

void Test_GameTime::OnStart() {
    Component::OnStart();
    timeText = GetComponent<Text>();
    if (!timeText) GameLog::LogError("timeText is not assigned.");
}

void Test_GameTime::OnFrame() {
    Component::OnFrame();
    if (Text* widget = timeText.get()) widget->text = "Time: " + FormatFixed(Time::time(), 2);
}

}  // namespace tumble
