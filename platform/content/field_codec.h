#pragma once

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "platform/content/load_context.h"
#include "platform/content/project_settings.h"
#include "platform/core/enum_traits.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"
#include "platform/math/math.h"

namespace tumble {

class SceneNode;
class Component;

// How a field of type T is read from content, written as JSON and copied by Instantiate. Every class
// type without its own codec is a record: a JSON object of its registered fields.
template <typename T, typename Enable = void>
struct FieldCodec;

// Class types with a codec of their own declare it here, so they are not taken for records.
template <typename T>
struct HasCustomCodec : std::false_type {};
template <typename T>
struct HasCustomCodec<Ref<T>> : std::true_type {};
template <typename T>
struct HasCustomCodec<std::vector<T>> : std::true_type {};
template <typename T>
struct HasCustomCodec<std::unique_ptr<T>> : std::true_type {};
template <typename T, typename L>
struct HasCustomCodec<std::map<std::string, T, L>> : std::true_type {};
template <typename K, typename T, typename L>
requires std::is_enum_v<K>
struct HasCustomCodec<std::map<K, T, L>> : std::true_type {
};
template <glm::length_t N>
struct HasCustomCodec<glm::vec<N, float, glm::defaultp>> : std::true_type {};
template <>
struct HasCustomCodec<std::string> : std::true_type {};
template <>
struct HasCustomCodec<Quaternion> : std::true_type {};
template <>
struct HasCustomCodec<Color> : std::true_type {};
template <>
struct HasCustomCodec<LayerMask> : std::true_type {};

namespace detail {

// Record fields of a class described at run time (exact is a pointer to an object of exactly `type`).
void ReadRecordFields(const TypeInfo& type, void* exact, const Json& json, LoadContext& context,
                      std::string_view skipKey = {});
Json WriteRecordFields(const TypeInfo& type, const void* exact);
void CopyRecordFields(const TypeInfo& type, const void* source, void* target, CloneContext& context);
std::string JsonKind(const Json& json);  // "a string", "an array", ... for error texts
Object* ComponentOfType(Object* object, std::string_view componentType);  // the first on a node, or null
Object* NodeOf(Object* object);                 // a component's node, or the object itself
SceneNode* AsNode(Object* object);              // the object if it is a node, else null
std::string AssetPathOf(const Object* object);  // the resource path of an asset or a template, or ""

template <typename T>
std::string RefTargetError(Object* object) {
    return fmt::format("expected a reference to a {}, found {}", TypeRegistry::Of<T>().name,
                       object ? object->GetType().name : std::string("nothing"));
}

// Converts a loaded or declared object to the field's class: nodes stand for their first matching
// component, components for their node.
template <typename T>
T* ConvertRefTarget(Object* object) {
    if (!object) return nullptr;
    if constexpr (std::is_same_v<T, SceneNode>) {
        return AsNode(NodeOf(object));
    } else {
        if (T* direct = dynamic_cast<T*>(object)) return direct;
        if (AsNode(object)) {
            Object* c = ComponentOfType(object, TypeRegistry::Of<T>().name);
            if (T* cast = dynamic_cast<T*>(c)) return cast;
        }
        return nullptr;
    }
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& out, LoadContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false, found " + detail::JsonKind(j));
        out = j.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
    static void Copy(const bool& s, bool& d, CloneContext&) { d = s; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& out, LoadContext& c) {
        using Limits = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const uint64_t v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(Limits::max()))
                c.Fail(fmt::format("integer {} is out of range", v));
            out = static_cast<T>(v);
            return;
        }
        if (j.is_number_integer()) {
            const int64_t v = j.get<int64_t>();
            if (v < static_cast<int64_t>(Limits::min()) ||
                (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(Limits::max())))
                c.Fail(fmt::format("integer {} is out of range", v));
            out = static_cast<T>(v);
            return;
        }
        if (j.is_number_float()) {
            // Careful: the top of the range is 2^digits exclusive; max() itself rounds up to it as a double.
            const double d = j.get<double>();
            if (std::floor(d) == d && d >= static_cast<double>(Limits::min()) &&
                d < std::ldexp(1.0, Limits::digits)) {
                out = static_cast<T>(d);
                return;
            }
        }
        c.Fail("expected an integer, found " + detail::JsonKind(j));
    }
    static Json Write(const T& v) { return v; }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
};

