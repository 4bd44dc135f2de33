#pragma once

#include <cstdint>

#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class MeshRenderer;
class Sprite;
class SpriteMask;
class WorldText;

// Clips the world text on its node to the shape of a sprite through the stencil buffer: a child
// "TextMask" with a sprite mask writes 1 where the sprite is opaque, and the text's own font material
// draws only where the stencil equals 1. The mask follows the text's bounds after every frame.
class MeshTextMask : public Component {
public:
    static constexpr const char* MaskChildName = "TextMask";

    Ref<WorldText> meshText;
    Ref<SpriteMask> spriteMask;
    Ref<MeshRenderer> meshRenderer;

    // Finds (or adds) the text, sets the sorting orders and makes the mask.
    void SetupComponents();
    // Replaces any "TextMask" child with a fresh one and sets the stencils of mask and text.
    void CreateMaskObject();
    // Scales the mask to the text's height at the sprite's aspect and centres it on the text's bounds.
    void UpdateMaskSize();
    void SetMaskSprite(Sprite* newMaskSprite);

    void Reset();  // authoring: SetupComponents

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    TUMBLE_REGISTERED(MeshTextMask);
    // Content; the mask sprite changes at run time only through SetMaskSprite, which updates the mask too.
    Ref<Sprite> maskImage;
    bool showMaskPreview = false;  // a faint sprite showing where the mask is
    int32_t maskSortingOrder = 0;
    int32_t textSortingOrder = 1;
};

}  // namespace tumble
