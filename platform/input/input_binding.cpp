/*
 * Builds group masks and tests bindings against them. Matches treats the object it is called on as
 * the mask and requires its filled members to fit, so a mask without any fits every binding.
 */
#include "platform/input/input_binding.h"

#include <vector>

#include "platform/input/detail/control_path.h"

namespace tumble {

namespace {

std::string_view StripBraces(std::string_view id) {
    if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
    return id;
}

// Splits at semicolons and drops empty pieces: "A;;B;" gives "A" and "B". The views point into the
// argument, which must outlive them.
std::vector<std::string_view> Groups(std::string_view list) {
    std::vector<std::string_view> groups;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start) groups.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return groups;
}

}  // namespace

InputBinding InputBinding::MaskByGroup(std::string_view group) {
    InputBinding mask;
    mask.groups = std::string(group);
    return mask;
}

// Same as MaskByGroup, since Matches does the splitting.
InputBinding InputBinding::MaskByGroups(std::string_view groupsSeparatedBySemicolons) {
    return MaskByGroup(groupsSeparatedBySemicolons);
}

bool InputBinding::Matches(const InputBinding& binding) const {
    using detail::EqualsIgnoreCase;
    if (!name.empty() && !EqualsIgnoreCase(name, binding.name)) return false;
    if (!id.empty() && StripBraces(id) != StripBraces(binding.id)) return false;
    if (!path.empty() && !EqualsIgnoreCase(path, binding.path)) return false;
    if (!action.empty() && !EqualsIgnoreCase(action, binding.action)) return false;
    // One common group is enough: mask "A;B" fits "B;C". A binding without groups fails a mask
    // that has them.
    if (!groups.empty()) {
        bool shared = false;
        for (std::string_view mine : Groups(groups))
            for (std::string_view theirs : Groups(binding.groups))
                shared = shared || EqualsIgnoreCase(mine, theirs);
        if (!shared) return false;
    }
    return true;
}

}  // namespace tumble
