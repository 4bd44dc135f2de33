#pragma once

#include <map>
#include <string>

#include "localization/language_enum.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

namespace tumble {

// One localized image of the sprite data asset: its key and its sprite per language.
struct LocalizationImageDetails {
    std::string Key;
    std::map<LanguageEnum, Ref<Sprite>> SpriteDict;
};

}  // namespace tumble
