#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

namespace tumble {

class Object;
class LoadContext;
class CloneContext;

// Content and the JSON serializer read and write through this type (insertion order is kept).
using Json = nlohmann::ordered_json;

// Where an accessor finds its object: records pass their address already cast to the registering class;
// objects pass themselves, and the accessor finds its class with a dynamic cast.
struct FieldTarget {
    void* record = nullptr;
    Object* object = nullptr;
};

// An editable field: what content may set, what Instantiate copies, what the serializer writes.
struct FieldInfo {
    std::string name;
    std::function<void(FieldTarget self, const Json& value, LoadContext& context)> read;
    std::function<Json(FieldTarget self)> write;
    std::function<void(FieldTarget source, FieldTarget target, CloneContext& context)> copy;
};

// A value handed to a method called by name: none, or one JSON value converted to the parameter's type.
struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    std::string argumentType;  // the parameter's type name, for error texts
    std::type_index argumentTypeId = typeid(void);
    std::function<void(Object& self, const Json* argument)> call;  // throws ContentError on a bad argument
    // Runs the method on a value of its parameter type (null: a default value); nothing is converted.
    std::function<void(Object& self, const void* value)> callWith;
    // Reads a content argument into a value of the parameter type, once; throws ContentError.
    std::function<std::shared_ptr<const void>(const Json& argument)> readArgument;
};

// The runtime description of a class: its names, base, factory, fields and callable methods. Registered
// classes are found by name; every other class gets a description built from what C++ knows of it.
struct TypeInfo {
    std::string name;      // the simple class name
    std::string fullName;  // namespace-qualified with dots; game classes have no namespace
    std::type_index type = typeid(void);
    bool registered = false;
    bool isAbstract = false;
    bool isObject = false;

    // The declared bases, primary first; upcasts convert a record pointer of this class to the base.
    struct BaseLink {
        const TypeInfo* type;
        void* (*upcast)(void*);
    };
    std::vector<BaseLink> bases;

    Object* (*createObject)() = nullptr;  // for Object classes that can be made empty
    void* (*createRecord)() = nullptr;    // for plain records
    void (*destroyRecord)(void*) = nullptr;
    bool (*isInstance)(const Object*) = nullptr;  // "is a this" for objects: the class or derived from it

    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const TypeInfo* Base() const { return bases.empty() ? nullptr : bases.front().type; }
    bool IsSubclassOf(const TypeInfo& other) const;  // this class, or a declared base at any depth
    bool CanCreate() const { return createObject || createRecord; }

    // Looks the name up on this class, then on its bases; the owner is the class that declared it.
    const FieldInfo* FindField(std::string_view fieldName, const TypeInfo** owner = nullptr) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;

    // Every field of the class and its bases, bases first, each with the class that declared it.
    void ForEachField(const std::function<void(const TypeInfo& owner, const FieldInfo&)>& visit) const;

    // Converts a record pointer of this exact class to a pointer of `target` (a base); null if unrelated.
    void* CastRecord(void* record, const TypeInfo& target) const;
};

// The registry of every class description, keyed by C++ type and by name.
class TypeRegistry {
public:
    template <typename T>
    static TypeInfo& Of();                                  // the description of T, made on first use
    static const TypeInfo& Of(const std::type_info& type);  // for a dynamic type; a bare one if unknown
    static const TypeInfo* Find(std::string_view name);     // registered classes, by simple or full name

    // Registration: Describe fills T's description through a builder (see platform/content/registration.h).
    static void Index(TypeInfo& info);

private:
    static TypeInfo& Slot(const std::type_info& type);
};

namespace detail {
std::string SimpleNameOf(const std::type_info& type);  // demangled, namespaces stripped
}

template <typename T>
TypeInfo& TypeRegistry::Of() {
    static TypeInfo& info = []() -> TypeInfo& {
        TypeInfo& slot = Slot(typeid(T));
        slot.isAbstract = std::is_abstract_v<T>;
        slot.isObject = std::is_base_of_v<Object, T>;
        if constexpr (std::is_polymorphic_v<T>) {
            // "Is a T" goes through a dynamic cast, so interfaces answer it too.
            slot.isInstance = [](const Object* o) { return o && dynamic_cast<const T*>(o) != nullptr; };
        }
        if constexpr (std::is_class_v<T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            if constexpr (std::is_base_of_v<Object, T>) {
                slot.createObject = []() -> Object* { return new T(); };
            } else {
                slot.createRecord = []() -> void* { return new T(); };
                slot.destroyRecord = [](void* p) { delete static_cast<T*>(p); };
            }
        }
        return slot;
    }();
    return info;
}

}  // namespace tumble
