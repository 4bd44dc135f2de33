#include "platform/files/contained_path.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <system_error>

namespace tumble {

namespace fs = std::filesystem;

namespace {

// More links than this on one path are taken as a loop, as the system does.
constexpr int kMaxLinks = 40;

// The absolute path with every link followed. weakly_canonical follows the links of the part that exists
// and takes the rest as written, which would leave a link whose target does not exist yet (a file made
// through it lands at the target) unresolved; those are followed here. nullopt when it cannot be resolved.
std::optional<fs::path> Resolve(fs::path path) {
    std::error_code error;
    for (int links = 0; links <= kMaxLinks; ++links) {
        path = fs::weakly_canonical(fs::absolute(path, error), error);
        if (error) return std::nullopt;
        fs::path prefix;
        bool followed = false;
        for (auto part = path.begin(); part != path.end() && !followed; ++part) {
            prefix /= *part;
            std::error_code missing;  // a part that does not exist is no link
            if (!fs::is_symlink(fs::symlink_status(prefix, missing))) continue;
            const fs::path target = fs::read_symlink(prefix, error);
            if (error) return std::nullopt;
            fs::path next = target.is_absolute() ? target : prefix.parent_path() / target;
            for (auto rest = std::next(part); rest != path.end(); ++rest)
                next /= *rest;
            path = next;
            followed = true;
        }
        if (!followed) return path;
    }
    return std::nullopt;
}

// "/a/b/" and "/a/b" name the same folder; the trailing separator is an empty last element.
fs::path WithoutTrailingSeparator(fs::path path) {
    if (!path.empty() && !path.has_filename()) path = path.parent_path();
    return path;
}

// Whether the path is written as the root followed by plain names (no ".", "..") none of which is a link:
// then it resolves to the resolved root followed by the same names, inside it, at the cost of one lstat a
// name below the root instead of resolving both in full (content loads check every file they read).
bool PlainlyBelow(const fs::path& root, const fs::path& path) {
    const fs::path rootParts = WithoutTrailingSeparator(root);
    auto [rootEnd, part] = std::mismatch(rootParts.begin(), rootParts.end(), path.begin(), path.end());
    if (rootEnd != rootParts.end() || rootParts.empty()) return false;
    fs::path prefix = rootParts;
    for (; part != path.end(); ++part) {
        if (part->empty()) continue;  // a trailing separator
        if (*part == "." || *part == "..") return false;
        prefix /= *part;
        std::error_code missing;  // a part that does not exist is no link
        if (fs::is_symlink(fs::symlink_status(prefix, missing))) return false;
    }
    return true;
}

}  // namespace

bool ResolvesInside(const fs::path& root, const fs::path& path) {
    if (PlainlyBelow(root, path)) return true;
    const std::optional<fs::path> resolvedRoot = Resolve(root);
    const std::optional<fs::path> resolvedPath = Resolve(path);
    if (!resolvedRoot || !resolvedPath) return false;
    const fs::path rootParts = WithoutTrailingSeparator(*resolvedRoot);
    const fs::path pathParts = WithoutTrailingSeparator(*resolvedPath);
    return std::mismatch(rootParts.begin(), rootParts.end(), pathParts.begin(), pathParts.end()).first ==
           rootParts.end();
}

}  // namespace tumble
