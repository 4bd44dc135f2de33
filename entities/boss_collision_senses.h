#pragma once

#include "entities/collision_senses.h"
#include "entities/player.h"

namespace tumble {

// Collision senses that also look, every frame until they find one, for a player in a box: the Player
// record held by a PlayerRecord component on the found collider's node. The search is never reset. Its
// player-sensing fields are its own; the base's sensors keep using the base's.
class BossCollisionSenses : public CollisionSenses {
public:
    // The player found so far, or null; it reads null again once its PlayerRecord is destroyed.
    Player* player() const;

    void OnUpdate() override;

    Vector3 checkPlayerSize{0, 0, 0};
    Vector3 checkPlayerOffset{0, 0, 0};
    Ref<SceneNode> playerCheck;
    float playerFrontDistance = 3;
    float playerFrontCircleRadius = 2;
    Vector3 playerCircleOffset{0, 0, 0};
    LayerMask whatIsPlayer;

private:
    Ref<PlayerRecord> player_;
};

}  // namespace tumble
