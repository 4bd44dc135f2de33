#pragma once

#include <string>

namespace tumble {

// A per-attack entry that carries a label for the editor's list ("Attack 1", ...).
class INameable {
public:
    virtual ~INameable() = default;
    virtual void SetName(std::string value) = 0;
};

}  // namespace tumble
