#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/enum_traits.h"

namespace tumble {

// The languages of the game's texts and images; Default stands for none.
enum class LanguageEnum : int32_t {
    Default = -1,
    ChineseSimplified = 0,
    ChineseTraditional = 1,
    English = 2,
    Japanese = 3,
};
TUMBLE_ENUM(LanguageEnum, Default, ChineseSimplified, ChineseTraditional, English, Japanese)

// The translation table's column of a language ("SChinese", "TChinese", "English", "Japanese"; "" for
// Default and values outside the enumeration).
std::string_view LanguageColumn(LanguageEnum language);

}  // namespace tumble
