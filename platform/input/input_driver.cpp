/*
 * Turns queued input events into per-frame device state and tells the action assets and the
 * pointer feed about each change. Direct calls and scripts both end in `Queue`, which keeps the
 * events sorted by time; `ReadInput` then clears the last frame's transient state, takes the due
 * events off the front and runs them one by one through `Apply`. The Apply functions note the
 * touched controls in `changed_`, which `UpdateActions` hands to the assets and empties. The named
 * inputs are computed from the same device state, with smoothing advanced last.
 */
#include "platform/input/input_driver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/engine/engine.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/pointer_feed.h"

namespace tumble {

namespace {

using Source = VirtualInput::Source;

// In each entry the first key list is negative and the second positive. An entry without negative
// keys, such as "Jump", gives only 0 or 1 as its raw value.
std::vector<VirtualInput> DefaultVirtualInputs() {
    using K = KeyCode;
    return {
        {"Horizontal", {K::A, K::LeftArrow}, {K::D, K::RightArrow}},
        {"Vertical", {K::S, K::DownArrow}, {K::W, K::UpArrow}},
        {"Mouse X", {}, {}, Source::MouseX},
        {"Mouse Y", {}, {}, Source::MouseY},
        {"Mouse ScrollWheel", {}, {}, Source::ScrollWheel},
        {"Jump", {}, {K::Space}},
        {"Submit", {}, {K::Return}},
        {"Cancel", {}, {K::Escape}},
        {"Fire1", {}, {K::LeftControl, K::Mouse0}},
        {"Fire2", {}, {K::LeftAlt, K::Mouse1}},
        {"Fire3", {}, {K::Mouse2}},
    };
}

// Lands exactly on the target once it is within reach, so the value neither overshoots nor jitters
// around it: from 0.9 towards 1 with a step of 0.3 gives 1, not 1.2. `maxDelta` must not be
// negative.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// `smoothed_` takes its size from `virtualInputs_`, which works because `virtualInputs_` is
// declared first in the class and so is initialized first. The two vectors must stay the same
// length, since they share their indices.
InputDriver::InputDriver() : virtualInputs_(DefaultVirtualInputs()), smoothed_(virtualInputs_.size(), 0.0f) {
    keyboard_.added_ = true;
    mouse_.added_ = true;
    // The UI event system reads the feed in the same frame step; making it here keeps the engine's module
    // list unchanged while the engine walks it.
    if (Engine* engine = Engine::TryCurrent()) engine->Module<PointerFeed>();
}

InputDriver::~InputDriver() = default;

// --- Direct events

namespace {
// An event of the type, due now.
InputEvent EventNow(InputEventType type) {
    InputEvent e;
    e.type = type;
    Engine* engine = Engine::TryCurrent();
    // Without a current engine the stamp is 0, so an event queued that early sorts ahead of those
    // with later times.
    e.time = engine ? engine->Time().unscaledTime : 0.0;
    return e;
}
// Direct calls name fingers as scripts do; any other number would collide with the mouse's pointer id.
InputEvent FingerEvent(InputEventType type, int32_t finger) {
    if (finger < 0 || finger >= kMaxFingers)
        throw std::invalid_argument(fmt::format("finger {} is not from 0 to {}", finger, kMaxFingers - 1));
    InputEvent e = EventNow(type);
    e.finger = finger;
    return e;
}
// The flag matters for button events and for lifting or canceling a touch: they move the pointer
// first only when it is set, and otherwise act at the last known position.
InputEvent WithPosition(InputEvent e, Vector2 position) {
    e.hasPosition = true;
    e.position = position;
    return e;
}
}  // namespace

void InputDriver::PressKey(KeyCode key) {
    InputEvent e = EventNow(InputEventType::KeyDown);
    e.key = key;
    Queue(e);
}

void InputDriver::ReleaseKey(KeyCode key) {
    InputEvent e = EventNow(InputEventType::KeyUp);
    e.key = key;
    Queue(e);
}

void InputDriver::MoveMouse(Vector2 position) {
    Queue(WithPosition(EventNow(InputEventType::MouseMove), position));
}

// The index is not checked here. An event with a button outside 0 to 2 is queued like the others
// and ignored when it is applied.
void InputDriver::PressMouseButton(int32_t button) {
    InputEvent e = EventNow(InputEventType::MouseDown);
    e.button = button;
    Queue(e);
}

void InputDriver::ReleaseMouseButton(int32_t button) {
    InputEvent e = EventNow(InputEventType::MouseUp);
    e.button = button;
    Queue(e);
}

void InputDriver::ScrollMouse(Vector2 delta) {
    InputEvent e = EventNow(InputEventType::Scroll);
    e.delta = delta;
    Queue(e);
}

void InputDriver::TouchDown(int32_t finger, Vector2 position) {
    Queue(WithPosition(FingerEvent(InputEventType::TouchDown, finger), position));
}

void InputDriver::TouchMove(int32_t finger, Vector2 position) {
    Queue(WithPosition(FingerEvent(InputEventType::TouchMove, finger), position));
}

void InputDriver::TouchUp(int32_t finger) {
    Queue(FingerEvent(InputEventType::TouchUp, finger));
}

void InputDriver::TouchCancel(int32_t finger) {
    Queue(FingerEvent(InputEventType::TouchCancel, finger));
}

void InputDriver::QueueGamepadState(const GamepadState& state) {
    InputEvent e = EventNow(InputEventType::Gamepad);
    e.gamepad = state;
    Queue(e);
}

void InputDriver::Connect(InputDeviceKind device) {
    InputEvent e = EventNow(InputEventType::Connect);
    e.device = device;
    Queue(e);
}

void InputDriver::Disconnect(InputDeviceKind device) {
    InputEvent e = EventNow(InputEventType::Disconnect);
    e.device = device;
    Queue(e);
}

// With queued times 1, 2, 2 and 3, a new event at 2 goes between the second 2 and the 3. Keeping
// the queue sorted lets the input step stop at the first event that is not yet due, and a press
// and release queued in the same frame keep their order.
void InputDriver::Queue(const InputEvent& event) {
    // Stable: after every queued event that is due no later.
    auto at = std::upper_bound(queue_.begin(), queue_.end(), event.time,
                               [](double t, const InputEvent& e) { return t < e.time; });
    queue_.insert(at, event);
}

void InputDriver::LoadScript(std::string_view json, std::string_view source) {
    // The whole script is parsed before the first event is queued, so a parse error that throws
    // leaves the queue as it was.
    for (const InputEvent& e : ParseInputScript(json, source))
        Queue(e);
}

void InputDriver::LoadScriptFile(const std::filesystem::path& file) {
    // Binary mode passes the bytes to the parser unchanged, without newline translation. The
    // file's path serves as the source name for errors.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    LoadScript(text.str(), file.string());
}

// --- Devices

const InputDevice& InputDriver::device(InputDeviceKind kind) const {
    switch (kind) {
        case InputDeviceKind::Keyboard:
            return keyboard_;
        case InputDeviceKind::Mouse:
            return mouse_;
        case InputDeviceKind::Gamepad:
            return gamepad_;
        case InputDeviceKind::Touchscreen:
            return touchscreen_;
    }
    // Reached only by a value outside the enumeration, since the cases above cover each kind.
    return keyboard_;
}

InputDevice& InputDriver::MutableDevice(InputDeviceKind kind) {
    // Casting away const is valid because this member is not const, so the device objects behind
    // the reference are not const either.
    return const_cast<InputDevice&>(device(kind));
}

const ButtonControl& InputDriver::KeyControl(KeyCode key) const {
    // Mouse button codes are tried first because `Keyboard::key` serves only keyboard keys. This
    // lets a key list mix both, as "Fire1" does with left control and the left mouse button.
    int32_t button = detail::MouseButtonOf(key);
    if (button >= 0) return mouse_.button(button);
    return keyboard_.key(key);
}

// --- Legacy named inputs

const VirtualInput* InputDriver::FindVirtualInput(std::string_view name) const {
    for (const VirtualInput& input : virtualInputs_)
        if (input.name == name) return &input;
    return nullptr;
}

// For keys, each direction counts once however many of its keys are held: D and the right arrow
// together give 1, and adding A gives 1 - 1 = 0. Mouse movement is scaled, so 20 pixels to the
// right read as 2, while the scroll is returned unscaled. An absent mouse reads 0.
float InputDriver::RawValue(const VirtualInput& input) const {
    switch (input.source) {
        case Source::MouseX:
            return mouse_.added() ? mouse_.delta().x() * kMouseAxisSensitivity : 0.0f;
        case Source::MouseY:
            return mouse_.added() ? mouse_.delta().y() * kMouseAxisSensitivity : 0.0f;
        case Source::ScrollWheel:
            return mouse_.added() ? mouse_.scroll().y() : 0.0f;
        case Source::Keys:
            break;
    }
    auto held = [this](const std::vector<KeyCode>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return KeyControl(k).isPressed(); });
    };
    return (held(input.positive) ? 1.0f : 0.0f) - (held(input.negative) ? 1.0f : 0.0f);
}

