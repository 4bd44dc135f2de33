/*
 * Turns field values into JSON, reads them back and copies them, for the types whose codecs are
 * not templates, and supplies the run-time helpers that the templates in the header call. A record
 * is walked through its TypeInfo: each field's own read, write or copy function gets a pointer
 * already cast to the class that declares the field, and may come back here for nested records.
 * Readers report bad input through LoadContext::Fail and carry on as if it never returns, so
 * nothing after a Fail call guards against the bad value.
 */
#include "platform/content/field_codec.h"

#include <cstdlib>

#include "platform/content/asset.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"

namespace tumble::detail {

std::string JsonKind(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

// Walks the members of the JSON rather than the fields of the type, so a field the JSON leaves out
// keeps the value the object already had.
void ReadRecordFields(const TypeInfo& type, void* exact, const Json& json, LoadContext& context,
                      std::string_view skipKey) {
    if (!json.is_object())
        context.Fail(fmt::format("expected an object ({}), found {}", type.name, JsonKind(json)));
    for (auto it = json.begin(); it != json.end(); ++it) {
        // The std::unique_ptr codec passes "type" here: it has already used that member to choose
        // the class, and it would otherwise be looked up as a field.
        if (!skipKey.empty() && it.key() == skipKey) continue;
        LoadContext::Scope scope(context, it.key());
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type.FindField(it.key(), &owner);
        if (!field) {
            if (context.ignoreUnknownFields) continue;
            context.Fail(fmt::format("{} has no field '{}'", type.name, it.key()));
        }
        // FindField may return a field of a base class, whose part of the object can lie at
        // another address, hence the cast to the owner.
        field->read(FieldTarget{type.CastRecord(exact, *owner), nullptr}, it.value(), context);
    }
}

Json WriteRecordFields(const TypeInfo& type, const void* exact) {
    Json out = Json::object();
    type.ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
        // FieldTarget takes a mutable pointer, so the const is dropped only to build it.
        void* cast = type.CastRecord(const_cast<void*>(exact), owner);
        out[field.name] = field.write(FieldTarget{cast, nullptr});
    });
    return out;
}

void CopyRecordFields(const TypeInfo& type, const void* source, void* target, CloneContext& context) {
    type.ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
        field.copy(FieldTarget{type.CastRecord(const_cast<void*>(source), owner), nullptr},
                   FieldTarget{type.CastRecord(target, owner), nullptr}, context);
    });
}

// Components are tried in index order, and a component matches by exact class name or, when the
// name is registered with an instance test, by passing that test, so a derived component can
// answer for its base.
Object* ComponentOfType(Object* object, std::string_view componentType) {
    SceneNode* node = AsNode(NodeOf(object));
    if (!node) return nullptr;
    const TypeInfo* wanted = TypeRegistry::Find(componentType);
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        const TypeInfo& type = c->GetType();
        if (type.name == componentType || (wanted && wanted->isInstance && wanted->isInstance(c))) return c;
    }
    return nullptr;
}

SceneNode* AsNode(Object* object) {
    return dynamic_cast<SceneNode*>(object);
}

// A null object gives null, since the cast fails and the argument is returned.
Object* NodeOf(Object* object) {
    if (auto* component = dynamic_cast<Component*>(object)) return &component->Node();
    return object;
}

std::string AssetPathOf(const Object* object) {
    if (auto* asset = dynamic_cast<const Asset*>(object)) return asset->ResourcePath();
    return {};
}

}  // namespace tumble::detail

namespace tumble {

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& out, LoadContext& c) {
    if (j.is_array() && j.size() == 3) {
        Vector3 euler;
        FieldCodec<Vector3>::Read(j, euler, c);
        out = math::Euler(euler);
        return;
    }
    if (j.is_object()) {
        // Members missing from the object keep these identity values: {"y": 1} reads as (0, 1, 0,
        // 1) and normalizes to about 0.707 for y and w, a quarter turn about y.
        Vector4 v{0, 0, 0, 1};
        FieldCodec<Vector4>::Read(j, v, c);
        // The constructor takes w first, unlike the x, y, z, w order of the vector.
        out = glm::normalize(Quaternion(v.w, v.x, v.y, v.z));
        return;
    }
    c.Fail("expected Euler angles [x, y, z] or a quaternion {\"x\", \"y\", \"z\", \"w\"}, found " +
           detail::JsonKind(j));
}

Json FieldCodec<Quaternion>::Write(const Quaternion& q) {
    return Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}

void FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext& c) {
    if (j.is_string()) {
        // Textures hold thousands of these: read in place, digit by digit.
        const std::string& text = j.get_ref<const std::string&>();
        const auto digit = [](char d) -> int {
            if (d >= '0' && d <= '9') return d - '0';
            if (d >= 'a' && d <= 'f') return d - 'a' + 10;
            if (d >= 'A' && d <= 'F') return d - 'A' + 10;
            return -1;
        };
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        for (size_t i = 1; ok && i < text.size(); ++i)
            ok = digit(text[i]) >= 0;
        if (!ok) c.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Two hex digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        // The check above has ruled out the -1 of digit.
        const auto channel = [&](size_t at) {
            return static_cast<float>(digit(text[at]) * 16 + digit(text[at + 1])) / 255.0f;
        };
        out = Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(c, i);
            FieldCodec<float>::Read(j[i], v[i], c);
        }
        out = Color{v[0], v[1], v[2], v[3]};
        return;
    }
    c.Fail("expected a colour [r, g, b(, a)] or \"#RRGGBB(AA)\", found " + detail::JsonKind(j));
}

// Written as floats rather than hex, so values are not rounded to 8 bits.
Json FieldCodec<Color>::Write(const Color& v) {
    return Json::array({v.r, v.g, v.b, v.a});
}

void FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, LoadContext& c) {
    if (j.is_number_integer()) {
        // Masks are bit sets: the unsigned spelling of the top bit is accepted too.
        const bool fits = j.is_number_unsigned()
                              ? j.get<uint64_t>() <= UINT32_MAX
                              : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= UINT32_MAX;
        if (!fits) c.Fail("a layer mask has 32 bits");
        // Both spellings of a mask end in the same bits: 4294967295 and -1 each become 0xFFFFFFFF,
        // stored as -1.
        out.value = static_cast<int32_t>(static_cast<uint32_t>(j.get<int64_t>()));
        return;
    }
    if (j.is_array()) {
        Engine* engine = Engine::TryCurrent();
        int32_t bits = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(c, i);
            if (!j[i].is_string()) c.Fail("expected a layer name");
            // Without a current engine no name can be resolved, so any name in the list fails,
            // while an empty list still reads as 0.
            int32_t layer = engine ? engine->Project().NameToLayer(j[i].get<std::string>()) : -1;
            if (layer < 0) c.Fail(fmt::format("no layer is named '{}'", j[i].get<std::string>()));
            // Layers 0 and 3 give 1 | 8 = 9, and a repeated name changes nothing. The shift is
            // unsigned so that layer 31 reaches the top bit.
            bits |= static_cast<int32_t>(1u << layer);
        }
        out.value = bits;
        return;
    }
    c.Fail("expected a layer mask (an integer or a list of layer names), found " + detail::JsonKind(j));
}

}  // namespace tumble
