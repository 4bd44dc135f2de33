#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/engine/engine_module.h"
#include "platform/input/detail/control_path.h"
#include "platform/input/gamepad.h"
#include "platform/input/input_event.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/touchscreen.h"

namespace tumble {

class InputActionAsset;

// The legacy input tables' named inputs: a name, the keys that drive it negative and positive, or a mouse
// movement. Raw values are -1, 0 or 1 for keys (both directions held give 0); the smoothed value follows the
// raw one at `sensitivity` units per second, falls back to 0 at `gravity` units per second, and with `snap`
// jumps to 0 first when the direction reverses. Mouse inputs are not smoothed.
struct VirtualInput {
    enum class Source : int32_t { Keys, MouseX, MouseY, ScrollWheel };
    std::string name;
    std::vector<KeyCode> negative;
    std::vector<KeyCode> positive;
    Source source = Source::Keys;
    float sensitivity = 3;
    float gravity = 3;
    bool snap = true;
};

// Reads the devices once per frame, in the engine's input step. Reach it with
// Engine::Current().Module<InputDriver>(); the Input facade and the device classes make it on first use.
// Careful: make it before the first frame (as the test fixtures do): a first use inside another
// module's step would add a module while the engine walks its module list.
//
// Events come from direct calls (for tests and for a window layer) and from scripts of timed events (for
// headless runs). A direct call is stamped with the current unscaled time and takes effect at the next
// input step, also when made during a frame; a script event takes effect at the input step of the first
// frame whose unscaled time has reached its time. One input step:
//   1. the previous frame's edges, movement deltas and ended touches are cleared;
//   2. every due event is applied in time order (same time: the order it was queued), each to its device,
//      to the pointer feed (mouse as pointer -1, fingers as their finger id) and to the enabled actions,
//      whose notifications run right away; events queued meanwhile wait for the next step;
//   3. the smoothed axes advance by the frame's unscaled delta time.
// So every reader in a frame, before or after its hooks, sees the same state, and down/up edges last
// exactly the frame whose step applied them.
//
// Devices: the keyboard and the mouse are present from the start; the gamepad and the touchscreen are
// absent until connected or until an event for them arrives. Disconnecting releases everything held on
// the device (with the edges that implies) and cancels its touches.
class InputDriver : public EngineModule {
public:
    // "Mouse X" / "Mouse Y" read the mouse movement of the frame in pixels times this.
    static constexpr float kMouseAxisSensitivity = 0.1f;

    InputDriver();
    ~InputDriver() override;

    // Direct events, applied at the next input step. Fingers are 0 to kMaxFingers - 1 (else
    // invalid_argument).
    void PressKey(KeyCode key);  // Mouse0..Mouse2 press the mouse buttons
    void ReleaseKey(KeyCode key);
    void MoveMouse(Vector2 position);
    void PressMouseButton(int32_t button = 0);
    void ReleaseMouseButton(int32_t button = 0);
    void ScrollMouse(Vector2 delta);
    void TouchDown(int32_t finger, Vector2 position);
    void TouchMove(int32_t finger, Vector2 position);
    void TouchUp(int32_t finger);
    void TouchCancel(int32_t finger);
    void QueueGamepadState(const GamepadState& state);
    void Connect(InputDeviceKind device);
    void Disconnect(InputDeviceKind device);
    // Any event; its time says when it is due (a time already past is due at the next step).
    void Queue(const InputEvent& event);

    // Scripts of timed events (format: ParseInputScript). A script's events join the queue; loading fails
    // as a whole, with a ContentError naming the source and the place.
    void LoadScript(std::string_view json, std::string_view source = "input script");
    void LoadScriptFile(const std::filesystem::path& file);
    size_t PendingEventCount() const { return queue_.size(); }
    void ClearPendingEvents() { queue_.clear(); }

    // Devices (owned here for the engine's life; check added() or use the classes' current()).
    Keyboard& keyboard() { return keyboard_; }
    Mouse& mouse() { return mouse_; }
    Gamepad& gamepad() { return gamepad_; }
    Touchscreen& touchscreen() { return touchscreen_; }
    const Keyboard& keyboard() const { return keyboard_; }
    const Mouse& mouse() const { return mouse_; }
    const Gamepad& gamepad() const { return gamepad_; }
    const Touchscreen& touchscreen() const { return touchscreen_; }
    const InputDevice& device(InputDeviceKind kind) const;

    // The legacy named inputs: "Horizontal" (A/D, left/right arrows), "Vertical" (S/W, down/up arrows),
    // "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Jump" (space), "Submit" (return), "Cancel" (escape),
    // "Fire1" (left control, mouse left), "Fire2" (left alt, mouse right), "Fire3" (mouse middle).
    const VirtualInput* FindVirtualInput(std::string_view name) const;
    float RawValue(const VirtualInput& input) const;
    float SmoothedValue(const VirtualInput& input) const;
    bool AnyKeyHeld(const VirtualInput& input) const;
    bool AnyKeyWentDown(const VirtualInput& input) const;
    bool AnyKeyWentUp(const VirtualInput& input) const;

    // Held / went down / went up this frame for keyboard keys and the Mouse0..2 codes.
    const ButtonControl& KeyControl(KeyCode key) const;

    // Input steps run so far; the frame-stamped queries of the action system compare against it.
    int64_t StepCount() const { return step_; }
    double StepTime() const { return stepTime_; }  // unscaled time of the latest input step

    // Actions notify from here; an asset asks to be read once one of its actions is enabled.
    void Track(InputActionAsset& asset);

    void ReadInput() override;

private:
    void BeginStep();
    void Apply(const InputEvent& event);
    void ApplyKey(KeyCode key, bool down);
    void ApplyMouseButton(int32_t button, bool down, const InputEvent& event);
    void ApplyMouseMove(Vector2 position);
    void ApplyTouch(const InputEvent& event);
    void ApplyGamepad(const GamepadState& state);
    void SetConnected(InputDeviceKind kind, bool connected);
    void ReleaseAll(InputDeviceKind kind);
    void PushPointer(int32_t id, Vector2 position, bool pressed);
    void UpdateActions();
    void Changed(InputDeviceKind device, int32_t control) { changed_.push_back({device, control}); }
    InputDevice& MutableDevice(InputDeviceKind kind);
    Touch* LiveTouch(int32_t finger);
    void AdvanceSmoothing(float dt);

    Keyboard keyboard_;
    Mouse mouse_;
    Gamepad gamepad_;
    Touchscreen touchscreen_;
    std::vector<VirtualInput> virtualInputs_;
    std::vector<float> smoothed_;   // per virtual input
    std::deque<InputEvent> queue_;  // sorted by time, stable
    std::vector<Ref<InputActionAsset>> assets_;
    std::vector<detail::ControlRef> changed_;  // controls touched by the event being applied
    int64_t step_ = 0;
    double stepTime_ = 0;
    int32_t nextTouchId_ = 1;
};

}  // namespace tumble