float InputDriver::SmoothedValue(const VirtualInput& input) const {
    if (input.source != Source::Keys) return RawValue(input);
    // The index comes from the address, so `input` must be an element of `virtualInputs_`, as
    // returned by `FindVirtualInput`. A copy would give a meaningless index.
    return smoothed_[static_cast<size_t>(&input - virtualInputs_.data())];
}

namespace {
template <typename Test>
bool AnyKey(const VirtualInput& input, Test test) {
    return std::any_of(input.negative.begin(), input.negative.end(), test) ||
           std::any_of(input.positive.begin(), input.positive.end(), test);
}
}  // namespace

bool InputDriver::AnyKeyHeld(const VirtualInput& input) const {
    return AnyKey(input, [this](KeyCode k) { return KeyControl(k).isPressed(); });
}

bool InputDriver::AnyKeyWentDown(const VirtualInput& input) const {
    return AnyKey(input, [this](KeyCode k) { return KeyControl(k).wasPressedThisFrame(); });
}

bool InputDriver::AnyKeyWentUp(const VirtualInput& input) const {
    // True as soon as one key of either direction is lifted, even while another is still held, so
    // this and `AnyKeyHeld` can both be true in one frame.
    return AnyKey(input, [this](KeyCode k) { return KeyControl(k).wasReleasedThisFrame(); });
}

