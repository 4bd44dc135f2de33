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

}  // namespace

bool ResolvesInside(const fs::path& root, const fs::path& path) {
    const std::optional<fs::path> resolvedRoot = Resolve(root);
    const std::optional<fs::path> resolvedPath = Resolve(path);
    if (!resolvedRoot || !resolvedPath) return false;
    const fs::path rootParts = WithoutTrailingSeparator(*resolvedRoot);
    const fs::path pathParts = WithoutTrailingSeparator(*resolvedPath);
    return std::mismatch(rootParts.begin(), rootParts.end(), pathParts.begin(), pathParts.end()).first ==
           rootParts.end();
}

}  // namespace tumble
