/*
 * Collects sprite changes and calls the registered callbacks for them later, in one pass.
 * SetSprite marks the renderer as pending and queues it with the render module, whose delivery
 * empties the queue, started by its own Animate or by the module that took delivery over. Two
 * fields of the renderer steer this: changePending_ keeps it from being queued twice, and
 * deliveredFrame_ limits it to one delivery per frame.
 */
#include "platform/render/sprite_renderer.h"

#include <exception>

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/core/scratch.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/render_module.h"

namespace tumble {

void SpriteRenderer::SetSprite(Sprite* sprite) {
    if (sprite_.get() == sprite) return;
    sprite_.Reset(sprite);
    // Already queued: three changes before a delivery lead to one round of callbacks, which sees
    // the last sprite.
    if (changePending_) return;
    if (Engine* engine = Engine::TryCurrent()) {
        if (RenderModule* module = engine->FindModule<RenderModule>()) {
            changePending_ = true;
            module->Queue(*this);
        }
    }
}

void SpriteRenderer::RegisterSpriteChangeCallback(SpriteChangeCallback callback) {
    Engine::Current().Module<RenderModule>();  // changes are recorded from now on
    spriteChanged_.Add(std::move(callback));
}

void SpriteRenderer::UnregisterSpriteChangeCallback(const SpriteChangeCallback& callback) {
    spriteChanged_.Remove(callback);
}

void RenderModule::Queue(SpriteRenderer& renderer) {
    pending_.emplace_back(&renderer);
}

void RenderModule::Animate(float) {
    if (!handedOver_) DeliverSpriteChanges();
}

void RenderModule::DeliverSpriteChanges() {
    int32_t frame = Engine::Current().Time().frameCount;
    // Kept lists, so a frame of sprite changes allocates nothing once they have grown.
    ScratchList<Ref<SpriteRenderer>> nextFrameList;
    std::vector<Ref<SpriteRenderer>>& nextFrame = *nextFrameList;
    ScratchList<Ref<SpriteRenderer>> batchList;
    std::vector<Ref<SpriteRenderer>>& batch = *batchList;
    // Callbacks may queue more renderers, hence the loop; swapping keeps the list being walked
    // apart from pending_, which Queue may grow meanwhile. It ends because a renderer is delivered
    // once per frame number and a repeat goes to nextFrame.
    while (!pending_.empty()) {
        batch.clear();
        batch.swap(pending_);
        for (const Ref<SpriteRenderer>& ref : batch) {
            SpriteRenderer* renderer = ref.get();
            if (!renderer) continue;
            if (renderer->deliveredFrame_ == frame) {
                // changePending_ stays set, so further changes do not queue the renderer again
                // while it waits.
                nextFrame.push_back(ref);  // changed again by a callback of this delivery
                continue;
            }
            // Both fields are set before the callbacks run, so that a SetSprite made inside one
            // can queue the renderer again and that entry is recognised as a repeat.
            renderer->changePending_ = false;
            renderer->deliveredFrame_ = frame;
            try {
                renderer->spriteChanged_.Invoke(*renderer);
            } catch (const std::exception& e) {
                // Looked up again, since the callback may have destroyed the renderer before it
                // threw.
                SpriteRenderer* still = ref.get();
                Log::Error(
                    fmt::format("A sprite-change callback of {} failed: {}",
                                still ? still->ToString() : std::string("a destroyed renderer"), e.what()),
                    still);
            }
        }
    }
    pending_.swap(nextFrame);  // the emptied list goes back to the kept ones
}

TUMBLE_REGISTER(SpriteRenderer) {
    t.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace tumble
