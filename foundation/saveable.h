#pragma once

#include <string>

#include "platform/core/type_info.h"

namespace tumble {

// Something the save system saves together with the other registered saveables (SaveSystem::SaveAll).
// Implementers are runtime objects (components, assets): the system holds them by Ref, so one destroyed
// without unregistering drops out instead of dangling.
class ISaveable {
public:
    virtual ~ISaveable() = default;

    virtual std::string key() const = 0;  // the key its state is saved and cached under
    virtual Json saveObject() const = 0;  // the state to save
    virtual void Register() = 0;
    virtual void Unregister() = 0;
    virtual void Save(const std::string& key, const Json& value) = 0;
    virtual void Load(const std::string& key) = 0;
};

}  // namespace tumble
