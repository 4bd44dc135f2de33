#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/enum_traits.h"
#include "platform/core/event.h"
#include "platform/input/detail/control_path.h"
#include "platform/input/input_binding.h"
#include "platform/math/math.h"

namespace tumble {

class InputAction;
class InputActionMap;
class InputActionAsset;
class InputDriver;
namespace detail {
class ActionParser;
}

// Value: continuous; started on the first non-zero value, performed on each change, cancelled on the return
// to zero (value zero). Button: started and performed when pressed (magnitude at least 0.5), cancelled when
// released. PassThrough: performed on every change of value, zero included; never started.
enum class InputActionType : int32_t { Value = 0, Button = 1, PassThrough = 2 };
TUMBLE_ENUM(InputActionType, Value, Button, PassThrough)

enum class InputActionPhase : int32_t { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4 };
TUMBLE_ENUM(InputActionPhase, Disabled, Waiting, Started, Performed, Canceled)

// What a notification reports: the action, the phase it fired for, and the value at that moment.
class CallbackContext {
public:
    InputAction& action() const { return *action_; }
    InputActionPhase phase() const { return phase_; }
    bool started() const { return phase_ == InputActionPhase::Started; }
    bool performed() const { return phase_ == InputActionPhase::Performed; }
    bool canceled() const { return phase_ == InputActionPhase::Canceled; }
    double time() const { return time_; }  // unscaled time of the event that caused it
    // The binding whose control drove the value (the composite for composite parts); null for a cancel
    // caused by disabling.
    const InputBinding* binding() const { return binding_; }

    // Vector2 for Vector2 actions, float for the others (the other type throws InvalidOperationError); bool
    // for any action: actuated at or above the press point (0.5).
    template <typename T>
    T ReadValue() const;

private:
    friend class InputAction;
    InputAction* action_ = nullptr;
    InputActionPhase phase_ = InputActionPhase::Waiting;
    Vector2 value_{0, 0};
    double time_ = 0;
    const InputBinding* binding_ = nullptr;
};

// An action of a map: its bindings and its state. Made by InputActionAsset::FromJson and owned by its map.
// Notifications run during the engine's input step, before any frame hook; a handler's failure is logged
// and ends that raise only. Handlers may enable or disable actions and dispose the asset.
class InputAction {
public:
    Event<const CallbackContext&> started;
    Event<const CallbackContext&> performed;
    Event<const CallbackContext&> canceled;

    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    bool initialStateCheck() const { return initialStateCheck_; }
    bool readsVector2() const { return isVector_; }
    InputActionMap& actionMap() const { return *map_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    std::string ToString() const;  // "Map/Action"

    // Enabling makes the action wait for input; with initialStateCheck, the next input step reads the
    // controls as they are. Disabling an action in progress cancels it first (value zero).
    void Enable();
    void Disable();
    bool enabled() const { return phase_ != InputActionPhase::Disabled; }
    InputActionPhase phase() const { return phase_; }

    // The current value (zero while disabled or waiting); see CallbackContext::ReadValue.
    template <typename T>
    T ReadValue() const;

    // Actuated at or above the press point (0.5) / crossed it this frame / fell below it this frame /
    // performed this frame. "This frame" is the latest input step.
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool triggered() const;

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class detail::ActionParser;

    struct Part {
        int32_t bindingIndex;
        detail::ControlRef control;
    };
    struct Resolved {
        int32_t bindingIndex = -1;
        bool composite = false;
        detail::ControlRef control;
        detail::ControlKind kind = detail::ControlKind::Button;
        std::array<std::vector<Part>, 4> parts;  // up, down, left, right
    };

    InputAction() = default;
    bool Uses(const std::vector<detail::ControlRef>& changed) const;
    void Update(const InputDriver& driver, const std::vector<detail::ControlRef>& changed);
    // The value the bindings give now: the counted binding with the largest actuation wins (the first on a
    // tie).
    void Evaluate(const InputDriver& driver, Vector2& value, const InputBinding*& binding) const;
    bool Counts(const InputBinding& binding, const detail::ControlRef& control) const;
    void Apply(Vector2 value, const InputBinding* binding, int64_t step, double time);
    // Raises one notification; false when a handler changed the action's state (disabled it), which ends
    // the sequence being delivered.
    bool Notify(const Event<const CallbackContext&>& event, InputActionPhase phase,
                const InputBinding* binding, double time);
    void InvalidateState() { needsCheck_ = enabled(); }

    std::string name_;
    std::string id_;
    InputActionType type_ = InputActionType::Value;
    std::string expectedControlType_;
    bool initialStateCheck_ = false;
    bool isVector_ = false;
    InputActionMap* map_ = nullptr;
    std::vector<InputBinding> bindings_;
    std::vector<Resolved> resolved_;

    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vector2 value_{0, 0};
    bool needsCheck_ = false;
    int64_t pressedStep_ = -1;
    int64_t releasedStep_ = -1;
    int64_t performedStep_ = -1;
};

namespace detail {
[[noreturn]] void ThrowValueTypeMismatch(const InputAction& action, bool wantVector);
inline float Actuation(Vector2 value, bool isVector) {
    return isVector ? glm::length(value) : std::fabs(value.x);
}
inline constexpr float kPressPoint = 0.5f;
}  // namespace detail

template <typename T>
T CallbackContext::ReadValue() const {
    static_assert(std::is_same_v<T, Vector2> || std::is_same_v<T, float> || std::is_same_v<T, bool>,
                  "actions read Vector2, float or bool");
    if constexpr (std::is_same_v<T, bool>) {
        return detail::Actuation(value_, action_->readsVector2()) >= detail::kPressPoint;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (!action_->readsVector2()) detail::ThrowValueTypeMismatch(*action_, true);
        return value_;
    } else {
        if (action_->readsVector2()) detail::ThrowValueTypeMismatch(*action_, false);
        return value_.x;
    }
}

template <typename T>
T InputAction::ReadValue() const {
    static_assert(std::is_same_v<T, Vector2> || std::is_same_v<T, float> || std::is_same_v<T, bool>,
                  "actions read Vector2, float or bool");
    if constexpr (std::is_same_v<T, bool>) {
        return detail::Actuation(value_, isVector_) >= detail::kPressPoint;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (!isVector_) detail::ThrowValueTypeMismatch(*this, true);
        return value_;
    } else {
        if (isVector_) detail::ThrowValueTypeMismatch(*this, false);
        return value_.x;
    }
}

}  // namespace tumble
