/*
 * Turns changes of device controls into action values, phases and notifications. Update receives
 * the controls that changed, skips actions that do not use them, lets Evaluate pick the winning
 * binding's value, and passes it to Apply, which moves the phase and raises events through Notify.
 * Handlers run in the middle of these transitions and may disable the action, so state is written
 * before each Notify and its result is checked before a sequence goes on. Presses, releases and
 * performs are stored as input step numbers, and the "this frame" queries compare them with the
 * driver's current step.
 */
#include "platform/input/input_action.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/engine/engine.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_action_map.h"
#include "platform/input/input_driver.h"
#include "platform/log/log.h"

namespace tumble {

namespace detail {

// `wantVector` is the type the caller asked for; the action gives the other one. Reading a Vector2
// from a float action therefore reports "Cannot read a Vector2 ... which gives a float".
void ThrowValueTypeMismatch(const InputAction& action, bool wantVector) {
    throw InvalidOperationError(fmt::format("Cannot read a {} from the action \"{}\", which gives a {}",
                                            wantVector ? "Vector2" : "float", action.ToString(),
                                            wantVector ? "float" : "Vector2"));
}

}  // namespace detail

namespace {

// May be null, unlike the lookup in Enable, so that disabling and the frame queries can run
// without a current engine or driver. Callers must check it.
const InputDriver* Driver() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindModule<InputDriver>() : nullptr;
}

int64_t CurrentStep() {
    const InputDriver* driver = Driver();
    return driver ? driver->StepCount() : 0;
}

}  // namespace

std::string InputAction::ToString() const {
    return fmt::format("{}/{}", map_->name(), name_);
}

void InputAction::Enable() {
    // Enabling twice changes nothing, so an action in progress keeps its phase and value. Actions
    // of a disposed asset stay disabled.
    if (enabled() || map_->asset().disposed_) return;
    phase_ = InputActionPhase::Waiting;
    value_ = {0, 0};
    // Without the initial check, a control already held is not noticed until a change that affects
    // one of the action's bindings arrives.
    needsCheck_ = initialStateCheck_;
    Engine::Current().Module<InputDriver>().Track(map_->asset());
}

void InputAction::Disable() {
    if (!enabled()) return;
    if (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed) {
        // Must be read before value_ is cleared. Clearing comes before Notify so that the cancel
        // handlers receive zero.
        bool wasPressed = detail::Actuation(value_, isVector_) >= detail::kPressPoint;
        value_ = {0, 0};
        if (wasPressed) releasedStep_ = CurrentStep();
        phase_ = InputActionPhase::Canceled;
        // False means that a handler changed the phase, for example by disabling the action and
        // enabling it again. Carrying on would overwrite that newer state with Disabled.
        if (!Notify(canceled, InputActionPhase::Canceled, nullptr, Driver() ? Driver()->StepTime() : 0))
            return;
    }
    phase_ = InputActionPhase::Disabled;
    value_ = {0, 0};
    needsCheck_ = false;
}

bool InputAction::IsPressed() const {
    return enabled() && detail::Actuation(value_, isVector_) >= detail::kPressPoint;
}
bool InputAction::WasPressedThisFrame() const {
    // -1 marks an edge that has not happened yet. A recorded step stops matching once the driver
    // counts a new one, so no flag needs clearing.
    return pressedStep_ >= 0 && pressedStep_ == CurrentStep();
}
bool InputAction::WasReleasedThisFrame() const {
    return releasedStep_ >= 0 && releasedStep_ == CurrentStep();
}
bool InputAction::triggered() const {
    return performedStep_ >= 0 && performedStep_ == CurrentStep();
}

// A composite is matched through its parts, as its own `control` is not what Evaluate reads.
bool InputAction::Uses(const std::vector<detail::ControlRef>& changed) const {
    for (const detail::ControlRef& c : changed) {
        for (const Resolved& r : resolved_) {
            if (!r.composite) {
                if (detail::Affects(c, r.control)) return true;
                continue;
            }
            for (const std::vector<Part>& side : r.parts)
                for (const Part& p : side)
                    if (detail::Affects(c, p.control)) return true;
        }
    }
    return false;
}

