/*
 * Keeps one description per C++ type and answers questions about a class by walking the base links
 * between descriptions. Slot makes a bare description the first time a type is asked for, and
 * Index later makes it findable by name. The walks see only bases that have been linked.
 */
#include "platform/core/type_info.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <unordered_map>

namespace tumble {
namespace {

struct Registry {
    // Descriptions never move once made: callers keep references to them.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    // The same, by the address of the type's std::type_info: hashing an address is cheap where hashing the
    // mangled name is not, and every object's GetType asks. A type may have more than one address (shared
    // libraries); each maps to the one description.
    std::unordered_map<const std::type_info*, TypeInfo*> byAddress;
    // The transparent comparator lets Find search with a string_view without building a string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace detail {

std::string SimpleNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the mangled name stands in.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces (but not the ones inside template arguments).
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        // For "tumble::Ref<game::Node>" the cut lands at 8, giving "Ref<game::Node>": the inner
        // "::" is at depth 1 and is ignored.
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

}  // namespace detail

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
    if (this == &other) return true;
    for (const BaseLink& base : bases)
        if (base.type->IsSubclassOf(other)) return true;
    return false;
}

// Follows the primary base only, unlike FindMethod. The nearest declaration wins, and `owner` is
// left untouched when nothing is found.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo** owner) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            if (owner) *owner = this;
            return &field;
        }
    }
    if (const TypeInfo* base = Base()) return base->FindField(fieldName, owner);
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const MethodInfo& method : methods)
        if (method.name == methodName) return &method;
    // Depth first in declaration order, so the primary base's whole ancestry is searched before
    // the second base.
    for (const BaseLink& base : bases)
        if (const MethodInfo* found = base.type->FindMethod(methodName)) return found;
    return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const TypeInfo&, const FieldInfo&)>& visit) const {
    if (const TypeInfo* base = Base()) base->ForEachField(visit);
    for (const FieldInfo& field : fields)
        visit(*this, field);
}

void* TypeInfo::CastRecord(void* record, const TypeInfo& target) const {
    if (this == &target) return record;
    // Each step goes through the link's upcast because a base may sit at a different address
    // inside the record.
    for (const BaseLink& base : bases)
        if (void* cast = base.type->CastRecord(base.upcast(record), target)) return cast;
    return nullptr;
}

TypeInfo& TypeRegistry::Slot(const std::type_info& type) {
    Registry& registry = TheRegistry();
    // A reference into the map: a new address starts as null and is filled in below, so a type's
    // second address finds the existing description through byType just once.
    TypeInfo*& known = registry.byAddress[&type];
    if (known) return *known;
    auto& slot = registry.byType[std::type_index(type)];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->type = std::type_index(type);
        slot->name = detail::SimpleNameOf(type);
        slot->fullName = slot->name;
    }
    known = slot.get();
    return *slot;
}

const TypeInfo& TypeRegistry::Of(const std::type_info& type) {
    return Slot(type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& byName = TheRegistry().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

void TypeRegistry::Index(TypeInfo& info) {
    info.registered = true;
    auto& byName = TheRegistry().byName;
    // The names are copied as keys, so they must be final before this call. A later class with the
    // same simple name takes over that entry, while the earlier one stays reachable by a differing
    // full name.
    byName[info.name] = &info;
    byName[info.fullName] = &info;
}

}  // namespace tumble
