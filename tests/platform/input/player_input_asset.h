/*
 * Holds an input action asset as JSON text, so tests can parse a realistic asset without reading a
 * file. It has one map of seven actions, the bindings that drive them, and two control schemes.
 * The parts refer to each other by plain strings: a binding names its action, and its group must
 * equal the bindingGroup of a scheme. A rename therefore has to be made in each place that uses
 * the name.
 */
#pragma once

// The game's "PlayerInput" action asset in the runtime's action format, as the tests' shared fixture.
namespace tumble::testing {

// Movement is the one Value action; the other six are Buttons. It is driven by a 2DVector
// composite, whose entry comes first and is followed by its four parts, Up, Down, Left and Right,
// bound to W, S, A and D. Dash and Jump have a binding in both schemes, while the rest can be
// driven from keyboard and mouse only. Each attack has two alternatives, such as the left mouse
// button or J for PrimaryAttack. The ids differ within each list, so a new entry needs a fresh
// one. The text is a raw string, so quotes need no escapes.
inline constexpr const char* kPlayerInputJson = R"({
  "name": "PlayerInput",
  "maps": [{
    "name": "GamePlay", "id": "8f0d3d6e-1a32-4c41-9a8e-1d7f0c7a5a01",
    "actions": [
      {"name": "Movement", "type": "Value", "id": "5b2f5d1a-77e4-4c6e-8a1e-3c3e0a1b2c01",
       "expectedControlType": "Vector2", "initialStateCheck": true},
      {"name": "Dash", "type": "Button", "id": "5b2f5d1a-77e4-4c6e-8a1e-3c3e0a1b2c02",
       "expectedControlType": "Button"},
      {"name": "Grab", "type": "Button", "id": "5b2f5d1a-77e4-4c6e-8a1e-3c3e0a1b2c03",
       "expectedControlType": "Button"},
      {"name": "Interact", "type": "Button", "id": "5b2f5d1a-77e4-4c6e-8a1e-3c3e0a1b2c04",
       "expectedControlType": "Button"},
      {"name": "Jump", "type": "Button", "id": "5b2f5d1a-77e4-4c6e-8a1e-3c3e0a1b2c05",
       "expectedControlType": "Button"},
      {"name": "PrimaryAttack", "type": "Button", "id": "5b2f5d1a-77e4-4c6e-8a1e-3c3e0a1b2c06",
       "expectedControlType": "Button"},
      {"name": "SecondaryAttack", "type": "Button", "id": "5b2f5d1a-77e4-4c6e-8a1e-3c3e0a1b2c07",
       "expectedControlType": "Button"}
    ],
    "bindings": [
      {"name": "WASD", "id": "a0000000-0000-4000-8000-000000000001", "path": "2DVector", "action": "Movement",
       "isComposite": true},
      {"name": "Up", "id": "a0000000-0000-4000-8000-000000000002", "path": "<Keyboard>/w",
       "groups": "Keyborad", "action": "Movement", "isPartOfComposite": true},
      {"name": "Down", "id": "a0000000-0000-4000-8000-000000000003", "path": "<Keyboard>/s",
       "groups": "Keyborad", "action": "Movement", "isPartOfComposite": true},
      {"name": "Left", "id": "a0000000-0000-4000-8000-000000000004", "path": "<Keyboard>/a",
       "groups": "Keyborad", "action": "Movement", "isPartOfComposite": true},
      {"name": "Right", "id": "a0000000-0000-4000-8000-000000000005", "path": "<Keyboard>/d",
       "groups": "Keyborad", "action": "Movement", "isPartOfComposite": true},
      {"id": "a0000000-0000-4000-8000-000000000006", "path": "<Keyboard>/leftShift", "groups": "Keyborad",
       "action": "Dash"},
      {"id": "a0000000-0000-4000-8000-000000000007", "path": "<Gamepad>/rightShoulder", "groups": "Gamepad",
       "action": "Dash"},
      {"id": "a0000000-0000-4000-8000-000000000008", "path": "<Keyboard>/q", "groups": "Keyborad",
       "action": "Grab"},
      {"id": "a0000000-0000-4000-8000-000000000009", "path": "<Keyboard>/e", "groups": "Keyborad",
       "action": "Interact"},
      {"id": "a0000000-0000-4000-8000-00000000000a", "path": "<Keyboard>/space", "groups": "Keyborad",
       "action": "Jump"},
      {"id": "a0000000-0000-4000-8000-00000000000b", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad",
       "action": "Jump"},
      {"id": "a0000000-0000-4000-8000-00000000000c", "path": "<Mouse>/leftButton", "groups": "Keyborad",
       "action": "PrimaryAttack"},
      {"id": "a0000000-0000-4000-8000-00000000000d", "path": "<Keyboard>/j", "groups": "Keyborad",
       "action": "PrimaryAttack"},
      {"id": "a0000000-0000-4000-8000-00000000000e", "path": "<Mouse>/rightButton", "groups": "Keyborad",
       "action": "SecondaryAttack"},
      {"id": "a0000000-0000-4000-8000-00000000000f", "path": "<Keyboard>/k", "groups": "Keyborad",
       "action": "SecondaryAttack"}
    ]
  }],
  "controlSchemes": [
    {"name": "Keyborad", "bindingGroup": "Keyborad",
     "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad",
     "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]}
  ]
})";

}  // namespace tumble::testing