// Numbers are finite, and a float field refuses a double that no float holds.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& out, LoadContext& c) {
        if (!j.is_number()) c.Fail("expected a number, found " + detail::JsonKind(j));
        const double d = j.get<double>();
        if (!std::isfinite(d)) c.Fail("expected a finite number");
        if constexpr (std::is_same_v<T, float>) {
            // The largest float's shortest text, 3.4028235e38, is a little above it and rounds down to it;
            // from the midpoint to the next power of two on, a double has no float.
            constexpr double kNoFloat = 0x1.ffffffp127;
            constexpr float kMax = std::numeric_limits<float>::max();
            if (std::abs(d) >= kNoFloat)
                c.Fail(fmt::format("the number {} is out of the range of a float", d));
            if (std::abs(d) > static_cast<double>(kMax)) {
                out = d > 0 ? kMax : -kMax;
            } else {
                out = static_cast<float>(d);
            }
        } else {
            out = static_cast<T>(d);
        }
    }
    static Json Write(const T& v) { return v; }
    static void Copy(const T& s, T& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext& c) {
        if (!j.is_string()) c.Fail("expected a string, found " + detail::JsonKind(j));
        out = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
    static void Copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

// Enumerations: the enumerator's name (when declared with TUMBLE_ENUM) or its number.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& out, LoadContext& c) {
        using U = std::underlying_type_t<E>;
        if (j.is_string()) {
            if (auto v = EnumFromName<E>(j.get<std::string>())) {
                out = *v;
                return;
            }
            c.Fail(fmt::format("'{}' is not a {}", j.get<std::string>(), TypeRegistry::Of<E>().name));
        }
        U raw{};
        FieldCodec<U>::Read(j, raw, c);
        out = static_cast<E>(raw);
    }
    static Json Write(const E& v) {
        if constexpr (EnumTraits<E>::known) {
            if (EnumIsDefined(v)) return EnumName(v);
        }
        return static_cast<std::underlying_type_t<E>>(v);
    }
    static void Copy(const E& s, E& d, CloneContext&) { d = s; }
};

// Vectors: [x, y(, z(, w))] or {"x": .., "y": ..}.
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const Json& j, V& out, LoadContext& c) {
        static constexpr const char* names[] = {"x", "y", "z", "w"};
        if (j.is_array()) {
            if (j.size() != static_cast<size_t>(N)) c.Fail(fmt::format("expected {} numbers", N));
            for (glm::length_t i = 0; i < N; ++i) {
                LoadContext::Scope s(c, static_cast<size_t>(i));
                FieldCodec<float>::Read(j[static_cast<size_t>(i)], out[i], c);
            }
            return;
        }
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                LoadContext::Scope s(c, it.key());
                glm::length_t i = 0;
                while (i < N && it.key() != names[i])
                    ++i;
                if (i == N) c.Fail("unknown vector component");
                FieldCodec<float>::Read(it.value(), out[i], c);
            }
            return;
        }
        c.Fail(fmt::format("expected a vector of {} numbers, found {}", N, detail::JsonKind(j)));
    }
    static Json Write(const V& v) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
    static void Copy(const V& s, V& d, CloneContext&) { d = s; }
};

// Rotations: Euler angles in degrees [x, y, z], or a quaternion {"x", "y", "z", "w"}.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& out, LoadContext& c);
    static Json Write(const Quaternion& q);
    static void Copy(const Quaternion& s, Quaternion& d, CloneContext&) { d = s; }
};

// Colours: [r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& out, LoadContext& c);
    static Json Write(const Color& v);
    static void Copy(const Color& s, Color& d, CloneContext&) { d = s; }
};

// Layer masks: the bits as an integer, or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static void Read(const Json& j, LayerMask& out, LoadContext& c);
    static Json Write(const LayerMask& v) { return v.value; }
    static void Copy(const LayerMask& s, LayerMask& d, CloneContext&) { d = s; }
};

