/*
 * Builds a typed view of an input-action asset from JSON text and connects a receiver's methods to
 * its actions. The constructor parses the text and stores raw pointers to the map and its actions;
 * SetCallbacks then walks a table that pairs those pointers with receiver methods. Control schemes
 * are looked up on request instead and remembered by index. Dispose frees the asset but leaves the
 * raw pointers as they are, so the map and actions must not be used after it.
 */
#include "input/player_input_ext.h"

#include <stdexcept>
#include <string>

namespace tumble {

// The map and action names here must match the strings the constructor looks up, and the scheme
// names those in KeyboradScheme and GamepadScheme. A binding refers to its action by name and to
// its scheme through "groups", which repeats the scheme's "bindingGroup", so renaming an action or
// a group means changing each place that mentions it.
const std::string_view PlayerInputExt::kPlayerInputJson = R"json({
    "name": "PlayerInput",
    "maps": [
        {
            "name": "GamePlay",
            "id": "f669fba9-c398-4582-8697-3e9762aa8518",
            "actions": [
                {
                    "name": "Movement",
                    "type": "Value",
                    "id": "9832c168-1ef2-4114-8a0b-bb947cdaedab",
                    "expectedControlType": "Vector2",
                    "initialStateCheck": true
                },
                {
                    "name": "Dash",
                    "type": "Button",
                    "id": "17224ce8-ea91-40a9-9d50-13968d1fb779",
                    "expectedControlType": "Button",
                    "initialStateCheck": false
                },
                {
                    "name": "Grab",
                    "type": "Button",
                    "id": "bc03d64b-7e79-44de-9ff3-376900275897",
                    "expectedControlType": "Button",
                    "initialStateCheck": false
                },
                {
                    "name": "Interact",
                    "type": "Button",
                    "id": "dca58241-c9fa-4341-a4fe-63b737b96d01",
                    "expectedControlType": "Button",
                    "initialStateCheck": false
                },
                {
                    "name": "Jump",
                    "type": "Button",
                    "id": "2775084f-d8f4-4092-9520-cb0eff4b61db",
                    "expectedControlType": "Button",
                    "initialStateCheck": false
                },
                {
                    "name": "PrimaryAttack",
                    "type": "Button",
                    "id": "b3890b1a-1831-4ada-8238-88d84ef6268a",
                    "expectedControlType": "Button",
                    "initialStateCheck": false
                },
                {
                    "name": "SecondaryAttack",
                    "type": "Button",
                    "id": "7dbd3520-2955-47c8-a25a-7a672474b385",
                    "expectedControlType": "Button",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "WASD",
                    "id": "b0fd4c5a-2f26-4600-963a-dac3008daea0",
                    "path": "2DVector",
                    "action": "Movement",
                    "isComposite": true
                },
                {
                    "name": "up",
                    "id": "8244b32c-d19b-4c1a-9f26-8cc02fb54d06",
                    "path": "<Keyboard>/w",
                    "groups": "Keyborad",
                    "action": "Movement",
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "a5befffc-6492-48e2-a201-98a51c0f22db",
                    "path": "<Keyboard>/s",
                    "groups": "Keyborad",
                    "action": "Movement",
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "6d33e88a-755d-4fce-9da9-8181ef90c736",
                    "path": "<Keyboard>/a",
                    "groups": "Keyborad",
                    "action": "Movement",
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "e7f99f78-24fa-4eb3-ad23-1909211a0f3b",
                    "path": "<Keyboard>/d",
                    "groups": "Keyborad",
                    "action": "Movement",
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "fb9f570f-4cc3-4467-990d-9d48b5c198ee",
                    "path": "<Keyboard>/leftShift",
                    "groups": "Keyborad",
                    "action": "Dash"
                },
                {
                    "name": "",
                    "id": "f5994957-41bd-4be8-a321-72ab575630a5",
                    "path": "<Gamepad>/rightShoulder",
                    "groups": "Gamepad",
                    "action": "Dash"
                },
                {
                    "name": "",
                    "id": "722ff61d-63f6-4bf2-995b-ca122f25bfc4",
                    "path": "<Keyboard>/q",
                    "groups": "Keyborad",
                    "action": "Grab"
                },
                {
                    "name": "",
                    "id": "1daf460a-0a30-4141-b580-476e5ae17c07",
                    "path": "<Keyboard>/e",
                    "groups": "Keyborad",
                    "action": "Interact"
                },
                {
                    "name": "",
                    "id": "0a54b0ec-2e85-4716-9764-cdf0eebc583f",
                    "path": "<Keyboard>/space",
                    "groups": "Keyborad",
                    "action": "Jump"
                },
                {
                    "name": "",
                    "id": "fb654191-2600-486f-9d53-fd06c779908f",
                    "path": "<Gamepad>/buttonSouth",
                    "groups": "Gamepad",
                    "action": "Jump"
                },
                {
                    "name": "",
                    "id": "2e7e13e9-bc77-4c67-8ddc-3e9bd67236d8",
                    "path": "<Mouse>/leftButton",
                    "groups": "Keyborad",
                    "action": "PrimaryAttack"
                },
                {
                    "name": "",
                    "id": "b44742a9-dbe3-4b86-a723-a3ffed244804",
                    "path": "<Keyboard>/j",
                    "groups": "Keyborad",
                    "action": "PrimaryAttack"
                },
                {
                    "name": "",
                    "id": "9af25e5c-fd46-42cd-b58c-defab7e43ccd",
                    "path": "<Mouse>/rightButton",
                    "groups": "Keyborad",
                    "action": "SecondaryAttack"
                },
                {
                    "name": "",
                    "id": "8f1fbded-5630-4ace-bbf0-a865ba2320f9",
                    "path": "<Keyboard>/k",
                    "groups": "Keyborad",
                    "action": "SecondaryAttack"
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "Keyborad",
            "bindingGroup": "Keyborad",
            "devices": [
                {
                    "devicePath": "<Keyboard>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Gamepad",
            "bindingGroup": "Gamepad",
            "devices": [
                {
                    "devicePath": "<Gamepad>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        }
    ]
})json";

namespace {

using Handler = Delegate<void(const CallbackContext&)>;

// The method is a template argument, so every instantiation has the same plain function type, and
// seven different methods fit in one table column.
template <void (IGamePlayActions::*Operation)(const CallbackContext&)>
Handler BindOperation(IGamePlayActions* receiver) {
    // SetCallbacks removes a receiver with a handler built anew by this function, so removal
    // relies on two handlers of the same method and receiver comparing equal.
    return Handler::Bind<Operation>(receiver);
}

// The receiver's operation for each action of the map, in the map's order.
struct BoundRoute {
    // A pointer to member belongs to no particular wrapper, so one constant table serves them all;
    // `w.*route.action` reads the pointer held by the wrapper `w`.
    InputAction* PlayerInputExt::*action;
    // A function rather than a finished handler, because the receiver is known only when
    // SetCallbacks runs.
    Handler (*bind)(IGamePlayActions*);
};

// For the Dash row, `w.*route.action` gives m_GamePlay_Dash and `bind(receiver)` gives a handler
// that calls the receiver's OnDash. A new action needs a row here besides its field, its lookup in
// the constructor and its receiver method; without the row its events would not reach the
// receiver.
constexpr BoundRoute kRoutes[] = {
    {&PlayerInputExt::m_GamePlay_Movement, &BindOperation<&IGamePlayActions::OnMovement>},
    {&PlayerInputExt::m_GamePlay_Dash, &BindOperation<&IGamePlayActions::OnDash>},
    {&PlayerInputExt::m_GamePlay_Grab, &BindOperation<&IGamePlayActions::OnGrab>},
    {&PlayerInputExt::m_GamePlay_Interact, &BindOperation<&IGamePlayActions::OnInteract>},
    {&PlayerInputExt::m_GamePlay_Jump, &BindOperation<&IGamePlayActions::OnJump>},
    {&PlayerInputExt::m_GamePlay_PrimaryAttack, &BindOperation<&IGamePlayActions::OnPrimaryAttack>},
    {&PlayerInputExt::m_GamePlay_SecondaryAttack, &BindOperation<&IGamePlayActions::OnSecondaryAttack>},
};

}  // namespace

// Delegates to the other constructor, so the built-in definition goes through the same lookups as
// a supplied one.
PlayerInputExt::PlayerInputExt() : PlayerInputExt(kPlayerInputJson) {}

// The asset is created in the initialiser list because the body already searches it.
PlayerInputExt::PlayerInputExt(std::string_view json)
    : asset_(InputActionAsset::FromJson(json, "PlayerInput")) {
    // The map comes first, since the actions are searched for inside it. Passing true makes a
    // missing name throw here, which is why the GamePlayActions accessors can dereference these
    // pointers without a null check.
    m_GamePlay = asset_->FindActionMap("GamePlay", true);
    m_GamePlay_Movement = m_GamePlay->FindAction("Movement", true);
    m_GamePlay_Dash = m_GamePlay->FindAction("Dash", true);
    m_GamePlay_Grab = m_GamePlay->FindAction("Grab", true);
    m_GamePlay_Interact = m_GamePlay->FindAction("Interact", true);
    m_GamePlay_Jump = m_GamePlay->FindAction("Jump", true);
    m_GamePlay_PrimaryAttack = m_GamePlay->FindAction("PrimaryAttack", true);
    m_GamePlay_SecondaryAttack = m_GamePlay->FindAction("SecondaryAttack", true);
}

// Keeps at most one receiver per wrapper. With seven actions and three events each, a change of
// receiver removes 21 handlers and then adds 21; passing the same receiver again therefore doesn't
// double its calls. The receiver is held by raw pointer, so it must be replaced, or removed by
// passing null, before it is destroyed. The method can be const because it changes the wrapper and
// not the view.
void PlayerInputExt::GamePlayActions::SetCallbacks(IGamePlayActions* instance) const {
    PlayerInputExt& w = *m_Wrapper;
    // Null on the first call and after a removal, when there is nothing to take off.
    if (IGamePlayActions* old = w.m_GamePlayActionsCallbackInterface) {
        for (const BoundRoute& route : kRoutes) {
            InputAction& action = *(w.*route.action);
            Handler handler = route.bind(old);
            action.started.Remove(handler);
            action.performed.Remove(handler);
            action.canceled.Remove(handler);
        }
    }
    // Stored before the null test, so that passing null also clears the record and the next call
    // doesn't try to remove the old receiver again.
    w.m_GamePlayActionsCallbackInterface = instance;
    if (!instance) return;
    for (const BoundRoute& route : kRoutes) {
        InputAction& action = *(w.*route.action);
        // One handler goes to all three events, so the receiver's method runs for each phase of an
        // action and can't tell the phase from which method was called.
        Handler handler = route.bind(instance);
        action.started.Add(handler);
        action.performed.Add(handler);
        action.canceled.Add(handler);
    }
}

// `cachedIndex` refers to the calling method's own field, where -1 means not found yet. The first
// successful call stores the index, and later calls skip the search by name.
const InputControlScheme& PlayerInputExt::Scheme(std::string_view name, int32_t& cachedIndex) {
    if (cachedIndex == -1) cachedIndex = asset_->FindControlSchemeIndex(name);
    const auto& schemes = asset_->controlSchemes();
    // Catches a failed search as well as a remembered index that no longer fits the list. The sign
    // is tested before the cast, which would turn -1 into a huge unsigned number.
    if (cachedIndex < 0 || static_cast<size_t>(cachedIndex) >= schemes.size()) {
        // Forgets the bad index, so a later call searches by name again instead of failing on the
        // old value.
        cachedIndex = -1;
        throw std::out_of_range("No control scheme named \"" + std::string(name) +
                                "\" in the input actions \"PlayerInput\"");
    }
    // A reference into the asset's list, not a copy: it must not be kept beyond a change of that
    // list or the end of the asset.
    return schemes[static_cast<size_t>(cachedIndex)];
}

// The spelling has to equal the scheme's name in the definition; changing only one of them makes
// this throw.
const InputControlScheme& PlayerInputExt::KeyboradScheme() {
    return Scheme("Keyborad", m_KeyboradSchemeIndex);
}

// Has an index field of its own, so the two schemes' remembered positions don't overwrite each
// other.
const InputControlScheme& PlayerInputExt::GamepadScheme() {
    return Scheme("Gamepad", m_GamepadSchemeIndex);
}

// Once the asset is gone the reference yields null, so a second call does nothing.
void PlayerInputExt::Dispose() {
    if (InputActionAsset* a = asset_.get()) a->Dispose();
}

}  // namespace tumble
