#pragma once

#include "platform/scene/component.h"

namespace tumble {

// A deadly boundary (usually a wide box under a level): a "Player"-tagged body touching it raises PlayerDeath
// on the event bus, once per contact start. Anything else that touches it is ignored.
class DeathLine : public Component {
protected:
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace tumble
