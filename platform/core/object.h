#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ref.h"

namespace tumble {

struct TypeInfo;

// The base of everything the runtime can destroy: scene nodes, components and assets. An Object has a slot
// in the runtime's object table for as long as it lives, which is what lets a Ref notice its death.
// Objects are not copyable: a copy would share the identity.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual std::string_view Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // The registered description of this object's exact class (a fallback one for unregistered classes).
    const TypeInfo& GetType() const;

    // The text form used in log lines: the name, and for components the class in parentheses.
    virtual std::string ToString() const;

    // A stable id for the object's lifetime (index into the object table, never reused while alive).
    uint32_t InstanceId() const { return index_; }

private:
    friend void detail::ObjectIdOf(const Object*, uint32_t&, uint32_t&);
    std::string name_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace tumble