// With a sensitivity of 3 and steps of 0.1 seconds, a held key takes the value from 0 through 0.3,
// 0.6 and 0.9 to 1. A target of 0, from no keys or from opposite ones, uses gravity instead.
void InputDriver::AdvanceSmoothing(float dt) {
    for (size_t i = 0; i < virtualInputs_.size(); ++i) {
        const VirtualInput& input = virtualInputs_[i];
        if (input.source != Source::Keys) continue;
        float target = RawValue(input);
        float& current = smoothed_[i];
        // A reversal starts from 0 rather than crossing the old side first: at 0.9 with a target
        // of -1 and a step of 0.3, the result is -0.3 instead of 0.6. Releasing the keys does not
        // snap, because the target is then 0.
        if (input.snap && target != 0 && current != 0 && (target > 0) != (current > 0)) current = 0;
        current = MoveTowards(current, target, (target != 0 ? input.sensitivity : input.gravity) * dt);
    }
}

// --- The input step

void InputDriver::Track(InputActionAsset& asset) {
    // An asset listed twice would be updated twice for the same change, so a known one is not
    // added again.
    for (const Ref<InputActionAsset>& known : assets_)
        if (known.get() == &asset) return;
    assets_.emplace_back(&asset);
}

void InputDriver::ReadInput() {
    Engine& engine = Engine::Current();
    BeginStep();
    // Lets actions see the cleared deltas and removed touches before new events arrive, so an
    // action bound to mouse movement can return to zero even in a frame without events.
    UpdateActions();

    // Only what is due now; events queued by handlers meanwhile wait for the next step.
    size_t due = 0;
    while (due < queue_.size() && queue_[due].time <= stepTime_)
        ++due;
    // The due events are moved out before any of them is applied. Handlers may queue more events,
    // and inserting into the deque during the walk would invalidate its iterators.
    std::vector<InputEvent> batch(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(due));
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(due));
    for (const InputEvent& event : batch) {
        Apply(event);
        // Running after each event rather than once per step lets actions see a press and its
        // release separately when both fall in one frame.
        UpdateActions();
    }
    // Comes after the events so that keys pressed in this step already count towards this frame's
    // smoothed values.
    AdvanceSmoothing(static_cast<float>(engine.Time().unscaledDeltaTime));
}

