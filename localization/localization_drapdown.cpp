/*
 * Fills a dropdown with language names and hands the chosen option to LocalizationManager as the
 * current language. The option's position doubles as the language's number, so the order of the
 * list matters.
 */
#include "localization/localization_drapdown.h"

#include <vector>

#include "foundation/game_log.h"
#include "localization/localization_manager.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(LocalizationDrapdown) {
    t.Base<Component>()
        .Field("AllTextData_SO", &LocalizationDrapdown::AllTextData_SO)
        .Field("currentLanguage", &LocalizationDrapdown::currentLanguage)
        .Field("CurrentLanguague", &LocalizationDrapdown::CurrentLanguague)
        .Method("SetDropdownInfo", &LocalizationDrapdown::SetDropdownInfo)
        .Method("ChangeLanguage", &LocalizationDrapdown::ChangeLanguage);
}

void LocalizationDrapdown::OnCreate() {
    Component::OnCreate();
    // Runs before the subscription because it finds the dropdown, and so that filling the list
    // can't call ChangeLanguage.
    SetDropdownInfo();
    if (Dropdown* dropdown = LanguageSelectedDropdown.get())
        dropdown->onValueChanged.AddListener(
            Delegate<void(int32_t)>::Bind<&LocalizationDrapdown::ChangeLanguage>(this));
}

void LocalizationDrapdown::SetDropdownInfo() {
    LanguageSelectedDropdown = GetComponent<Dropdown>();
    Dropdown* dropdown = LanguageSelectedDropdown.get();
    if (!dropdown) {
        GameLog::LogError(ToString() + ": needs a Dropdown on its node", this);
        return;
    }
    // Cleared before the asset is checked, so a missing asset leaves the list empty.
    dropdown->ClearOptions();
    const LocalizationTextData_SO* texts = AllTextData_SO.get();
    if (!texts) {
        GameLog::LogError(ToString() + ": has no AllTextData_SO to list the languages of", this);
        return;
    }
    // The search doesn't stop at a match, so the last "LANGUAGE" row wins; without one,
    // languageDict keeps what it had.
    for (const LocalizationTextDetails& entry : texts->data)
        if (entry.Key == "LANGUAGE") languageDict = entry.TextDict;
    std::vector<std::string> names;
    // The map runs in ascending enum order, so with languages 0 to 3 present, option 2 is English.
    // An entry for Default (-1) would shift every option by one.
    for (const auto& [language, name] : languageDict)
        names.push_back(name);
    dropdown->AddOptions(names);
}

void LocalizationDrapdown::ChangeLanguage(int32_t _index) {
    LocalizationManager::Instance()->SetCurrentLanguage(static_cast<LanguageEnum>(_index));
}

}  // namespace tumble
