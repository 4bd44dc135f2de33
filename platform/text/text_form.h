#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/enum_traits.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace tumble {

// The text forms of values as the game's log lines and widgets show them. One spelling for each kind:
//   strings as they are; bool "True"/"False"; integers in plain decimal;
//   float/double: the shortest text that reads back to the same value ("1", "0.1", "1E+20" style is not
//   used: "1e+20"), "NaN", "Infinity", "-Infinity";
//   Vector2/3: "(x, y)" / "(x, y, z)" with two decimals each;
//   objects: their ToString(); a null object pointer "null"; enums: the enumerator's name.
std::string TextForm(std::string_view text);
inline std::string TextForm(const std::string& text) {
    return text;
}
inline std::string TextForm(const char* text) {
    return text ? std::string(text) : std::string();
}
std::string TextForm(bool value);
std::string TextForm(int64_t value);
std::string TextForm(uint64_t value);
inline std::string TextForm(int32_t value) {
    return TextForm(static_cast<int64_t>(value));
}
inline std::string TextForm(uint32_t value) {
    return TextForm(static_cast<uint64_t>(value));
}
std::string TextForm(float value);
std::string TextForm(double value);
// The same texts of strings and numbers appended to `out`: no allocation once `out` has room for them.
void AppendTextForm(std::string& out, std::string_view text);
void AppendTextForm(std::string& out, int64_t value);
void AppendTextForm(std::string& out, uint64_t value);
void AppendTextForm(std::string& out, float value);
void AppendTextForm(std::string& out, double value);
inline void AppendTextForm(std::string& out, int32_t value) {
    AppendTextForm(out, static_cast<int64_t>(value));
}
inline void AppendTextForm(std::string& out, uint32_t value) {
    AppendTextForm(out, static_cast<uint64_t>(value));
}
std::string TextForm(const Vector2& value);
std::string TextForm(const Vector3& value);
std::string TextForm(const Object* object);
inline std::string TextForm(const Object& object) {
    return object.ToString();
}
template <typename E>
requires std::is_enum_v<E> std::string TextForm(E value) {
    return std::string(EnumName(value));
}
template <typename T>
requires std::is_base_of_v<Object, T> std::string TextForm(const T* object) {
    return TextForm(static_cast<const Object*>(object));
}

// Fixed decimals ("F2"), the one path for every fixed-decimal text: rounds half away from zero, as the
// displays expect ("0.125" -> "0.13"). The tie is judged on the exact binary value, so 1.005 (really
// 1.00499...) gives "1.00", and a float, which widens to double exactly, is rounded on its own value (0.005f,
// really 0.00499999988..., gives "0.00"). A negative value keeps its sign even when it rounds to zero
// ("-0.00"); non-finite values read as in TextForm. Negative decimals throw std::invalid_argument.
std::string FormatFixed(double value, int decimals);
// The same text appended to `out`, for a display that rebuilds its text each frame into a kept string: no
// allocation once `out` has room for it.
void AppendFixed(std::string& out, double value, int decimals);

// At least `digits` digits, the sign outside them ("D2": -1 -> "-01").
std::string FormatDigits(int64_t value, int digits);

// One argument of FormatComposite: its text form and, for a float or double, the value itself, so that "F"
// rounds the number and not its shortest text read back as a double (0.005f has the text "0.005", whose
// double is above the tie while the float is below it).
class FormatArgument {
public:
    template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, FormatArgument>) FormatArgument(const T& value)
        : text_(TextForm(value)) {
        if constexpr (std::is_floating_point_v<T>) {
            number_ = static_cast<double>(value);
            isNumber_ = true;
        }
    }

    const std::string& Text() const { return text_; }
    // The value of a float or double argument; nullptr for anything else, whose text is read instead.
    const double* Number() const { return isNumber_ ? &number_ : nullptr; }

private:
    std::string text_;
    double number_ = 0;
    bool isNumber_ = false;
};

// Composite formatting with positional placeholders: "{0}-{1}". A placeholder may carry a format: "{1:F2}"
// (fixed decimals, FormatFixed) or "{0:D2}" (minimum digits), applied to a float's or double's value and
// to any other argument's text read as a number (an integer's text exactly). "{{" and "}}" are literal
// braces. "F" alone means "F2", "D" alone no padding. A placeholder past the end of the arguments, a
// malformed or unclosed placeholder, a lone '}', an unknown format or an argument that is not a number for
// its format throws std::invalid_argument naming the placeholder.
std::string FormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments);

}  // namespace tumble
