#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_action.h"

namespace tumble {

// A named group of actions of an asset, enabled and disabled together. Owned by its asset.
class InputActionMap {
public:
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset& asset() const { return *asset_; }
    const std::vector<InputAction*>& actions() const { return actionList_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }  // in file order

    // By name (case-insensitive) or id ("{id}" or the bare id). When missing: null, or with throwIfNotFound
    // std::invalid_argument "No action named "X" in the action map "GamePlay"".
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    bool enabled() const;  // some action of the map is enabled

private:
    friend class InputActionAsset;
    friend class detail::ActionParser;
    InputActionMap() = default;

    std::string name_;
    std::string id_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputAction*> actionList_;
    std::vector<InputBinding> bindings_;
};

}  // namespace tumble
