/*
 * Cuts a comma-separated list into trimmed names, which are views into the caller's text, so that
 * text must outlive them.
 */
#include "platform/core/enum_traits.h"

namespace tumble::detail {

std::vector<std::string_view> SplitEnumNames(std::string_view list) {
    std::vector<std::string_view> names;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\n'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\n'))
            name.remove_suffix(1);
        if (!name.empty()) names.push_back(name);
        // After the last name, npos + 1 would wrap to 0 and the loop would never end.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return names;
}

}  // namespace tumble::detail
