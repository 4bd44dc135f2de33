/*
 * Copies a chosen node's name into the text components found beside this one, as an authoring
 * step.
 */
#include "player/text_with_go_name.h"

#include <string>

#include "platform/content/registration.h"
#include "platform/ui/text.h"
#include "platform/ui/world_text.h"

namespace tumble {

TUMBLE_REGISTER(TextWithGoName) {
    t.Base<Component>()
        .Field("text", &TextWithGoName::text)
        .Field("rendererText", &TextWithGoName::rendererText)
        .Field("withTargetGo", &TextWithGoName::withTargetGo)
        .Method("Reset", &TextWithGoName::Reset)
        .Method("OnValidate", &TextWithGoName::OnValidate);
}

void TextWithGoName::Reset() {
    // Both refs are overwritten, so a text picked by hand is lost on a reset.
    text = GetComponent<Text>();
    rendererText = GetComponent<WorldText>();
}

void TextWithGoName::OnValidate() {
    const SceneNode* named = withTargetGo.get();
    // Without a target both texts keep their wording; clearing the field blanks nothing.
    if (!named) return;
    const std::string name(named->Name());
    if (Text* ui = text.get()) ui->text = name;
    if (WorldText* world = rendererText.get()) world->text = name;
}

}  // namespace tumble
