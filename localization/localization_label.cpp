/*
 * Shows the translations of one key in a Text component. The first frame copies the key's whole
 * dictionary from the manager, so a later language change is answered from stringDict without
 * another lookup. The argument-less refresh fetches both the Text and the dictionary again, which
 * makes it the one to call after the key has changed.
 */
#include "localization/localization_label.h"

#include "foundation/game_log.h"
#include "localization/localization_manager.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(LocalizationLabel) {
    t.Base<LocalizationItem>();
}

namespace {
std::string TextFor(const std::map<LanguageEnum, std::string>& texts, LanguageEnum language,
                    const std::string& key) {
    auto it = texts.find(language);
    return it == texts.end() ? key : it->second;
}
}  // namespace

void LocalizationLabel::OnCreate() {
    LocalizationItem::OnCreate();
    textComponent = GetComponent<Text>();
    if (!textComponent)
        GameLog::LogWarning(ToString() + ": no Text on the node to show the translation in", this);
}

void LocalizationLabel::OnStart() {
    // The base subscribes to LanguageChange before the lookup below, which throws for an unknown
    // key; stringDict then stays empty and a language change shows the key itself.
    LocalizationItem::OnStart();
    LocalizationManager* manager = LocalizationManager::Instance();
    stringDict = manager->GetLocalizationTextDict(localizationKey);
    RefreshLocalization(manager->CurrentLanguage());
}

void LocalizationLabel::RefreshLocalization(LanguageEnum _currentLanguage) {
    if (Text* text = textComponent.get()) text->text = TextFor(stringDict, _currentLanguage, localizationKey);
}

void LocalizationLabel::RefreshLocalization() {
    textComponent = GetComponent<Text>();
    LocalizationManager* manager = LocalizationManager::Instance();
    stringDict = manager->GetLocalizationTextDict(localizationKey);
    const std::string shown = TextFor(stringDict, manager->CurrentLanguage(), localizationKey);
    if (Text* text = textComponent.get()) text->text = shown;
    currentString = shown;
}

}  // namespace tumble
