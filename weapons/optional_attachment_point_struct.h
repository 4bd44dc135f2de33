#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "weapons/nameable.h"

namespace tumble {

// One attack's optional sprite (an arrow on a bow, say): shown when UseSprite, else the last one stays.
struct OptionalAttachmentPointStruct : INameable {
    std::string AttackName;
    Ref<tumble::Sprite> Sprite;
    bool UseSprite = false;

    void SetName(std::string value) override { AttackName = std::move(value); }
};

}  // namespace tumble