// References: null; "#id" or {"ref": "#id", "component": "Class"} inside the file; {"asset": "path"} to a
// data asset or object template. Instantiate points references into the copied tree at the copies.
template <typename T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, LoadContext& c) {
        out.Reset();
        if (j.is_null()) return;
        std::string id;
        std::string component;
        if (j.is_string()) {
            id = j.get<std::string>();
        } else if (j.is_object() && j.contains("asset")) {
            const Json& path = j["asset"];
            if (!path.is_string() || j.size() != 1) c.Fail("expected {\"asset\": \"path\"}");
            Object* loaded = c.LoadResource(path.get<std::string>());
            T* target = detail::ConvertRefTarget<T>(loaded);
            if (!target) c.Fail(detail::RefTargetError<T>(loaded));
            out.Reset(target);
            return;
        } else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
            id = j["ref"].get<std::string>();
            if (j.contains("component")) {
                if (!j["component"].is_string()) c.Fail("expected a class name in \"component\"");
                component = j["component"].get<std::string>();
            }
            if (j.size() != (component.empty() ? 1u : 2u)) c.Fail("unexpected members in a reference");
        } else {
            c.Fail(
                "expected a reference: null, \"#id\", {\"ref\": \"#id\"} or {\"asset\": \"path\"}, found " +
                detail::JsonKind(j));
        }
        if (id.size() < 2 || id[0] != '#') c.Fail("expected a reference id of the form \"#id\"");
        Ref<T>* slot = &out;
        c.DeferReference(id.substr(1), component, [slot](Object* object) -> std::string {
            T* target = detail::ConvertRefTarget<T>(object);
            if (!target) return detail::RefTargetError<T>(object);
            slot->Reset(target);
            return {};
        });
    }
    static Json Write(const Ref<T>& r) {
        T* target = r.get();
        if (!target) return nullptr;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        std::string path = detail::AssetPathOf(object);
        if (path.empty()) return nullptr;  // scene objects have no stable name outside their file
        return Json{{"asset", path}};
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CloneContext& c) {
        T* target = s.get();
        if (!target) {
            d.Reset();
            return;
        }
        Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<Object*>(target);
        }
        d.Reset(dynamic_cast<T*>(c.Remap(object)));
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, LoadContext& c) {
        if (!j.is_array()) c.Fail("expected an array, found " + detail::JsonKind(j));
        out.clear();
        if constexpr (std::is_same_v<T, bool>) {
            for (size_t i = 0; i < j.size(); ++i) {
                LoadContext::Scope s(c, i);
                bool v = false;
                FieldCodec<bool>::Read(j[i], v, c);
                out.push_back(v);
            }
        } else {
            // Elements are read in place: deferred references keep their addresses, so no resize after.
            out.resize(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                LoadContext::Scope s(c, i);
                FieldCodec<T>::Read(j[i], out[i], c);
            }
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CloneContext& c) {
        if constexpr (std::is_same_v<T, bool>) {
            d = s;
        } else {
            d.clear();
            d.resize(s.size());
            for (size_t i = 0; i < s.size(); ++i)
                FieldCodec<T>::Copy(s[i], d[i], c);
        }
    }
};

// Dictionaries by name: a JSON object from key to value.
template <typename T, typename L>
struct FieldCodec<std::map<std::string, T, L>> {
    static void Read(const Json& j, std::map<std::string, T, L>& out, LoadContext& c) {
        if (!j.is_object()) c.Fail("expected an object, found " + detail::JsonKind(j));
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::Scope s(c, it.key());
            FieldCodec<T>::Read(it.value(), out[it.key()], c);  // map nodes keep their addresses
        }
    }
    static Json Write(const std::map<std::string, T, L>& m) {
        Json o = Json::object();
        for (const auto& [k, v] : m)
            o[k] = FieldCodec<T>::Write(v);
        return o;
    }
    static void Copy(const std::map<std::string, T, L>& s, std::map<std::string, T, L>& d, CloneContext& c) {
        d.clear();
        for (const auto& [k, v] : s)
            FieldCodec<T>::Copy(v, d[k], c);
    }
};

// Dictionaries by enumerator: a JSON object whose keys are enumerator names (or their numbers); entries
// are kept in the enumeration's value order.
template <typename E, typename T, typename L>
struct FieldCodec<std::map<E, T, L>, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, std::map<E, T, L>& out, LoadContext& c) {
        if (!j.is_object()) c.Fail("expected an object, found " + detail::JsonKind(j));
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::Scope s(c, it.key());
            E key{};
            FieldCodec<E>::Read(KeyValue(it.key()), key, c);
            if (out.count(key)) c.Fail(fmt::format("'{}' is given twice", EnumName(key)));
            FieldCodec<T>::Read(it.value(), out[key], c);  // map nodes keep their addresses
        }
    }
    static Json Write(const std::map<E, T, L>& m) {
        Json o = Json::object();
        for (const auto& [k, v] : m)
            o[EnumName(k)] = FieldCodec<T>::Write(v);
        return o;
    }
    static void Copy(const std::map<E, T, L>& s, std::map<E, T, L>& d, CloneContext& c) {
        d.clear();
        for (const auto& [k, v] : s)
            FieldCodec<T>::Copy(v, d[k], c);
    }