void InputDriver::BeginStep() {
    ++step_;
    stepTime_ = Engine::Current().Time().unscaledTime;
    changed_.clear();

    for (ButtonControl& key : keyboard_.keys_)
        key.BeginFrame();
    keyboard_.anyKey_.BeginFrame();
    keyboard_.anyKeyDown_ = false;

    for (ButtonControl& button : mouse_.buttons_)
        button.BeginFrame();
    // The change is reported before the reset because only a nonzero value actually changes; a
    // mouse at rest reports nothing.
    if (mouse_.delta_.value_ != Vector2{0, 0}) Changed(InputDeviceKind::Mouse, detail::kMouseDelta);
    if (mouse_.scroll_.value_ != Vector2{0, 0}) Changed(InputDeviceKind::Mouse, detail::kMouseScroll);
    mouse_.delta_.value_ = {0, 0};
    mouse_.scroll_.value_ = {0, 0};

    for (ButtonControl& button : gamepad_.buttons_)
        button.BeginFrame();
    gamepad_.leftTrigger_.BeginFrame();
    gamepad_.rightTrigger_.BeginFrame();

    std::vector<Touch>& touches = touchscreen_.touches_;
    size_t before = touches.size();
    bool moved = false;
    // Ended and canceled touches are dropped here rather than when they end, so they can be read
    // for the rest of the frame in which they finished.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        // Must be read before the delta is cleared below, as it decides whether the touchscreen is
        // reported as changed.
        moved = moved || t.deltaPosition != Vector2{0, 0};
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    if (moved || touches.size() != before) Changed(InputDeviceKind::Touchscreen, detail::kAllControls);
}

void InputDriver::UpdateActions() {
    // Assets made by handlers join the list; they are read from the next change on.
    size_t count = assets_.size();
    // Indexed rather than iterated because a handler can enable an action and so call `Track`,
    // which may reallocate `assets_`.
    for (size_t i = 0; i < count; ++i) {
        InputActionAsset* asset = assets_[i].get();
        if (asset && !asset->disposed_) asset->Update(*this, changed_);
    }
    // Disposed assets are removed only after the loop; erasing them during it would shift the
    // indices and skip an asset.
    std::erase_if(assets_, [](const Ref<InputActionAsset>& a) { return !a || a->disposed_; });
    changed_.clear();
}

void InputDriver::Apply(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            bool down = event.type == InputEventType::KeyDown;
            int32_t button = detail::MouseButtonOf(event.key);
            if (button >= 0) {
                ApplyMouseButton(button, down, event);
            } else {
                ApplyKey(event.key, down);
            }
            break;
        }
        case InputEventType::MouseMove:
            ApplyMouseMove(event.position);
            break;
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
            ApplyMouseButton(event.button, event.type == InputEventType::MouseDown, event);
            break;
        case InputEventType::Scroll:
            if (!mouse_.added()) break;
            mouse_.scroll_.value_ += event.delta;
            Changed(InputDeviceKind::Mouse, detail::kMouseScroll);
            break;
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            ApplyTouch(event);
            break;
        case InputEventType::Gamepad:
            // A gamepad event also connects the device, so a state can be queued without calling
            // `Connect` first. When it is already connected this does nothing.
            SetConnected(InputDeviceKind::Gamepad, true);
            ApplyGamepad(event.gamepad);
            break;
        case InputEventType::Connect:
            SetConnected(event.device, true);
            break;
        case InputEventType::Disconnect:
            SetConnected(event.device, false);
            break;
    }
    switch (event.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            keyboard_.lastUpdateTime_ = event.time;
            break;
        case InputEventType::Gamepad:
            gamepad_.lastUpdateTime_ = event.time;
            break;
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            touchscreen_.lastUpdateTime_ = event.time;
            break;
        case InputEventType::MouseMove:
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
        case InputEventType::Scroll:
            mouse_.lastUpdateTime_ = event.time;
            break;
        case InputEventType::Connect:
        case InputEventType::Disconnect:
            MutableDevice(event.device).lastUpdateTime_ = event.time;
            break;
    }
}

