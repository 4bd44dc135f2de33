#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/engine/engine_module.h"

namespace tumble {

class SpriteRenderer;

// The rendering side of the frame: it collects the sprite changes of the frame and delivers their
// notifications (see SpriteRenderer). It delivers in its own animation step unless the animation module
// takes the delivery over, which it does so that changes made by sprite keys are delivered after every
// animator has advanced.
class RenderModule : public EngineModule {
public:
    void Animate(float deltaTime) override;

    // Delivers every pending sprite change (see SpriteRenderer for the rules).
    void DeliverSpriteChanges();
    // Called by the module that will call DeliverSpriteChanges at the end of its own animation step.
    void HandOverSpriteDelivery() { handedOver_ = true; }

private:
    friend class SpriteRenderer;
    void Queue(SpriteRenderer& renderer);

    std::vector<Ref<SpriteRenderer>> pending_;
    bool handedOver_ = false;
};

}  // namespace tumble
