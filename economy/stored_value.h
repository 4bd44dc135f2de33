#pragma once

#include <cstdint>
#include <string_view>

namespace tumble {

// Reads an integer the game stored. Absent: the default. Stored under another kind (a damaged value): the
// warning "The stored value of "<key>" is not an integer; <default> is used" and the default; the stored
// value is left as it is, so only a later write of the game replaces it.
int32_t ReadStoredInt(std::string_view key, int32_t defaultValue);
// The same for a reader that polls: the warning is written only while `warned` is false, which it sets.
int32_t ReadStoredInt(std::string_view key, int32_t defaultValue, bool& warned);

}  // namespace tumble
