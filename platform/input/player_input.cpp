/*
 * Registers PlayerInput as a Component and ties its three settings to the names by which content
 * sets them.
 */
#include "platform/input/player_input.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(PlayerInput) {
    t.Base<Component>()
        .Field("defaultControlScheme", &PlayerInput::defaultControlScheme)
        .Field("defaultActionMap", &PlayerInput::defaultActionMap)
        .Field("neverAutoSwitchControlSchemes", &PlayerInput::neverAutoSwitchControlSchemes);
}

}  // namespace tumble