private:
    // A key that is a whole decimal number stands for that value; any other is an enumerator's name.
    static Json KeyValue(const std::string& key) {
        if (key.empty() || key.size() > 18) return key;
        size_t digits = key[0] == '-' ? 1 : 0;
        if (digits == key.size()) return key;
        for (size_t i = digits; i < key.size(); ++i)
            if (key[i] < '0' || key[i] > '9') return key;
        return std::stoll(key);
    }
};

// Polymorphic records: {"type": "ConcreteClass", ...fields}; the element is made through its class's
// constructor, then its fields are read. Without "type" the declared class itself is made.
template <typename T>
struct FieldCodec<std::unique_ptr<T>> {
    static_assert(std::has_virtual_destructor_v<T>, "polymorphic records need a virtual destructor");
    static void Read(const Json& j, std::unique_ptr<T>& out, LoadContext& c) {
        out.reset();
        if (j.is_null()) return;
        if (!j.is_object()) c.Fail("expected an object, found " + detail::JsonKind(j));
        const TypeInfo& declared = TypeRegistry::Of<T>();
        const TypeInfo* exact = &declared;
        if (j.contains("type")) {
            LoadContext::Scope s(c, "type");
            if (!j["type"].is_string()) c.Fail("expected a class name");
            exact = TypeRegistry::Find(j["type"].get<std::string>());
            if (!exact) c.Fail(fmt::format("unknown class '{}'", j["type"].get<std::string>()));
            if (!exact->IsSubclassOf(declared))
                c.Fail(fmt::format("class '{}' is not a {}", exact->name, declared.name));
        }
        if (!exact->createRecord) c.Fail(fmt::format("class '{}' cannot be made from content", exact->name));
        void* made = exact->createRecord();
        std::unique_ptr<T> holder(static_cast<T*>(exact->CastRecord(made, declared)));
        detail::ReadRecordFields(*exact, made, j, c, "type");
        out = std::move(holder);
    }
    static Json Write(const std::unique_ptr<T>& p) {
        if (!p) return nullptr;
        const TypeInfo& exact = TypeRegistry::Of(typeid(*p));
        Json j = Json::object();
        j["type"] = exact.name;
        // Named: a range-for over items() of a temporary would read it after it died.
        Json fields = detail::WriteRecordFields(exact, dynamic_cast<const void*>(p.get()));
        for (auto& [k, v] : fields.items())
            j[k] = std::move(v);
        return j;
    }
    static void Copy(const std::unique_ptr<T>& s, std::unique_ptr<T>& d, CloneContext& c) {
        d.reset();
        if (!s) return;
        const TypeInfo& exact = TypeRegistry::Of(typeid(*s));
        if (!exact.createRecord) return;
        void* made = exact.createRecord();
        d.reset(static_cast<T*>(exact.CastRecord(made, TypeRegistry::Of<T>())));
        detail::CopyRecordFields(exact, dynamic_cast<const void*>(s.get()), made, c);
    }
};

// Records: a JSON object of the registered fields; unknown members are errors.
template <typename T>
struct FieldCodec<
    T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Object, T> && !HasCustomCodec<T>::value>> {
    static void Read(const Json& j, T& out, LoadContext& c) {
        detail::ReadRecordFields(TypeRegistry::Of<T>(), &out, j, c);
    }
    static Json Write(const T& v) { return detail::WriteRecordFields(TypeRegistry::Of<T>(), &v); }
    static void Copy(const T& s, T& d, CloneContext& c) {
        const TypeInfo& type = TypeRegistry::Of<T>();
        bool hasFields = false;
        type.ForEachField([&](const TypeInfo&, const FieldInfo&) { hasFields = true; });
        if (hasFields) {
            detail::CopyRecordFields(type, &s, &d, c);
        } else if constexpr (std::is_copy_assignable_v<T>) {
            d = s;
        }
    }
};

// Reads member `member` of a JSON object as a T, with the member's name on the context's place.
template <typename T>
T ReadMember(const Json& object, std::string_view member, LoadContext& context) {
    LoadContext::Scope scope(context, member);
    T value{};
    FieldCodec<T>::Read(object[std::string(member)], value, context);
    return value;
}

}  // namespace tumble
