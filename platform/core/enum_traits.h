#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tumble {

// Names of an enumeration's enumerators, filled by TUMBLE_ENUM. Content reads enums by name or by value;
// log lines print the name.
template <typename E>
struct EnumTraits {
    static constexpr bool known = false;
};

namespace detail {
// Splits the stringised enumerator list "A, B, C" into names.
std::vector<std::string_view> SplitEnumNames(std::string_view list);
}  // namespace detail

// The enumerator's own name, or its number when the value has no name.
template <typename E>
requires std::is_enum_v<E> std::string EnumName(E value) {
    if constexpr (EnumTraits<E>::known) {
        const auto& values = EnumTraits<E>::Values();
        const auto& names = EnumTraits<E>::Names();
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == value) return std::string(names[i]);
    }
    return std::to_string(static_cast<int64_t>(value));
}

// The enumerator with this name, if there is one.
template <typename E>
std::optional<E> EnumFromName(std::string_view name) {
    if constexpr (EnumTraits<E>::known) {
        const auto& values = EnumTraits<E>::Values();
        const auto& names = EnumTraits<E>::Names();
        for (size_t i = 0; i < values.size(); ++i)
            if (names[i] == name) return values[i];
    }
    return std::nullopt;
}

// Whether the value is one of the enumerators (not just any integer cast to E).
template <typename E>
bool EnumIsDefined(E value) {
    if constexpr (EnumTraits<E>::known) {
        for (E v : EnumTraits<E>::Values())
            if (v == value) return true;
    }
    return false;
}

}  // namespace tumble

// Declares the enumerators of E, in order, for names and content: TUMBLE_ENUM(EventId, TransportStart, ...).
// Use it at namespace scope in the namespace tumble, right after the enumeration.
#define TUMBLE_ENUM(E, ...)                                                           \
    template <>                                                                       \
    struct EnumTraits<E> {                                                            \
        static constexpr bool known = true;                                           \
        static const auto& Values() {                                                 \
            static const auto values = [] {                                           \
                using enum E;                                                         \
                return std::array{__VA_ARGS__};                                       \
            }();                                                                      \
            return values;                                                            \
        }                                                                             \
        static const std::vector<std::string_view>& Names() {                         \
            static const auto names = ::tumble::detail::SplitEnumNames(#__VA_ARGS__); \
            return names;                                                             \
        }                                                                             \
    };                                                                                \
    inline std::string ToString(E value) {                                            \
        return ::tumble::EnumName(value);                                             \
    }