// The mask and the device list must both let the binding through. With no list every device
// passes, but an empty list rejects them all. Devices are matched by kind, and null entries are
// skipped.
bool InputAction::Counts(const InputBinding& binding, const detail::ControlRef& control) const {
    const InputActionAsset& asset = map_->asset();
    if (asset.bindingMask_ && !asset.bindingMask_->Matches(binding)) return false;
    if (asset.devices_) {
        bool listed = false;
        for (const InputDevice* device : *asset.devices_)
            listed = listed || (device && device->kind() == control.device);
        if (!listed) return false;
    }
    return true;
}

// `binding` stays null and `value` zero when no binding counts. Otherwise `binding` points into
// bindings_, even if every control is at rest.
void InputAction::Evaluate(const InputDriver& driver, Vector2& value, const InputBinding*& binding) const {
    value = {0, 0};
    binding = nullptr;
    float best = 0;
    for (const Resolved& r : resolved_) {
        Vector2 v{0, 0};
        bool counted = false;
        if (r.composite) {
            // A 2DVector composite treats its parts as buttons and normalises the sum, so opposite parts
            // cancel and a diagonal has length 1.
            std::array<float, 4> side{};
            for (size_t s = 0; s < 4; ++s) {
                for (const Part& p : r.parts[s]) {
                    // The filter applies to each part's own binding, so a mask can leave a
                    // composite with only some of its parts. One counted part is enough for the
                    // composite to compete.
                    if (!Counts(bindings_[static_cast<size_t>(p.bindingIndex)], p.control)) continue;
                    counted = true;
                    if (detail::ReadControl(driver, p.control).x >= detail::kPressPoint) side[s] = 1;
                }
            }
            // Sides are ordered up, down, left, right. Up and right held give (1, 1), normalised
            // to about (0.71, 0.71).
            v = math::Normalized(Vector2{side[3] - side[2], side[0] - side[1]});
        } else {
            counted = Counts(bindings_[static_cast<size_t>(r.bindingIndex)], r.control);
            if (counted) v = detail::ReadControl(driver, r.control);
            // Drops y for float actions, because Apply compares whole vectors and a stick moving
            // only in y would otherwise count as a change.
            if (!isVector_) v.y = 0;
        }
        if (!counted) continue;
        float actuation = detail::Actuation(v, isVector_);
        // The null test accepts the first counted binding even at zero actuation; the strict
        // comparison then keeps the earlier one on a tie.
        if (binding == nullptr || actuation > best) {
            best = actuation;
            value = v;
            binding = &bindings_[static_cast<size_t>(r.bindingIndex)];
        }
    }
}

void InputAction::Update(const InputDriver& driver, const std::vector<detail::ControlRef>& changed) {
    if (!enabled()) return;
    if (!needsCheck_ && !Uses(changed)) return;
    // Cleared before any handler can run, so a check requested by a handler, such as by disabling
    // and enabling again, survives to the next Update.
    needsCheck_ = false;
    Vector2 value;
    const InputBinding* binding;
    Evaluate(driver, value, binding);
    Apply(value, binding, driver.StepCount(), driver.StepTime());
}

