#pragma once

#include <vector>

#include "localization/localization_image_details.h"
#include "platform/content/asset.h"

namespace tumble {

// The localized images, authored as JSON:
//   { "type": "LocalizationSpriteData_SO",
//     "data": [ { "Key": "TitleImage", "SpriteDict": { "English": {"asset": "Localization/Sprites/TitleEn"} }
//     } ] }
class LocalizationSpriteData_SO : public Asset {
public:
    std::vector<LocalizationImageDetails> data;
};

}  // namespace tumble
