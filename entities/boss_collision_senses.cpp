/*
 * Extends the collision senses with a per-frame box search for the player, centred on the
 * playerCheck probe. The record it finds is kept in player_, which player() reads and which stops
 * further searching while it is set.
 */
#include "entities/boss_collision_senses.h"

#include "platform/content/registration.h"
#include "platform/physics2d/physics2d.h"

namespace tumble {

// The boss's own player fields go by a "boss" prefix in content, beside the base's same-named ones.
TUMBLE_REGISTER(BossCollisionSenses) {
    t.Base<CollisionSenses>()
        .Field("checkPlayerSize", &BossCollisionSenses::checkPlayerSize)
        .Field("checkPlayerOffset", &BossCollisionSenses::checkPlayerOffset)
        .Field("bossPlayerCheck", &BossCollisionSenses::playerCheck)
        .Field("bossPlayerFrontDistance", &BossCollisionSenses::playerFrontDistance)
        .Field("bossPlayerFrontCircleRadius", &BossCollisionSenses::playerFrontCircleRadius)
        .Field("bossPlayerCircleOffset", &BossCollisionSenses::playerCircleOffset)
        .Field("bossWhatIsPlayer", &BossCollisionSenses::whatIsPlayer);
}

// The pointer leads into the record itself, so it is valid only while that PlayerRecord lives.
Player* BossCollisionSenses::player() const {
    PlayerRecord* record = player_.get();
    return record ? &record->player : nullptr;
}

void BossCollisionSenses::OnUpdate() {
    CollisionSenses::OnUpdate();
    // A destroyed record makes player_ test false, so the search then resumes.
    if (player_) return;
    const SceneNode* probe = playerCheck.get();
    if (!probe) return;
    const Vector3 at = probe->Position();
    // The offset is not mirrored by facing, unlike the base's PlayerCircle.
    const Vector2 centre(at.x + checkPlayerOffset.x, at.y + checkPlayerOffset.y);
    Collider2D* found =
        Physics2D::OverlapBox(centre, Vector2(checkPlayerSize.x, checkPlayerSize.y), 0, whatIsPlayer);
    // A collider without a PlayerRecord leaves player_ null, and the next frame searches again.
    if (found) player_ = found->GetComponent<PlayerRecord>();
}

}  // namespace tumble
