#pragma once

#include <cstdint>

#include "platform/content/registration_fwd.h"
#include "platform/core/delegate.h"
#include "platform/core/event.h"
#include "platform/math/math.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace tumble {

class RenderModule;

// Draws one sprite: tinted by `color`, mirrored by the flips, ordered by sorting layer and order.
//
// Sprite-change notification: callbacks registered here receive the renderer after its sprite changed.
// Delivery is deferred, never inside SetSprite: every renderer whose sprite changed is delivered once,
// at the end of the frame's animation step (after the animators, so after their sprite keys), to the
// callbacks registered at that moment. Any change notifies, whether made by an animation or by code;
// setting the sprite it already has is no change. A change made by a callback during the delivery is
// delivered in the same pass if that renderer was not yet delivered this frame, else in the next frame;
// a change made after the animation step is delivered in the next frame. Changes are recorded once the
// rendering module runs, which the first registered callback or enabled animator brings about; loading
// content and Instantiate never notify.
class SpriteRenderer : public Renderer {
public:
    using SpriteChangeCallback = Delegate<void(SpriteRenderer&)>;

    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    Sprite* GetSprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite);

    void RegisterSpriteChangeCallback(SpriteChangeCallback callback);  // a callback may be present twice
    void UnregisterSpriteChangeCallback(const SpriteChangeCallback& callback);  // removes the last occurrence

private:
    TUMBLE_REGISTERED(SpriteRenderer);
    friend class RenderModule;

    Ref<Sprite> sprite_;
    Event<SpriteRenderer&> spriteChanged_;
    bool changePending_ = false;
    int32_t deliveredFrame_ = -1;
};

}  // namespace tumble
