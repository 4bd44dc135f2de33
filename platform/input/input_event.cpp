/*
 * Turns JSON input scripts into checked, time-ordered InputEvent values. ParseInputScript parses
 * the text, hands each array element to ReadInputEvent and sorts the results; other readers can
 * call ReadInputEvent with a context of their own. For each object the kind is looked up first,
 * because it decides through MembersOf which members may and must appear, and only then are the
 * kind's own values read. Failures found here go through the shared LoadContext, whose scopes
 * track the place being read.
 */
#include "platform/input/input_event.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "platform/content/field_codec.h"
#include "platform/content/json_text.h"
#include "platform/content/load_context.h"

namespace tumble {

namespace {

struct Kind {
    std::string_view name;
    InputEventType type;
};

// Kind names as scripts spell them, matched exactly: "keyDown" is found, "KeyDown" is not. An
// InputEventType without a row here cannot be named by a script, and a new one also needs a case
// in MembersOf.
constexpr Kind kKinds[] = {
    {"keyDown", InputEventType::KeyDown},       {"keyUp", InputEventType::KeyUp},
    {"mouseMove", InputEventType::MouseMove},   {"mouseDown", InputEventType::MouseDown},
    {"mouseUp", InputEventType::MouseUp},       {"scroll", InputEventType::Scroll},
    {"touchDown", InputEventType::TouchDown},   {"touchMove", InputEventType::TouchMove},
    {"touchUp", InputEventType::TouchUp},       {"touchCancel", InputEventType::TouchCancel},
    {"gamepad", InputEventType::Gamepad},       {"connect", InputEventType::Connect},
    {"disconnect", InputEventType::Disconnect},
};

// The members each kind takes besides "time" and "event"; `required` ones must be present.
struct Members {
    std::vector<std::string_view> required;
    std::vector<std::string_view> optional;
};

// The views in the result point at string literals, so they stay valid after the return. A member
// in neither list is rejected by ReadInputEvent, even one that another kind takes, such as
// "finger" on a scroll.
Members MembersOf(InputEventType type) {
    switch (type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            return {{"key"}, {}};
        case InputEventType::MouseMove:
            return {{"position"}, {}};
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
            return {{}, {"button", "position"}};
        case InputEventType::Scroll:
            return {{"delta"}, {}};
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
            return {{"finger", "position"}, {}};
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            return {{"finger"}, {"position"}};
        case InputEventType::Gamepad:
            return {{}, {"buttons", "leftStick", "rightStick", "leftTrigger", "rightTrigger"}};
        case InputEventType::Connect:
        case InputEventType::Disconnect:
            return {{"device"}, {}};
    }
    // Reached only by a value outside the enumerators, which then accepts no members beyond the
    // two common ones.
    return {{}, {}};
}

bool Listed(const std::vector<std::string_view>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

InputEvent ReadInputEvent(const Json& j, LoadContext& context) {
    if (!j.is_object()) context.Fail("expected an event object, found " + detail::JsonKind(j));
    if (!j.contains("time")) context.Fail("an event needs a \"time\"");
    if (!j.contains("event")) context.Fail("an event needs an \"event\" kind");
    InputEvent e;
    e.time = ReadMember<double>(j, "time", context);
    if (e.time < 0) {
        // The scope adds the member to the reported place, so the error points at "time" rather
        // than at the whole event.
        LoadContext::Scope scope(context, "time");
        context.Fail("expected a time of 0 or more");
    }
    std::string kind = ReadMember<std::string>(j, "event", context);
    const Kind* found = nullptr;
    for (const Kind& k : kKinds)
        if (k.name == kind) found = &k;
    // Relies on Fail not returning: found is dereferenced straight after this block.
    if (!found) {
        LoadContext::Scope scope(context, "event");
        context.Fail(fmt::format("unknown event kind \"{}\"", kind));
    }
    e.type = found->type;

    Members members = MembersOf(e.type);
    // Runs before the check for required members, so a misspelt "postion" on a mouseMove is
    // reported as unknown, not as a missing "position".
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "time" || key == "event" || Listed(members.required, key) || Listed(members.optional, key))
            continue;
        LoadContext::Scope scope(context, key);
        context.Fail(fmt::format("a {} event has no member \"{}\"", kind, key));
    }
    for (std::string_view member : members.required)
        if (!j.contains(std::string(member)))
            context.Fail(fmt::format("a {} event needs \"{}\"", kind, member));

