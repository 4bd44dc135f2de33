/*
 * Registers the entity tuning values, details and data asset with the content system under their
 * field names, and derives an entity's main colours from its picture. The derivation works on a
 * copy of the texture: it tallies the visible pixels by colour, sorts the tallies by count and
 * replaces colorArr with the leading ones.
 */
#include "entities/entity_data_so.h"

#include <algorithm>

#include "entities/entity_data.h"
#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_REGISTER(EntityData) {
    t.Field("walkSpeed", &EntityData::walkSpeed)
        .Field("runSpeed", &EntityData::runSpeed)
        .Field("amountofJump", &EntityData::amountofJump)
        .Field("jumpVelocity", &EntityData::jumpVelocity)
        .Field("jumpBackXVelocity", &EntityData::jumpBackXVelocity)
        .Field("jumpBackYVelocity", &EntityData::jumpBackYVelocity)
        .Field("dashSpeed", &EntityData::dashSpeed)
        .Field("dashTime", &EntityData::dashTime)
        .Field("dashCoolDown", &EntityData::dashCoolDown)
        .Field("minIdleTime", &EntityData::minIdleTime)
        .Field("maxIdleTime", &EntityData::maxIdleTime)
        .Field("minWalkTime", &EntityData::minWalkTime)
        .Field("maxWalkTime", &EntityData::maxWalkTime)
        .Field("teleportOffset", &EntityData::teleportOffset)
        .Field("amountOfTurn", &EntityData::amountOfTurn)
        .Field("lookForPlayerTime", &EntityData::lookForPlayerTime)
        .Field("attackCoolTime", &EntityData::attackCoolTime)
        .Field("wallJumpVelocity", &EntityData::wallJumpVelocity)
        .Field("wallJumpAngle", &EntityData::wallJumpAngle)
        .Field("wallSlideVelocity", &EntityData::wallSlideVelocity);
}

TUMBLE_REGISTER(EntityDetails) {
    t.Field("EntityName", &EntityDetails::EntityName)
        .Field("Texture", &EntityDetails::Texture)
        .Field("colorArr", &EntityDetails::colorArr);
}

TUMBLE_REGISTER(EntityData_SO) {
    t.Base<Asset>().Field("entityDetails", &EntityData_SO::entityDetails);
}

// Copies the size and the pixels only; other fields of the new texture keep their defaults.
std::unique_ptr<tumble::Texture> EntityData_SO::duplicateTexture(const tumble::Texture& source) {
    auto copy = std::make_unique<tumble::Texture>();
    copy->width = source.width;
    copy->height = source.height;
    copy->pixels = source.pixels;
    return copy;
}

void EntityData_SO::GetMainColorsFromSprite() {
    const tumble::Texture* texture = entityDetails.Texture.get();
    if (!texture) {
        Log::Error("没有相关的图片");
        return;
    }
    // Held by a unique_ptr, so the copy is freed on return and the asset's own texture is only
    // read.
    std::unique_ptr<tumble::Texture> readable = duplicateTexture(*texture);
    struct Tally {
        Color color;
        int32_t count;
    };
    std::vector<Tally> tallies;  // in the order first met
    for (const Color& pixel : readable->pixels) {
        // Fully transparent pixels are left out, otherwise an empty background could win as the
        // most frequent colour.
        if (!(pixel.a > 0)) continue;
        // A linear search per pixel, so the cost grows with pixels times distinct colours; that
        // suits an authoring step, not per-frame use.
        auto it =
            std::find_if(tallies.begin(), tallies.end(), [&](const Tally& t) { return t.color == pixel; });
        if (it == tallies.end()) {
            tallies.push_back({pixel, 1});
        } else {
            ++it->count;
        }
    }
    // Stability keeps ties in first-met order: red 2, blue 5, green 2 becomes blue, red, green.
    std::stable_sort(tallies.begin(), tallies.end(),
                     [](const Tally& a, const Tally& b) { return a.count > b.count; });
    // The old length is the number of colours asked for, so it is read before colorArr is
    // replaced. With 3 slots and 5 tallied colours the top 3 are taken; an empty colorArr stays
    // empty.
    const size_t wanted = entityDetails.colorArr.size();
    std::vector<Color> palette;
    for (size_t i = 0; i < tallies.size() && i < wanted; ++i)
        palette.push_back(tallies[i].color);
    entityDetails.colorArr = std::move(palette);
}

}  // namespace tumble
