#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/type_info.h"

namespace tumble {

class PlainFile;

// The deepest nesting of arrays and objects that any reader of outside data accepts. Real content nests a
// few dozen levels (a node in a node's children is two); the limit keeps the readers, which recurse per
// level, far from the end of the stack.
inline constexpr size_t kMaxJsonDepth = 256;

// Parses outside JSON text. Every failure (bad syntax, a number no double holds, nesting deeper than
// kMaxJsonDepth) is a ContentError naming `file` and the JSON pointer of the value it was reading; no error
// of the JSON library escapes.
Json ParseJsonText(std::string_view text, const std::string& file);
// Reads and parses a file the same way; a file that cannot be read is a ContentError too.
Json ReadJsonFile(const std::filesystem::path& file);
// Reads and parses a file opened already, from where it stands to its end (it was just opened: the start).
Json ReadJsonFile(const PlainFile& opened, const std::string& file);

// A member name as one token of a JSON pointer: "~" becomes "~0" and "/" becomes "~1".
std::string JsonPointerToken(std::string_view key);

}  // namespace tumble
