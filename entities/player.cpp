/*
 * Registers the player records for content; of Player, the two health numbers are fields, while
 * playerUI is not.
 */
#include "entities/player.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(PlayerUI) {}
TUMBLE_REGISTER(Player) {
    t.Field("CurHealth", &Player::CurHealth).Field("MaxHealth", &Player::MaxHealth);
}
TUMBLE_REGISTER(PlayerRecord) {
    t.Base<Component>().Field("player", &PlayerRecord::player);
}

}  // namespace tumble
