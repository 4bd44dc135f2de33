#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/content/content_error.h"
#include "platform/content/field_codec.h"
#include "platform/content/json_text.h"
#include "platform/content/load_context.h"

namespace tumble {

// A failure to read or write JSON text; the message says what and where.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's JSON serializer for registered records: an object of their registered fields. Reading is
// lenient about members (missing ones keep their defaults, unknown ones are skipped), strict about values.
class JsonUtility {
public:
    template <typename T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        try {
            return FieldCodec<T>::Write(value).dump(prettyPrint ? 4 : -1);
        } catch (const Json::exception& e) {
            throw JsonError(e.what());  // text that is not valid UTF-8, say
        }
    }

    template <typename T>
    static T FromJson(std::string_view text) {
        T value{};
        FromJsonOverwrite(text, value);
        return value;
    }

    // Reads into an existing record; members the text lacks keep their current values.
    template <typename T>
    static void FromJsonOverwrite(std::string_view text, T& target) {
        LoadContext context("JSON text", nullptr);
        context.ignoreUnknownFields = true;
        try {
            const Json json = ParseJsonText(text, context.File());
            context.Guard([&] {
                FieldCodec<T>::Read(json, target, context);
                context.ResolveDeferred();
            });
        } catch (const ContentError& e) {
            throw JsonError(e.what());
        }
    }
};

}  // namespace tumble
