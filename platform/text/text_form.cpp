/*
 * Turns values into text and fills composite format strings. FormatComposite splits the format
 * into literal characters and placeholders and hands each placeholder's argument to ApplyFormat,
 * which picks the plain text, fixed decimals or padded digits. Fixed decimals end in AppendFixed,
 * which prints the exact decimal expansion of the double and lets AppendRounded cut it, so
 * rounding happens once. The functions share no state; malformed formats and unsuitable arguments
 * are reported as std::invalid_argument.
 */
#include "platform/text/text_form.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace tumble {
namespace {

// The spellings of the non-finite values, or nullptr for a finite one.
const char* NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

// How many decimals the exact binary value of `value` has: a finite double is m * 2^e, and each halving adds
// one decimal. Zero for integers.
int ExactDecimals(double value) {
    int exponent = 0;
    double mantissa =
        std::frexp(std::abs(value), &exponent);  // value = mantissa * 2^exponent, mantissa in [0.5, 1)
    // Zero has to leave here: its bits hold no 1, so the loop below would not end.
    if (mantissa == 0.0) return 0;
    // Scale the mantissa to an integer of 53 bits, then drop its trailing zero bits.
    auto bits = static_cast<uint64_t>(std::ldexp(mantissa, 53));
    // For 0.125 frexp gives 0.5 and exponent -2, so bits is 2^52 and this is -55; 52 shifts later
    // it is -3, hence three decimals. For 6 it ends at 1, which is not negative, hence none.
    int binaryExponent = exponent - 53;
    while ((bits & 1) == 0) {
        bits >>= 1;
        ++binaryExponent;
    }
    return binaryExponent < 0 ? -binaryExponent : 0;
}

// Rounds the plain decimal text "-?digits.digits" in `digits` half away from zero to `decimals` decimals and
// appends it to `out`.
void AppendRounded(std::string& out, char* digits, size_t size, int decimals) {
    // The text must hold more than `decimals` decimals, or the digit at `cut` would not exist. The
    // buffer is changed in place, and `text` views that same buffer, so the deciding digit is read
    // before the carry loop.
    const std::string_view text(digits, size);
    const size_t point = text.find('.');
    // Index of the first dropped digit: in "0.125" with two decimals the point is at 1 and the cut
    // at 4, the '5'. That one digit decides, because the text is exact: 5 or more means at least
    // half, less means below half.
    const size_t cut = point + 1 + static_cast<size_t>(decimals);
    const bool up = text[cut] >= '5';
    // With no decimals the point is dropped as well.
    const size_t kept = decimals == 0 ? point : cut;
    const size_t sign = text[0] == '-' ? 1 : 0;
    bool carry = up;
    // Walks from the last kept digit to the first one after the sign, turning nines into zeros
    // until a digit can take the carry. "9.5" with no decimals keeps "9", which becomes "0" with
    // the carry left over, giving "10".
    for (size_t i = kept; carry && i-- > sign;) {
        char& c = digits[i];
        if (c == '.') continue;
        if (c != '9') {
            ++c;
            carry = false;
        } else {
            c = '0';
        }
    }
    // The sign goes out first so that an extra leading 1 lands between it and the digits.
    out.append(digits, sign);
    if (carry) out += '1';  // 9.99 -> 10.0: one more digit in front
    out.append(digits + sign, kept - sign);
}

// The whole text must be consumed, so "12x" and " 12" are refused, as is a value outside the range
// of double.
double ParseNumber(std::string_view text, std::string_view placeholder) {
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also takes "inf" and "nan", which the text forms never produce.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        throw std::invalid_argument(
            fmt::format("Format placeholder \"{}\": argument \"{}\" is not a number", placeholder, text));
    return value;
}

// Accepts only a complete int64_t: "2.5" stops at the point and throws, and so does
// 9223372036854775808, which is one too large.
int64_t ParseInteger(std::string_view text, std::string_view placeholder) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::invalid_argument(
            fmt::format("Format placeholder \"{}\": argument \"{}\" is not an integer", placeholder, text));
    return value;
}

