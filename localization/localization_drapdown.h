#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "localization/language_enum.h"
#include "localization/localization_text_data_so.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/dropdown.h"

namespace tumble {

// The language dropdown: at its creation it fills the Dropdown of its node with the language names of the
// "LANGUAGE" row of its text data asset (option i is language i), and a chosen option becomes the current
// language.
//   { "type": "LocalizationDrapdown", "AllTextData_SO": {"asset": "Localization/TextData"} }
class LocalizationDrapdown : public Component {
public:
    Ref<Dropdown> LanguageSelectedDropdown;            // the Dropdown of the node, taken at creation
    std::map<LanguageEnum, std::string> languageDict;  // the language names shown, by language
    Ref<LocalizationTextData_SO> AllTextData_SO;       // set by content
    LanguageEnum currentLanguage = LanguageEnum::ChineseSimplified;   // set by content; nothing reads it
    LanguageEnum CurrentLanguague = LanguageEnum::ChineseSimplified;  // set by content; nothing reads it

    // Takes the node's Dropdown and lists the languages, replacing its options.
    void SetDropdownInfo();
    // The option chosen: the language with that value becomes current.
    void ChangeLanguage(int32_t _index);

protected:
    void OnCreate() override;
};

}  // namespace tumble
