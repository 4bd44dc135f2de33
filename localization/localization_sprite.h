#pragma once

#include "localization/localization_item.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace tumble {

// A localized picture: sets the sprite of the Image of its node to the sprite data's image of its key for
// the current language, at its first frame and at every language change. A language without an image
// leaves the sprite as it is; a key the sprite data lacks is logged once, at the first frame.
//   { "type": "LocalizationSprite", "localizationKey": "TitleImage" }
class LocalizationSprite : public LocalizationItem {
public:
    using LocalizationItem::RefreshLocalization;

    Ref<Image> imageComponent;  // the Image of the node, taken at creation

    void RefreshLocalization(LanguageEnum _currentLanguage) override;
    void RefreshLocalization() override;  // the manager's current language

protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace tumble
