/*
 * Puts the picture for one key into an Image component. Unlike a text label it keeps no copy of
 * the translations: each refresh looks the key up in the manager's localizationSprite index.
 */
#include "localization/localization_sprite.h"

#include "foundation/game_log.h"
#include "localization/localization_manager.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(LocalizationSprite) {
    t.Base<LocalizationItem>();
}

void LocalizationSprite::OnCreate() {
    LocalizationItem::OnCreate();
    imageComponent = GetComponent<Image>();
}

void LocalizationSprite::OnStart() {
    LocalizationItem::OnStart();
    LocalizationManager* manager = LocalizationManager::Instance();
    // An unknown key is reported here because the refresh itself returns silently when it finds no
    // entry.
    if (!manager->localizationSprite.count(localizationKey))
        GameLog::LogWarning(ToString() + ": no localized image has the key \"" + localizationKey + "\"",
                            this);
    RefreshLocalization(manager->CurrentLanguage());
}

void LocalizationSprite::RefreshLocalization(LanguageEnum _currentLanguage) {
    Image* image = imageComponent.get();
    if (!image) return;
    const LocalizationManager* manager = LocalizationManager::Instance();
    auto entry = manager->localizationSprite.find(localizationKey);
    if (entry == manager->localizationSprite.end()) return;
    auto sprite = entry->second.find(_currentLanguage);
    // An entry whose sprite is null counts as missing too, so the previous picture stays instead
    // of being cleared.
    if (sprite != entry->second.end() && sprite->second) image->sprite = sprite->second;
}

void LocalizationSprite::RefreshLocalization() {
    // Fetched again, so an Image added to the node after creation is picked up.
    imageComponent = GetComponent<Image>();
    RefreshLocalization(LocalizationManager::Instance()->CurrentLanguage());
}

}  // namespace tumble
