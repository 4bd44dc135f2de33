/*
 * Cleans and orders localization keys byte by byte, with no locale involved. The two string
 * functions build a new string and leave their input alone, and KeyLess folds case while
 * comparing, so a key cleaned of white space still finds a table key stored in upper case.
 */
#include "localization/localization_keys.h"

#include <algorithm>

namespace tumble {

namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The byte length of the white-space character at the start of `text`, or 0 when it starts otherwise.
size_t WhitespaceLength(std::string_view text) {
    // An index past the end reads as 0, so a multi-byte character cut off at the end of the text
    // matches none of the patterns.
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned char lead = byte(0);
    if (lead == ' ' || (lead >= '\t' && lead <= '\r')) return 1;
    if (lead == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;  // U+0085, U+00A0
    if (lead == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;    // U+1680
    if (lead == 0xE2 && byte(1) == 0x80) {
        const unsigned char last = byte(2);
        if ((last >= 0x80 && last <= 0x8A) || last == 0xA8 || last == 0xA9 || last == 0xAF)
            return 3;  // U+2000..U+200A, U+2028, U+2029, U+202F
    }
    if (lead == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;  // U+205F
    if (lead == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;  // U+3000
    return 0;
}

}  // namespace

std::string NormaliseImportedKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key)
        if (c != ' ') out += AsciiUpper(c);
    return out;
}

std::string RemoveWhitespace(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (size_t i = 0; i < key.size();) {
        if (size_t length = WhitespaceLength(key.substr(i))) {
            i += length;
            continue;
        }
        // Other bytes are copied singly; the trailing bytes of a UTF-8 character lie in 0x80..0xBF
        // and cannot pass for a lead byte tested above.
        out += key[i++];
    }
    return out;
}

bool KeyLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Bytes compare as unsigned, so non-ASCII ones sort after ASCII whether or not char is
        // signed.
        return static_cast<unsigned char>(AsciiUpper(x)) < static_cast<unsigned char>(AsciiUpper(y));
    });
}

}  // namespace tumble
