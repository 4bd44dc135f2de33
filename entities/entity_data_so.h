#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace tumble {

// Who an entity is: its name, its picture and the main colours taken from that picture.
struct EntityDetails {
    std::string EntityName;
    Ref<tumble::Texture> Texture;
    std::vector<Color> colorArr = std::vector<Color>(3, Color{0, 0, 0, 0});
};

// The entity's data asset.
class EntityData_SO : public Asset {
public:
    EntityDetails entityDetails;

    // Authoring operation: fills colorArr (keeping its length) with the picture's most frequent visible
    // colours, most frequent first, ties in the order first met (rows from the bottom, left to right).
    // Without a picture it logs "没有相关的图片" and changes nothing.
    void GetMainColorsFromSprite();
    // A readable copy of the picture (owned by the caller).
    static std::unique_ptr<tumble::Texture> duplicateTexture(const tumble::Texture& source);
};

}  // namespace tumble
