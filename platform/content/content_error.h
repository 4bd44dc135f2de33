#pragma once

#include <stdexcept>
#include <string>

namespace tumble {

// Bad content: names the file, the place in it (a JSON pointer such as "/nodes/0/components/1/speed") and
// what was expected. Loading that fails this way leaves nothing half-made.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string location, std::string message);

    const std::string& File() const { return file_; }
    const std::string& Location() const { return location_; }
    const std::string& Message() const { return message_; }

private:
    std::string file_;
    std::string location_;
    std::string message_;
};

}  // namespace tumble