void InputAction::Apply(Vector2 value, const InputBinding* binding, int64_t step, double time) {
    // Both edges are taken against the old value_, before the switch replaces it. Going from 0.3
    // to 0.6 records a press and from 0.6 to 0.3 a release, whatever the action type.
    float before = detail::Actuation(value_, isVector_);
    float after = detail::Actuation(value, isVector_);
    if (before < detail::kPressPoint && after >= detail::kPressPoint) pressedStep_ = step;
    if (before >= detail::kPressPoint && after < detail::kPressPoint) releasedStep_ = step;

    bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    switch (type_) {
        // For a float action, 0 to 0.3 raises started and performed in one step, 0.7 raises
        // performed again, and 0 raises canceled. It can thus be in progress while IsPressed is
        // still false.
        case InputActionType::Value:
            if (!inProgress) {
                value_ = value;
                if (after <= 0) return;
                phase_ = InputActionPhase::Started;
                if (!Notify(started, InputActionPhase::Started, binding, time)) return;
                phase_ = InputActionPhase::Performed;
                performedStep_ = step;
                Notify(performed, InputActionPhase::Performed, binding, time);
            } else if (after <= 0) {
                value_ = {0, 0};
                phase_ = InputActionPhase::Canceled;
                if (!Notify(canceled, InputActionPhase::Canceled, binding, time)) return;
                phase_ = InputActionPhase::Waiting;
            } else if (value != value_) {
                value_ = value;
                performedStep_ = step;
                Notify(performed, InputActionPhase::Performed, binding, time);
            }
            return;
        case InputActionType::Button:
            // Stored even when nothing fires: going from 0.6 to 0.9 updates the value silently,
            // and a release to 0.3 cancels with 0.3, not zero.
            value_ = value;
            if (!inProgress && after >= detail::kPressPoint) {
                phase_ = InputActionPhase::Started;
                if (!Notify(started, InputActionPhase::Started, binding, time)) return;
                phase_ = InputActionPhase::Performed;
                performedStep_ = step;
                Notify(performed, InputActionPhase::Performed, binding, time);
            } else if (inProgress && after < detail::kPressPoint) {
                phase_ = InputActionPhase::Canceled;
                if (!Notify(canceled, InputActionPhase::Canceled, binding, time)) return;
                phase_ = InputActionPhase::Waiting;
            }
            return;
        case InputActionType::PassThrough:
            if (value == value_) return;
            value_ = value;
            // The phase stays Performed afterwards, even at value zero, so a later Disable raises
            // canceled.
            phase_ = InputActionPhase::Performed;
            performedStep_ = step;
            Notify(performed, InputActionPhase::Performed, binding, time);
            return;
    }
}

bool InputAction::Notify(const Event<const CallbackContext&>& event, InputActionPhase phase,
                         const InputBinding* binding, double time) {
    CallbackContext context;
    context.action_ = this;
    context.phase_ = phase;
    // A copy, so if one handler disables the action and clears value_, the context still holds the
    // value that was reported.
    context.value_ = value_;
    context.time_ = time;
    context.binding_ = binding;
    try {
        event.Invoke(context);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("A {} handler of the input action \"{}\" failed: {}", EnumName(phase),
                               ToString(), e.what()));
    }
    // Disabling leaves another phase behind, and so does disabling and enabling again, which ends
    // in Waiting. A handler that throws does not by itself stop the sequence.
    return phase_ == phase;
}

// --- InputActionMap

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    std::string_view bare = nameOrId;
    // Braces are dropped only for the id comparison, so "{ab}" finds the id "ab"; names are
    // compared with the text as given.
    if (bare.size() >= 2 && bare.front() == '{' && bare.back() == '}') bare = bare.substr(1, bare.size() - 2);
    // The first match in list order wins. Names ignore case but ids do not, and the empty-id test
    // keeps "{}" from matching an action without an id.
    for (InputAction* action : actionList_)
        if (detail::EqualsIgnoreCase(action->name(), nameOrId) ||
            (!action->id().empty() && action->id() == bare))
            return action;
    if (throwIfNotFound)
        throw std::invalid_argument(
            fmt::format("No action named \"{}\" in the action map \"{}\"", nameOrId, name_));
    return nullptr;
}

void InputActionMap::Enable() {
    for (InputAction* action : actionList_)
        action->Enable();
}

void InputActionMap::Disable() {
    for (InputAction* action : actionList_)
        action->Disable();
}

// One enabled action is enough, so a partly enabled map reports true and an empty one false.
bool InputActionMap::enabled() const {
    for (InputAction* action : actionList_)
        if (action->enabled()) return true;
    return false;
}

}  // namespace tumble