// An integer's text with `decimals` zeros, exactly (a double would round integers past 2^53), or nullopt
// when the text is not a plain integer.
std::optional<std::string> FixedIntegerText(std::string_view text, int decimals) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto whole = [last](std::from_chars_result result) {
        return result.ec == std::errc() && result.ptr == last;
    };
    std::string digits;
    // The signed attempt covers negative values, the unsigned one the range above int64_t up to
    // 18446744073709551615. Writing the parsed value back drops leading zeros, so "007" becomes
    // "7".
    if (int64_t value = 0; whole(std::from_chars(first, last, value)))
        digits = fmt::format("{}", value);
    else if (uint64_t big = 0; whole(std::from_chars(first, last, big)))
        digits = fmt::format("{}", big);
    else
        return std::nullopt;
    if (decimals > 0) digits.append(1, '.').append(static_cast<size_t>(decimals), '0');
    return digits;
}

// Tries the most exact source first: the stored double, then the digits of an integer, and last
// the text read as a double, as for a string "2.5".
std::string FixedArgument(const FormatArgument& argument, int decimals, std::string_view placeholder) {
    if (const double* number = argument.Number()) return FormatFixed(*number, decimals);
    if (auto integer = FixedIntegerText(argument.Text(), decimals)) return *std::move(integer);
    return FormatFixed(ParseNumber(argument.Text(), placeholder), decimals);
}

// Applies a placeholder's format ("F2", "D3", or none) to the argument.
std::string ApplyFormat(const FormatArgument& argument, std::string_view format,
                        std::string_view placeholder) {
    if (format.empty()) return argument.Text();
    const char kind = format[0];
    int width = -1;  // -1: the format's default
    if (format.size() > 1) {
        const std::string_view digits = format.substr(1);
        int parsed = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
        // from_chars accepts a minus sign for an int, so "F-1" needs the explicit check. The upper
        // bound also limits how many zeros a format can ask for.
        if (error != std::errc() || end != digits.data() + digits.size() || parsed < 0 || parsed > 99)
            throw std::invalid_argument(
                fmt::format("Format placeholder \"{}\": bad precision \"{}\"", placeholder, digits));
        width = parsed;
    }
    switch (kind) {
        case 'F':
        case 'f':
            return FixedArgument(argument, width < 0 ? 2 : width, placeholder);
        case 'D':
        case 'd':
            // Works on the text, so a double of 3, written "3", is accepted while 2.5 throws. The
            // default of 1 adds no padding, since a number has at least one digit.
            return FormatDigits(ParseInteger(argument.Text(), placeholder), width < 0 ? 1 : width);
        default:
            throw std::invalid_argument(
                fmt::format("Format placeholder \"{}\": unknown format \"{}\"", placeholder, format));
    }
}

}  // namespace

std::string TextForm(std::string_view text) {
    return std::string(text);
}

std::string TextForm(bool value) {
    return value ? "True" : "False";
}

std::string TextForm(int64_t value) {
    return fmt::format("{}", value);
}

std::string TextForm(uint64_t value) {
    return fmt::format("{}", value);
}

// fmt's "{}" is the shortest text that reads back to the same value, and writes integral values without ".0".
std::string TextForm(float value) {
    std::string text;
    AppendTextForm(text, value);
    return text;
}

std::string TextForm(double value) {
    std::string text;
    AppendTextForm(text, value);
    return text;
}

void AppendTextForm(std::string& out, std::string_view text) {
    out.append(text);
}

void AppendTextForm(std::string& out, int64_t value) {
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void AppendTextForm(std::string& out, uint64_t value) {
    fmt::format_to(std::back_inserter(out), "{}", value);
}

// Kept apart from the double overload because the shortest text depends on the type: 0.1f gives
// "0.1", but widened to double it would give "0.10000000149011612".
void AppendTextForm(std::string& out, float value) {
    if (const char* special = NonFiniteText(value))
        out.append(special);
    else
        fmt::format_to(std::back_inserter(out), "{}", value);
}

void AppendTextForm(std::string& out, double value) {
    if (const char* special = NonFiniteText(value))
        out.append(special);
    else
        fmt::format_to(std::back_inserter(out), "{}", value);
}

std::string TextForm(const Vector2& value) {
    return "(" + FormatFixed(value.x, 2) + ", " + FormatFixed(value.y, 2) + ")";
}

std::string TextForm(const Vector3& value) {
    return "(" + FormatFixed(value.x, 2) + ", " + FormatFixed(value.y, 2) + ", " + FormatFixed(value.z, 2) +
           ")";
}

std::string TextForm(const Object* object) {
    return object ? object->ToString() : "null";
}

std::string FormatFixed(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, decimals);
    return text;
}

