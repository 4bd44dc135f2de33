/*
 * Carries a content failure as an exception whose what() joins file, location and message, leaving
 * the location out when it is empty.
 */
#include "platform/content/content_error.h"

#include <fmt/format.h>

namespace tumble {

namespace {
std::string Describe(const std::string& file, const std::string& location, const std::string& message) {
    if (location.empty()) return fmt::format("{}: {}", file, message);
    return fmt::format("{}: at {}: {}", file, location, message);
}
}  // namespace

// The base class is built first, so Describe reads the strings before they are moved.
ContentError::ContentError(std::string file, std::string location, std::string message)
    : std::runtime_error(Describe(file, location, message)),
      file_(std::move(file)),
      location_(std::move(location)),
      message_(std::move(message)) {}

}  // namespace tumble
