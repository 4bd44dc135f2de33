#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/input/input_action_asset.h"

namespace tumble {

// A receiver of the seven actions of the "GamePlay" map, each called on started, performed and cancelled.
class IGamePlayActions {
public:
    virtual ~IGamePlayActions() = default;
    virtual void OnMovement(const CallbackContext& context) = 0;
    virtual void OnDash(const CallbackContext& context) = 0;
    virtual void OnGrab(const CallbackContext& context) = 0;
    virtual void OnInteract(const CallbackContext& context) = 0;
    virtual void OnJump(const CallbackContext& context) = 0;
    virtual void OnPrimaryAttack(const CallbackContext& context) = 0;
    virtual void OnSecondaryAttack(const CallbackContext& context) = 0;
};

// A typed wrapper around the game's input-action asset "PlayerInput", built from the definition the game
// holds (see kPlayerInputJson): the map "GamePlay" with its seven actions and the control schemes
// "Keyborad" and "Gamepad". The asset belongs to the engine; Dispose frees it.
class PlayerInputExt {
public:
    // The asset's definition: "GamePlay" with Movement (a 2D value: the "WASD" composite of w/s/a/d),
    // Dash (left shift, gamepad right shoulder), Grab (q), Interact (e), Jump (space, gamepad south),
    // PrimaryAttack (mouse left, j), SecondaryAttack (mouse right, k).
    static const std::string_view kPlayerInputJson;

    // Parses the asset and finds the map and its actions; a missing one throws the action system's
    // std::invalid_argument.
    PlayerInputExt();
    // Builds the wrapper over another definition (which must have the same map and actions).
    explicit PlayerInputExt(std::string_view json);
    PlayerInputExt(const PlayerInputExt&) = delete;
    PlayerInputExt& operator=(const PlayerInputExt&) = delete;

    // Null once the asset is disposed (or its engine is gone).
    InputActionAsset* asset() const { return asset_.get(); }

    // The view of the "GamePlay" map.
    class GamePlayActions {
    public:
        explicit GamePlayActions(PlayerInputExt& wrapper) : m_Wrapper(&wrapper) {}
        InputAction& Movement() const { return *m_Wrapper->m_GamePlay_Movement; }
        InputAction& Dash() const { return *m_Wrapper->m_GamePlay_Dash; }
        InputAction& Grab() const { return *m_Wrapper->m_GamePlay_Grab; }
        InputAction& Interact() const { return *m_Wrapper->m_GamePlay_Interact; }
        InputAction& Jump() const { return *m_Wrapper->m_GamePlay_Jump; }
        InputAction& PrimaryAttack() const { return *m_Wrapper->m_GamePlay_PrimaryAttack; }
        InputAction& SecondaryAttack() const { return *m_Wrapper->m_GamePlay_SecondaryAttack; }
        InputActionMap& Get() const { return *m_Wrapper->m_GamePlay; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator InputActionMap&() const { return Get(); }  // NOLINT(google-explicit-constructor)
        // Moves the seven actions' notifications from the receiver registered so far to `instance`
        // (none: just removes them).
        void SetCallbacks(IGamePlayActions* instance) const;

    private:
        PlayerInputExt* m_Wrapper;
    };
    GamePlayActions GamePlay() { return GamePlayActions(*this); }

    // The control schemes, found by name on first use and then by the cached index. Throws
    // std::out_of_range when the asset has no scheme of that name.
    const InputControlScheme& KeyboradScheme();
    const InputControlScheme& GamepadScheme();

    // The asset's collection operations.
    const std::optional<InputBinding>& bindingMask() const { return asset_->bindingMask(); }
    void SetBindingMask(std::optional<InputBinding> mask) { asset_->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<const InputDevice*>>& devices() const { return asset_->devices(); }
    void SetDevices(std::optional<std::vector<const InputDevice*>> devices) {
        asset_->SetDevices(std::move(devices));
    }
    const std::vector<InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
    bool Contains(const InputAction* action) const { return asset_->Contains(action); }
    std::vector<InputAction*> actions() const { return asset_->actions(); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    std::vector<InputBinding> bindings() const { return asset_->bindings(); }
    InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return asset_->FindAction(actionNameOrId, throwIfNotFound);
    }
    int32_t FindBinding(const InputBinding& bindingMask, InputAction*& action) const {
        return asset_->FindBinding(bindingMask, action);
    }
    void Dispose();

    // The fields, in the wrapper's order.
    InputActionMap* m_GamePlay = nullptr;
    IGamePlayActions* m_GamePlayActionsCallbackInterface = nullptr;
    InputAction* m_GamePlay_Movement = nullptr;
    InputAction* m_GamePlay_Dash = nullptr;
    InputAction* m_GamePlay_Grab = nullptr;
    InputAction* m_GamePlay_Interact = nullptr;
    InputAction* m_GamePlay_Jump = nullptr;
    InputAction* m_GamePlay_PrimaryAttack = nullptr;
    InputAction* m_GamePlay_SecondaryAttack = nullptr;
    int32_t m_KeyboradSchemeIndex = -1;
    int32_t m_GamepadSchemeIndex = -1;

private:
    const InputControlScheme& Scheme(std::string_view name, int32_t& cachedIndex);

    Ref<InputActionAsset> asset_;
};

}  // namespace tumble
