#pragma once

#include <filesystem>

namespace tumble {

// Whether `path` stays inside the folder `root` once every symbolic link on the way is followed: both are
// resolved (parts that do not exist yet are taken as written, after the resolved part), and the resolved
// path must be the resolved root or below it. A check on the written text alone misses a link inside the
// root that points out of it. A path that cannot be resolved is not inside.
bool ResolvesInside(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace tumble