void AppendFixed(std::string& out, double value, int decimals) {
    if (decimals < 0) throw std::invalid_argument(fmt::format("FormatFixed: negative decimals {}", decimals));
    if (const char* special = NonFiniteText(value)) {
        out += special;
        return;
    }
    // Every decimal of the binary value fits: at most 309 digits before the point and 1074 after it.
    char digits[1500];
    const int exact = ExactDecimals(value);
    // Nothing has to be rounded away here; to_chars at most adds zeros, as when 0.5 with two
    // decimals becomes "0.50".
    if (exact <= decimals) {
        const std::to_chars_result done =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        if (done.ec == std::errc()) {
            out.append(digits, done.ptr);
        } else {
            out += fmt::format("{:.{}f}", value, decimals);  // more zeros asked for than the buffer holds
        }
        return;
    }
    // Print every decimal of the binary value, so the rounding below sees the true digits and no earlier
    // rounding can turn 1.00499... into a tie.
    const std::to_chars_result done =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, exact);
    AppendRounded(out, digits, static_cast<size_t>(done.ptr - digits), decimals);
}

std::string FormatDigits(int64_t value, int digits) {
    // Through unsigned so that the most negative value has a magnitude.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string text = fmt::format("{}", magnitude);
    // The test for a positive count comes first because a negative one would turn into a huge
    // size_t. Longer numbers are not cut: 5 with three digits gives "005", 1234 stays "1234".
    if (digits > 0 && text.size() < static_cast<size_t>(digits))
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

// Scans once from left to right, and inserted argument text is not scanned again, so braces inside
// an argument stay as they are. With 7 as the argument, "{{{0}}}" gives "{7}": a literal brace,
// the placeholder, a literal brace.
std::string FormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw std::invalid_argument(
                fmt::format("Format string \"{}\": unmatched '}}' at position {}", format, i));
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first '}' ends the placeholder, so a format cannot contain one.
        const size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos)
            throw std::invalid_argument(
                fmt::format("Format string \"{}\": placeholder at position {} is not closed", format, i));
        // For "{1:F2}" at position 0, close is 5, the body is "1:F2", the index text "1" and the
        // format text "F2". Without a colon, substr takes the whole body as the index.
        const std::string_view placeholder = format.substr(i, close - i + 1);
        const std::string_view body = format.substr(i + 1, close - i - 1);
        const size_t colon = body.find(':');
        const std::string_view indexText = body.substr(0, colon);
        const std::string_view formatText =
            colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
        size_t index = 0;
        const auto [end, error] =
            std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The index must be bare digits: "{}", "{-1}" and "{ 0}" all fail here.
        if (indexText.empty() || error != std::errc() || end != indexText.data() + indexText.size())
            throw std::invalid_argument(fmt::format(
                "Format string \"{}\": placeholder \"{}\" has no valid index", format, placeholder));
        if (index >= arguments.size())
            throw std::invalid_argument(fmt::format(
                "Format string \"{}\": placeholder \"{}\" refers to argument {} but there {} only {}", format,
                placeholder, index, arguments.size() == 1 ? "is" : "are", arguments.size()));
        // "{0:}" is refused here because ApplyFormat would take an empty format for no format at
        // all.
        if (colon != std::string_view::npos && formatText.empty())
            throw std::invalid_argument(fmt::format(
                "Format string \"{}\": placeholder \"{}\" has an empty format", format, placeholder));
        out += ApplyFormat(arguments[index], formatText, placeholder);
        i = close + 1;
    }
    return out;
}

}  // namespace tumble
