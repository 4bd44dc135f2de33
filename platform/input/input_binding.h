#pragma once

#include <string>
#include <string_view>

namespace tumble {

// One binding of an action to a control path, or a composite and its parts. Used as a mask too: a mask
// matches a binding when each of its non-empty members matches (names, ids, paths and groups compare
// case-insensitively; `groups` match when the two ';'-separated lists share a group).
struct InputBinding {
    std::string name;  // composites: their own name; parts: "up", "down", "left" or "right"
    std::string id;
    std::string path;    // "<Keyboard>/w"; composites: their kind ("2DVector")
    std::string groups;  // control scheme names separated by ';'
    std::string action;  // the action's name
    bool isComposite = false;
    bool isPartOfComposite = false;

    static InputBinding MaskByGroup(std::string_view group);
    static InputBinding MaskByGroups(std::string_view groupsSeparatedBySemicolons);

    // This binding, taken as a mask, matches `binding`.
    bool Matches(const InputBinding& binding) const;
};

}  // namespace tumble
