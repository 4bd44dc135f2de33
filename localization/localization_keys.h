#pragma once

#include <string>
#include <string_view>

namespace tumble {

// How localization keys are written and compared. Keys are ASCII words in practice; case is folded for
// ASCII letters only, so other characters must match exactly.

// A key as the table import stores it: every space (U+0020) removed, ASCII letters upper-cased.
std::string NormaliseImportedKey(std::string_view key);
// A key as text lookups ask for it: every white-space character removed (the ASCII ones, U+0085, U+00A0,
// U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000), case kept.
std::string RemoveWhitespace(std::string_view key);

// Ordinal order without regard to ASCII case: the order of the case-insensitive indexes.
struct KeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace tumble
