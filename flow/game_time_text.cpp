/*
 * Copies the countdown from GameState's class-level time into a label, as minutes and seconds or
 * as plain seconds. It polls the value each frame and does not subscribe to OnTimeChanged, so it
 * needs no GameState object.
 */
#include "flow/game_time_text.h"

#include <cmath>

#include "flow/game_state.h"
#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"
#include "platform/text/text_form.h"
#include "platform/ui/text.h"

namespace tumble {

TUMBLE_REGISTER(GameTimeText) {
    t.Base<Component>()
        .Field("text", &GameTimeText::text)
        .Field("showMinutes", &GameTimeText::showMinutes)
        .Method("Refresh", &GameTimeText::Refresh);
}

void GameTimeText::OnCreate() {
    Component::OnCreate();
    text = GetComponent<Text>();
}

void GameTimeText::OnEnable() {
    Component::OnEnable();
    Refresh();
}

void GameTimeText::OnStart() {
    Component::OnStart();
    Refresh();
}

void GameTimeText::OnFrame() {
    Refresh();
}

void GameTimeText::Refresh() {
    Text* label = text.get();
    if (!label) return;
    if (!showMinutes) {
        // Rounding up keeps a started second visible: 12.3 shows as 13.
        label->text = TextForm(static_cast<int64_t>(std::ceil(GameState::GetRemainingTimeSeconds())));
        return;
    }
    const float minutes = GameState::GetRemainingTimeMinutes();
    const float whole = std::floor(minutes);
    // The fraction left after the whole minutes becomes seconds: 90 s is 1.5 minutes, so 0.5 * 60
    // gives 30 and the label reads "01:30".
    const auto seconds = static_cast<int64_t>(std::floor((minutes - whole) * 60));
    label->text = FormatDigits(static_cast<int64_t>(whole), 2) + ":" + FormatDigits(seconds, 2);
}

}  // namespace tumble
