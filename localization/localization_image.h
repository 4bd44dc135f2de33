#pragma once

#include "platform/scene/component.h"

namespace tumble {

// A marker with no behaviour; a localized picture is a LocalizationSprite.
class LocalizationImage : public Component {};

}  // namespace tumble
