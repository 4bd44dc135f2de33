#pragma once

#include <map>
#include <string>

#include "localization/language_enum.h"

namespace tumble {

// One translated entry of the text data asset: its key and its text per language.
struct LocalizationTextDetails {
    std::string Key;
    std::map<LanguageEnum, std::string> TextDict;
};

}  // namespace tumble
