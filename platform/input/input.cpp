/*
 * Answers the per-frame input queries by forwarding each to the InputDriver of the current engine,
 * which holds the state; nothing read is cached here. Named axes and buttons are first looked up
 * as a VirtualInput, which the driver then evaluates, while keys, mouse buttons and touches are
 * read from its controls. A bad name or mouse button is logged and reads as neutral, but a bad
 * touch index throws.
 */
#include "platform/input/input.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/input/input_driver.h"
#include "platform/log/log.h"

namespace tumble {

namespace {

// Looked up on every call, so a query follows whichever engine is current instead of keeping an
// earlier one's driver.
InputDriver& Driver() {
    return Engine::Current().Module<InputDriver>();
}

// Null after logging when the name is unknown; `kind` only fills the message. Callers must test
// the result before dereferencing it for the driver.
const VirtualInput* Named(std::string_view name, const char* kind) {
    const VirtualInput* input = Driver().FindVirtualInput(name);
    if (!input) Log::Error(fmt::format("Unknown input {} \"{}\"", kind, name));
    return input;
}

// Checks the range before indexing, so 3 or -1 gives null, which the callers' `&&` turns into
// false.
const ButtonControl* MouseButton(int32_t button) {
    if (button < 0 || button > 2) {
        Log::Error(fmt::format("Invalid mouse button {}", button));
        return nullptr;
    }
    return &Driver().mouse().button(button);
}

}  // namespace

float Input::GetAxis(std::string_view name) {
    const VirtualInput* input = Named(name, "axis");
    return input ? Driver().SmoothedValue(*input) : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    const VirtualInput* input = Named(name, "axis");
    return input ? Driver().RawValue(*input) : 0.0f;
}

bool Input::GetButton(std::string_view name) {
    const VirtualInput* input = Named(name, "button");
    return input && Driver().AnyKeyHeld(*input);
}

bool Input::GetButtonDown(std::string_view name) {
    const VirtualInput* input = Named(name, "button");
    return input && Driver().AnyKeyWentDown(*input);
}

bool Input::GetButtonUp(std::string_view name) {
    const VirtualInput* input = Named(name, "button");
    return input && Driver().AnyKeyWentUp(*input);
}

bool Input::GetKey(KeyCode key) {
    return Driver().KeyControl(key).isPressed();
}
bool Input::GetKeyDown(KeyCode key) {
    return Driver().KeyControl(key).wasPressedThisFrame();
}
bool Input::GetKeyUp(KeyCode key) {
    return Driver().KeyControl(key).wasReleasedThisFrame();
}

bool Input::GetMouseButton(int32_t button) {
    const ButtonControl* control = MouseButton(button);
    return control && control->isPressed();
}

bool Input::GetMouseButtonDown(int32_t button) {
    const ButtonControl* control = MouseButton(button);
    return control && control->wasPressedThisFrame();
}

bool Input::GetMouseButtonUp(int32_t button) {
    const ButtonControl* control = MouseButton(button);
    return control && control->wasReleasedThisFrame();
}

Vector3 Input::mousePosition() {
    Vector2 p = Driver().mouse().position().ReadValue();
    return {p.x, p.y, 0};
}

Vector2 Input::mouseScrollDelta() {
    return Driver().mouse().scroll().ReadValue();
}

bool Input::anyKey() {
    const InputDriver& d = Driver();
    const Mouse& m = d.mouse();
    return d.keyboard().anyKey().isPressed() || m.leftButton().isPressed() || m.rightButton().isPressed() ||
           m.middleButton().isPressed();
}

// Tests an edge per mouse button, because an edge of the combined anyKey() state would miss a
// second button pressed while a first is held.
bool Input::anyKeyDown() {
    const InputDriver& d = Driver();
    const Mouse& m = d.mouse();
    return d.keyboard().anyKeyWentDownThisFrame() || m.leftButton().wasPressedThisFrame() ||
           m.rightButton().wasPressedThisFrame() || m.middleButton().wasPressedThisFrame();
}

int32_t Input::touchCount() {
    return static_cast<int32_t>(touches().size());
}

const std::vector<Touch>& Input::touches() {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<Touch> none;
    const Touchscreen& screen = Driver().touchscreen();
    return screen.added() ? screen.touches() : none;
}

const Touch& Input::GetTouch(int32_t index) {
    const std::vector<Touch>& all = touches();
    // Compared while still signed, since -1 cast to size_t would become a huge index. With 2
    // touches, 0 and 1 pass and 2 throws.
    if (index < 0 || index >= static_cast<int32_t>(all.size()))
        throw std::out_of_range(
            fmt::format("Touch index {} is out of range (touch count {})", index, all.size()));
    return all[static_cast<size_t>(index)];
}

}  // namespace tumble