void InputDriver::ApplyKey(KeyCode key, bool down) {
    if (!keyboard_.added() || !detail::IsKeyboardKey(key)) return;
    ButtonControl& control = keyboard_.keys_[static_cast<size_t>(key)];
    if (control.isPressed() == down) return;  // a repeated press or a stray release changes nothing
    control.Set(down ? 1.0f : 0.0f);
    // `held_` counts the pressed keys. It stays correct because the check above lets through only
    // real changes of state.
    keyboard_.held_ += down ? 1 : -1;
    // Set for every new key, unlike the edge of `anyKey_`, which appears only when the count
    // leaves zero. Pressing B while A is held sets this flag but gives `anyKey_` no new press
    // edge.
    if (down) keyboard_.anyKeyDown_ = true;
    keyboard_.anyKey_.Set(keyboard_.held_ > 0 ? 1.0f : 0.0f);
    Changed(InputDeviceKind::Keyboard, static_cast<int32_t>(key));
}

void InputDriver::ApplyMouseButton(int32_t button, bool down, const InputEvent& event) {
    if (!mouse_.added() || button < 0 || button > 2) return;
    // The move comes first, so a press starts and a release ends at the event's own position. On a
    // release the button is still down at this point, so the move is also pushed as a drag.
    if (event.hasPosition) ApplyMouseMove(event.position);
    ButtonControl& control = mouse_.buttons_[static_cast<size_t>(button)];
    if (control.isPressed() == down) return;
    control.Set(down ? 1.0f : 0.0f);
    Changed(InputDeviceKind::Mouse, button);
    // Only the left button acts as a pointer; its id of -1 cannot meet a finger number, as those
    // start at 0.
    if (button == 0) PushPointer(-1, mouse_.position_.value_, down);
}

void InputDriver::ApplyMouseMove(Vector2 position) {
    if (!mouse_.added()) return;
    // Adds up over the frame: moves from x 10 to 15 and then to 22 leave a delta of 12. The old
    // position is needed here, so it is overwritten afterwards.
    mouse_.delta_.value_ += position - mouse_.position_.value_;
    mouse_.position_.value_ = position;
    Changed(InputDeviceKind::Mouse, detail::kMousePosition);
    Changed(InputDeviceKind::Mouse, detail::kMouseDelta);
    // The mouse is a pointer while its left button is held: presses, drags and the release.
    if (mouse_.leftButton().isPressed()) PushPointer(-1, position, true);
}

