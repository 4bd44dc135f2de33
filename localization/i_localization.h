#pragma once

#include <string>

#include "localization/language_enum.h"

namespace tumble {

// What a localized component offers: the key it shows, and a refresh for a language.
class ILocalization {
public:
    virtual ~ILocalization() = default;

    virtual std::string LocalizationKey() const = 0;
    virtual void SetLocalizationKey(std::string key) = 0;
    virtual void RefreshLocalization(LanguageEnum /*_currentLanguage*/) {}
};

}  // namespace tumble