    // A member that is present here is known to suit the kind, so its presence is enough to decide
    // whether to read it.
    if (j.contains("key")) {
        e.key = ReadMember<KeyCode>(j, "key", context);
        // None is itself a declared enumerator, so EnumIsDefined does not reject it and it needs
        // its own test.
        if (e.key == KeyCode::None || !EnumIsDefined(e.key)) {
            LoadContext::Scope scope(context, "key");
            context.Fail("expected a key");
        }
    }
    if (j.contains("button")) {
        e.button = ReadMember<int32_t>(j, "button", context);
        if (e.button < 0 || e.button > 2) {
            LoadContext::Scope scope(context, "button");
            context.Fail("expected a mouse button 0, 1 or 2");
        }
    }
    if (j.contains("finger")) {
        e.finger = ReadMember<int32_t>(j, "finger", context);
        // With kMaxFingers at 10, finger 9 passes and 10 fails.
        if (e.finger < 0 || e.finger >= kMaxFingers) {
            LoadContext::Scope scope(context, "finger");
            context.Fail(fmt::format("expected a finger from 0 to {}", kMaxFingers - 1));
        }
    }
    if (j.contains("position")) {
        e.position = ReadMember<Vector2>(j, "position", context);
        // Tells a given [0, 0] from no position at all, since both leave the same vector.
        e.hasPosition = true;
    }
    if (j.contains("delta")) e.delta = ReadMember<Vector2>(j, "delta", context);
    if (j.contains("device")) e.device = ReadMember<InputDeviceKind>(j, "device", context);
    if (e.type == InputEventType::Gamepad) {
        if (j.contains("buttons")) {
            std::vector<GamepadButton> buttons =
                ReadMember<std::vector<GamepadButton>>(j, "buttons", context);
            for (GamepadButton b : buttons) {
                if (!EnumIsDefined(b)) {
                    LoadContext::Scope scope(context, "buttons");
                    context.Fail("expected gamepad button names");
                }
                e.gamepad.WithButton(b);
            }
        }
        if (j.contains("leftStick")) e.gamepad.leftStick = ReadMember<Vector2>(j, "leftStick", context);
        if (j.contains("rightStick")) e.gamepad.rightStick = ReadMember<Vector2>(j, "rightStick", context);
        if (j.contains("leftTrigger")) e.gamepad.leftTrigger = ReadMember<float>(j, "leftTrigger", context);
        if (j.contains("rightTrigger"))
            e.gamepad.rightTrigger = ReadMember<float>(j, "rightTrigger", context);
    }
    return e;
}

std::vector<InputEvent> ParseInputScript(std::string_view json, std::string_view source) {
    Json root = ParseJsonText(json, std::string(source));
    LoadContext context{std::string(source), nullptr};
    return context.Guard([&] {
        if (!root.is_array()) context.Fail("expected an array of events, found " + detail::JsonKind(root));
        std::vector<InputEvent> events;
        events.reserve(root.size());
        for (size_t i = 0; i < root.size(); ++i) {
            LoadContext::Scope scope(context, i);
            events.push_back(ReadInputEvent(root[i], context));
        }
        // Sorting waits until all events are read, so the index in an error is the place in the
        // file. A stable sort keeps a mouseMove ahead of a mouseDown written after it when both
        // are at 0.2.
        std::stable_sort(events.begin(), events.end(),
                         [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
        return events;
    });
}

}  // namespace tumble
