/*
 * Registers the mask's sprite, alpha cutoff and custom sorting range as content fields on top of
 * those of Renderer; the class holds settings only and adds no behaviour of its own.
 */
#include "platform/render/sprite_mask.h"

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_REGISTER(SpriteMask) {
    t.Base<Renderer>()
        .Field("sprite", &SpriteMask::sprite)
        .Field("alphaCutoff", &SpriteMask::alphaCutoff)
        .Field("isCustomRangeActive", &SpriteMask::isCustomRangeActive)
        .Field("frontSortingLayer", &SpriteMask::frontSortingLayer)
        .Field("frontSortingOrder", &SpriteMask::frontSortingOrder)
        .Field("backSortingLayer", &SpriteMask::backSortingLayer)
        .Field("backSortingOrder", &SpriteMask::backSortingOrder);
}

}  // namespace tumble