// Skips finished contacts, which stay in the list until the next step and may carry the same
// finger id. The pointer is valid only until `touches_` grows or shrinks.
Touch* InputDriver::LiveTouch(int32_t finger) {
    for (Touch& t : touchscreen_.touches_)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void InputDriver::ApplyTouch(const InputEvent& event) {
    SetConnected(InputDeviceKind::Touchscreen, true);
    Touch* live = LiveTouch(event.finger);
    auto moveTo = [](Touch& t, Vector2 position) {
        t.deltaPosition += position - t.position;
        t.position = position;
    };
    switch (event.type) {
        case InputEventType::TouchDown: {
            // A finger that touches again without having lifted ends its earlier contact first.
            if (live) {
                live->phase = TouchPhase::Ended;
                PushPointer(event.finger, live->position, false);
            }
            Touch t;
            t.fingerId = event.finger;
            t.touchId = nextTouchId_++;
            t.phase = TouchPhase::Began;
            t.position = t.startPosition = event.position;
            t.startTime = event.time;
            // May reallocate the list and leave `live` dangling, so the earlier contact is
            // finished before this point and not used after it.
            touchscreen_.touches_.push_back(t);
            PushPointer(event.finger, event.position, true);
            break;
        }
        case InputEventType::TouchMove:
            if (!live) return;  // a finger that is not down cannot move
            moveTo(*live, event.position);
            // A touch that began in this frame keeps `Began` even if it also moves, so readers do
            // not miss its start; the movement still shows in its delta.
            if (live->phase != TouchPhase::Began) live->phase = TouchPhase::Moved;
            PushPointer(event.finger, live->position, true);
            break;
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            if (!live) return;
            if (event.hasPosition) moveTo(*live, event.position);
            live->phase = event.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            PushPointer(event.finger, live->position, false);
            break;
        default:
            return;
    }
    Changed(InputDeviceKind::Touchscreen, detail::kAllControls);
}

void InputDriver::ApplyGamepad(const GamepadState& state) {
    gamepad_.state_ = state;
    for (int32_t b = 0; b < kGamepadButtonCount; ++b)
        gamepad_.buttons_[static_cast<size_t>(b)].Set(state.HasButton(static_cast<GamepadButton>(b)) ? 1.0f
                                                                                                     : 0.0f);
    gamepad_.leftTrigger_.Set(state.leftTrigger);
    gamepad_.rightTrigger_.Set(state.rightTrigger);
    gamepad_.leftStick_.value_ = state.leftStick;
    gamepad_.rightStick_.value_ = state.rightStick;
    auto bit = [&](GamepadButton b) { return state.HasButton(b) ? 1.0f : 0.0f; };
    // Opposite directions cancel out: right and left together give 0 on the x axis.
    gamepad_.dpad_.value_ = {bit(GamepadButton::DpadRight) - bit(GamepadButton::DpadLeft),
                             bit(GamepadButton::DpadUp) - bit(GamepadButton::DpadDown)};
    Changed(InputDeviceKind::Gamepad, detail::kAllControls);
}

void InputDriver::SetConnected(InputDeviceKind kind, bool connected) {
    InputDevice& device = MutableDevice(kind);
    if (device.added_ == connected) return;
    // Must run while the device still counts as present: `ApplyKey` and `ApplyMouseButton` ignore
    // an absent device, so its keys and buttons would otherwise stay held.
    if (!connected) ReleaseAll(kind);
    device.added_ = connected;
    Changed(kind, detail::kAllControls);
}

// Keyboard, mouse and gamepad are released through the same functions as ordinary events, so
// edges, the held key count and the pointer feed stay consistent.
void InputDriver::ReleaseAll(InputDeviceKind kind) {
    switch (kind) {
        case InputDeviceKind::Keyboard:
            for (size_t k = 0; k < keyboard_.keys_.size(); ++k)
                if (keyboard_.keys_[k].isPressed()) ApplyKey(static_cast<KeyCode>(k), false);
            break;
        case InputDeviceKind::Mouse: {
            InputEvent none;
            for (int32_t b = 0; b < 3; ++b)
                ApplyMouseButton(b, false, none);
            break;
        }
        case InputDeviceKind::Gamepad:
            ApplyGamepad(GamepadState{});
            break;
        case InputDeviceKind::Touchscreen:
            for (Touch& t : touchscreen_.touches_) {
                if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
                // Canceled rather than ended, so readers can tell a lost device from a lifted
                // finger. The touch stays in the list until the next step removes it.
                t.phase = TouchPhase::Canceled;
                PushPointer(t.fingerId, t.position, false);
            }
            break;
    }
}

// Does nothing without a current engine, since the feed is one of the engine's modules.
void InputDriver::PushPointer(int32_t id, Vector2 position, bool pressed) {
    if (Engine* engine = Engine::TryCurrent()) engine->Module<PointerFeed>().Push({id, position, pressed});
}

}  // namespace tumble
