#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/singleton.h"
#include "localization/language_enum.h"
#include "localization/localization_keys.h"
#include "localization/localization_sprite_data_so.h"
#include "localization/localization_text_data_so.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace tumble {

class LocalizationItem;

// Holds the current language and the translations. At its creation it indexes its text and sprite data
// assets once (keys without regard to case, the first entry of a key wins) and gathers the localized
// components already in the loaded scenes; at its first frame it refreshes every registered one. Writing
// the current language raises LanguageChange, to which the localized components listen. The language is
// not stored: every run starts with the one the manager's template sets (content/Singleton/
// LocalizationManager.json), ChineseSimplified when it sets none.
class LocalizationManager : public Singleton<LocalizationManager> {
public:
    using TextDict = std::map<LanguageEnum, std::string>;
    using SpriteDict = std::map<LanguageEnum, Ref<Sprite>>;

    Ref<LocalizationTextData_SO> localzationTextData;      // set by content
    Ref<LocalizationSpriteData_SO> localzationSpriteData;  // set by content

    // The indexes InitLocalization builds; nothing rebuilds them when the assets change.
    std::map<std::string, TextDict, KeyLess> localizationText;
    std::map<std::string, std::map<std::string, std::string>, KeyLess> localizationText2;  // language name ->
                                                                                           // (key -> text)
    std::map<std::string, SpriteDict, KeyLess> localizationSprite;
    // The registered components, in order; a component may be listed twice (nothing checks), and one
    // destroyed without unregistering reads as none and is skipped.
    std::vector<Ref<LocalizationItem>> localizationItems;

    Event<LanguageEnum> LanguageChange;  // raised with the new language when it changes

    LanguageEnum CurrentLanguage() const { return currentLanguage; }
    // The same language again logs "<name>和目标语言一致" and raises nothing.
    void SetCurrentLanguage(LanguageEnum value);
    // The next language in value order, Japanese followed by ChineseSimplified.
    void ChangeLanguage();
    // Every registered component's RefreshLocalization(), in list order.
    void ChangeLanguageByManual();
    // Every registered component's RefreshLocalization(current language), in list order.
    void RefreshData();

    // The text of the key (white space removed, any case) in the current language, or none when the key or
    // its entry for the language is missing. An empty key throws GameError "要改的文本的键为空".
    std::optional<std::string> GetLocalizationText(std::string_view _textKey) const;
    // Every language's text of the key (white space removed, any case). An empty key throws GameError
    // "要获取的文本的键为空"; a missing one throws GameError "没找到对应的键:" followed by the key.
    TextDict GetLocalizationTextDict(std::string_view _textKey) const;
    // The image of the key (any case, nothing removed) in the current language, or null. An empty key
    // throws GameError "要改的图片的键为空".
    Sprite* GetLocalizationSprite(std::string_view _spriteKey) const;

    void RegisterLocalizaitonComponent(LocalizationItem* item);    // appends, duplicates too
    void UnRegisterLocalizationComponent(LocalizationItem* item);  // removes the first occurrence
    int32_t Count() const { return static_cast<int32_t>(localizationItems.size()); }

    // Builds the indexes from the data assets and lists the localized components of the loaded scenes.
    void InitLocalization();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    TUMBLE_REGISTERED(LocalizationManager);
    LanguageEnum currentLanguage = LanguageEnum::ChineseSimplified;  // set by content
};

}  // namespace tumble
