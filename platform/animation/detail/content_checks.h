#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/content/content_error.h"
#include "platform/content/load_context.h"
#include "platform/content/registration.h"

namespace tumble::detail {

// A problem found in an animation asset: where (a JSON pointer into its file) and what.
struct ContentIssue {
    std::string location;
    std::string message;
};

// A field of a record held as raw JSON (an event's argument, a parameter's default): any value is read,
// checked later by the asset that owns it.
template <typename C>
FieldInfo JsonField(std::string name, Json C::*member) {
    FieldInfo field;
    field.name = std::move(name);
    field.read = [member](FieldTarget self, const Json& value, LoadContext&) {
        static_cast<C*>(self.record)->*member = value;
    };
    field.write = [member](FieldTarget self) { return static_cast<C*>(self.record)->*member; };
    field.copy = [member](FieldTarget source, FieldTarget target, CloneContext&) {
        static_cast<C*>(target.record)->*member = static_cast<C*>(source.record)->*member;
    };
    return field;
}

// Makes every field reader of asset class C first tell the asset which file it is read from, so checks
// that run once the whole asset is read (OnLoaded) can name the file as the loader does.
template <typename C, typename Remember>
void RememberSourceFile(TypeBuilder<C>& t, Remember remember) {
    for (FieldInfo& field : t.Info().fields) {
        auto inner = std::move(field.read);
        field.read = [inner = std::move(inner), remember](FieldTarget self, const Json& value,
                                                          LoadContext& c) {
            if (auto* asset = dynamic_cast<C*>(self.object)) remember(*asset, c.File());
            inner(self, value, c);
        };
    }
}

// Throws the issue as a loading error of `file`.
inline void ThrowIssue(const std::string& file, const std::optional<ContentIssue>& issue) {
    if (issue) throw ContentError(file, issue->location, issue->message);
}

}  // namespace tumble::detail
