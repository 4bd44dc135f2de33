#pragma once

#include "platform/scene/component.h"

namespace tumble {

// The character rig's ragdoll, a named part content can point at; the controller never goes limp, so it has
// no behaviour of its own.
class RagdollController : public Component {};

}  // namespace tumble
