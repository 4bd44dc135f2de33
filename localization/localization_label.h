#pragma once

#include <map>
#include <string>

#include "localization/localization_item.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace tumble {

// A localized text: writes the translation of its key into the Text of its node, in the current language at
// its first frame and again at every language change; a language without a translation shows the key.
//   { "type": "LocalizationLabel", "localizationKey": "START_GAME" }
// Careful: a key that is not in the table fails the label's first frame (logged as the hook's failure).
class LocalizationLabel : public LocalizationItem {
public:
    using LocalizationItem::RefreshLocalization;

    Ref<Text> textComponent;                         // the Text of the node, taken at creation
    std::map<LanguageEnum, std::string> stringDict;  // the key's translations, taken at the first frame
    std::string currentString;                       // what the argument-less refresh wrote last

    void RefreshLocalization(LanguageEnum _currentLanguage) override;
    // Takes the Text and the translations afresh and shows the manager's current language.
    void RefreshLocalization() override;

protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace tumble
