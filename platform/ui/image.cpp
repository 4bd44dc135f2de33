/*
 * Fits an image's rectangle to its sprite and registers the image's fields on top of Graphic's.
 */
#include "platform/ui/image.h"

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

void Image::SetNativeSize() {
    Sprite* picture = sprite.get();
    UIRect* rect = GetRect();
    if (!picture || !rect) return;
    // SetSize allows for the anchors; a canvas-driven rectangle refuses it.
    rect->SetSize(Vector2(picture->Width(), picture->Height()));
}

TUMBLE_REGISTER(Image) {
    t.Base<Graphic>().Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace tumble
