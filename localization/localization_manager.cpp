/*
 * Turns two data assets into case-insensitive maps at creation and answers text and sprite queries
 * from them for the language it holds. A language change runs through SetCurrentLanguage, which
 * stores the value and raises LanguageChange for the subscribed components. RefreshData and
 * ChangeLanguageByManual bypass the event and call the components in localizationItems directly.
 * The queries read only the maps, so they find no key before InitLocalization has run.
 */
#include "localization/localization_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "localization/localization_item.h"
#include "platform/content/registration.h"
#include "platform/core/errors.h"
#include "platform/log/log.h"

namespace tumble {

TUMBLE_REGISTER(LocalizationManager) {
    t.Base<Component>()
        .Field("localzationTextData", &LocalizationManager::localzationTextData)
        .Field("localzationSpriteData", &LocalizationManager::localzationSpriteData)
        .Field("currentLanguage", &LocalizationManager::currentLanguage)
        .Method("SetCurrentLanguage", &LocalizationManager::SetCurrentLanguage)
        .Method("ChangeLanguage", &LocalizationManager::ChangeLanguage)
        .Method("ChangeLanguageByManual", &LocalizationManager::ChangeLanguageByManual)
        .Method("RefreshData", &LocalizationManager::RefreshData);
}

void LocalizationManager::OnCreate() {
    Singleton<LocalizationManager>::OnCreate();
    if (IsBeingDestroyed()) return;  // a duplicate: the registered manager keeps its own indexes
    InitLocalization();
}

void LocalizationManager::OnStart() {
    Singleton<LocalizationManager>::OnStart();
    RefreshData();
}

void LocalizationManager::InitLocalization() {
    localizationText.clear();
    localizationSprite.clear();
    if (const LocalizationTextData_SO* texts = localzationTextData.get()) {
        for (const LocalizationTextDetails& entry : texts->data) {
            // emplace leaves an existing key untouched, so of two rows whose keys differ only in
            // case the earlier one is kept.
            localizationText.emplace(entry.Key, entry.TextDict);
            for (const auto& [language, text] : entry.TextDict)
                localizationText2[EnumName(language)].emplace(entry.Key, text);
        }
    }
    if (const LocalizationSpriteData_SO* sprites = localzationSpriteData.get()) {
        for (const LocalizationImageDetails& entry : sprites->data)
            localizationSprite.emplace(entry.Key, entry.SpriteDict);
    }
    // The list is rebuilt from the loaded scenes. A component whose own creation brought this
    // manager into being can be found here and then register itself as well, which gives it two
    // entries.
    localizationItems.clear();
    for (LocalizationItem* item : FindObjectsOfType<LocalizationItem>())
        localizationItems.emplace_back(item);
}

void LocalizationManager::SetCurrentLanguage(LanguageEnum value) {
    if (value == currentLanguage) {
        Log::Info(fmt::format("{}和目标语言一致", EnumName(value)));
        return;
    }
    // Stored before the event is raised, so a listener that asks for CurrentLanguage() already
    // gets the new value.
    currentLanguage = value;
    LanguageChange.Invoke(value);
}

void LocalizationManager::ChangeLanguage() {
    // The remainder wraps the cycle of four: value 3 gives (3 + 1) % 4 = 0. A negative value can
    // leave a negative remainder, for example -3 gives -2, which the next line turns into 0.
    const int32_t next = (static_cast<int32_t>(currentLanguage) + 1) % 4;
    SetCurrentLanguage(static_cast<LanguageEnum>(next < 0 ? 0 : next));
}

void LocalizationManager::ChangeLanguageByManual() {
    // A refresh may destroy components of the list, or this manager: the walk holds its own copy.
    const std::vector<Ref<LocalizationItem>> items = localizationItems;
    // Reads as none once this manager is destroyed, which the loop checks before it touches the
    // next component.
    const Ref<LocalizationManager> self(this);
    for (const Ref<LocalizationItem>& ref : items) {
        if (!self) return;
        if (LocalizationItem* item = ref.get()) item->RefreshLocalization();
    }
}

void LocalizationManager::RefreshData() {
    const std::vector<Ref<LocalizationItem>> items = localizationItems;
    // Taken once, so every component of this walk gets the same language even if one of the
    // refreshes switches it.
    const LanguageEnum language = currentLanguage;
    const Ref<LocalizationManager> self(this);
    for (const Ref<LocalizationItem>& ref : items) {
        if (!self) return;
        if (LocalizationItem* item = ref.get()) item->RefreshLocalization(language);
    }
}

std::optional<std::string> LocalizationManager::GetLocalizationText(std::string_view _textKey) const {
    if (_textKey.empty()) throw GameError("要改的文本的键为空");
    // Only white space needs removing, since the map ignores case: "start game" becomes
    // "startgame" and finds "STARTGAME".
    auto entry = localizationText.find(RemoveWhitespace(_textKey));
    if (entry == localizationText.end()) return std::nullopt;
    auto text = entry->second.find(currentLanguage);
    if (text == entry->second.end()) return std::nullopt;
    return text->second;
}

LocalizationManager::TextDict LocalizationManager::GetLocalizationTextDict(std::string_view _textKey) const {
    if (_textKey.empty()) throw GameError("要获取的文本的键为空");
    const std::string key = RemoveWhitespace(_textKey);
    auto entry = localizationText.find(key);
    if (entry == localizationText.end()) throw GameError("没找到对应的键:" + key);
    // Returned by value, so the caller's dictionary is its own and does not follow later changes
    // to the index.
    return entry->second;
}

Sprite* LocalizationManager::GetLocalizationSprite(std::string_view _spriteKey) const {
    if (_spriteKey.empty()) throw GameError("要改的图片的键为空");
    // The key is looked up as given, so a space in it counts. The comparer is transparent, which
    // lets the string_view be searched for without building a string.
    auto entry = localizationSprite.find(_spriteKey);
    if (entry == localizationSprite.end()) return nullptr;
    auto sprite = entry->second.find(currentLanguage);
    if (sprite == entry->second.end()) return nullptr;
    return sprite->second.get();
}

void LocalizationManager::RegisterLocalizaitonComponent(LocalizationItem* item) {
    localizationItems.emplace_back(item);
}

void LocalizationManager::UnRegisterLocalizationComponent(LocalizationItem* item) {
    // The list holds Refs, so the raw pointer is wrapped in one to be compared with them. An item
    // that is not listed leaves the list unchanged.
    const Ref<LocalizationItem> probe(item);
    auto it = std::find(localizationItems.begin(), localizationItems.end(), probe);
    if (it != localizationItems.end()) localizationItems.erase(it);
}

}  // namespace tumble
