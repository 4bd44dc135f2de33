#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "platform/input/input_action_map.h"
#include "platform/input/input_control_scheme.h"

namespace tumble {

class InputDevice;

// A set of action maps and control schemes, made from a JSON text:
//
//   {
//     "name": "PlayerInput",
//     "maps": [{
//       "name": "GamePlay", "id": "3f1c...",
//       "actions": [
//         {"name": "Movement", "type": "Value", "id": "9a0e...", "expectedControlType": "Vector2",
//          "initialStateCheck": true},
//         {"name": "Jump", "type": "Button", "id": "77b2..."}
//       ],
//       "bindings": [
//         {"name": "WASD", "id": "c1...", "path": "2DVector", "action": "Movement", "isComposite": true},
//         {"name": "up", "id": "c2...", "path": "<Keyboard>/w", "groups": "Keyborad", "action": "Movement",
//          "isPartOfComposite": true},
//         ... "down" <Keyboard>/s, "left" <Keyboard>/a, "right" <Keyboard>/d ...
//         {"name": "", "id": "d1...", "path": "<Keyboard>/space", "groups": "Keyborad", "action": "Jump"},
//         {"name": "", "id": "d2...", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad", "action": "Jump"}
//       ]
//     }],
//     "controlSchemes": [
//       {"name": "Keyborad", "bindingGroup": "Keyborad",
//        "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]},
//       {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>"}]}
//     ]
//   }
//
// Required: "maps", each map's "name", each action's "name", each binding's "path" and "action" (an
// action of the same map, by name or id). Optional: every "id"; "type" (default Value);
// "expectedControlType" ("Vector2", "Stick", "Dpad", "Button", "Key", "Axis", "Analog" or ""; without one
// the first binding decides); "initialStateCheck" (default: true for Value, false otherwise); "groups";
// "processors" and "interactions", which must be empty; "controlSchemes". Composite parts follow their
// composite and bind the same action; the one composite is "2DVector" with parts up/down/left/right,
// whose digital value is normalised (left and right together cancel; up and right give (0.71, 0.71)).
// Several bindings of one action: the one with the largest magnitude drives it.
//
// Control paths: <Keyboard>/a..z, 0..9, space, enter, escape, tab, backspace, delete, leftShift,
// rightShift, leftCtrl, rightCtrl, leftAlt, rightAlt, upArrow, downArrow, leftArrow, rightArrow, f1..f12,
// anyKey; <Mouse>/leftButton, rightButton, middleButton, position, delta, scroll; <Gamepad>/buttonSouth,
// buttonEast, buttonWest, buttonNorth, leftShoulder, rightShoulder, start, select, leftStickPress,
// rightStickPress, dpad/up, dpad/down, dpad/left, dpad/right, leftTrigger, rightTrigger, leftStick,
// rightStick, dpad; <Touchscreen>/primaryTouch/press, primaryTouch/position, primaryTouch/delta.
// Unknown members, paths and names are errors.
//
// Names compare case-insensitively. Lookups by id accept "{id}" or the bare id.
class InputActionAsset : public Asset {
public:
    // Parses the text and hands the asset to the current engine, which frees it with the engine or at
    // Dispose. Throws ContentError naming `source` and the JSON location; nothing is made then.
    static InputActionAsset* FromJson(std::string_view json, std::string_view source = "input actions");

    ~InputActionAsset() override;

    const std::vector<InputActionMap*>& actionMaps() const { return mapList_; }
    const std::vector<InputControlScheme>& controlSchemes() const { return controlSchemes_; }
    int32_t FindControlSchemeIndex(std::string_view name) const;  // -1 when missing
    const InputControlScheme* FindControlScheme(std::string_view name) const;

    // Missing with throwIfNotFound: std::invalid_argument
    // "No action map named "X" in the input actions "PlayerInput"".
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Map/Action", an action name (the first map that has it) or an id. Missing with throwIfNotFound:
    // std::invalid_argument "No action named "X" in the input actions "PlayerInput"".
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // The first binding the mask matches, in map and action order: its index among its action's
    // bindings, with `action` set; -1 and null when none does.
    int32_t FindBinding(const InputBinding& mask, InputAction*& action) const;
    bool Contains(const InputAction* action) const;
    std::vector<InputAction*> actions() const;   // every action, map by map
    std::vector<InputBinding> bindings() const;  // every binding, map by map, in file order

    // While set, only bindings the mask matches drive the actions; while devices are set, only bindings
    // to those devices do. Enabled actions re-read their controls at the next input step, so an action
    // whose driving binding falls out is cancelled there.
    const std::optional<InputBinding>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    const std::optional<std::vector<const InputDevice*>>& devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<const InputDevice*>> devices);

    void Enable();
    void Disable();
    bool enabled() const;  // some action is enabled

    // Disables every action and frees the asset at the end of the frame (Refs read empty from then).
    void Dispose();

private:
    friend class InputAction;
    friend class InputActionMap;
    friend class InputDriver;
    friend class detail::ActionParser;
    InputActionAsset() = default;

    void Update(const InputDriver& driver, const std::vector<detail::ControlRef>& changed);
    void InvalidateActions();

    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputActionMap*> mapList_;
    std::vector<InputControlScheme> controlSchemes_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<const InputDevice*>> devices_;
    bool disposed_ = false;
};

}  // namespace tumble
