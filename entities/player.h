#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace tumble {

// An empty record for the player's UI.
struct PlayerUI {};

// A plain record marking the player; BossCollisionSenses looks for it. Nothing reads its fields.
struct Player {
    int32_t CurHealth = 0;
    int32_t MaxHealth = 0;
    PlayerUI playerUI;
};

// How content attaches a Player record to a scene node: a small component that holds it.
class PlayerRecord : public Component {
public:
    Player player;
};

}  // namespace tumble
