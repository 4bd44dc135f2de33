/*
 * Registers LocalizationImage as a component, with no fields of its own.
 */
#include "localization/localization_image.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(LocalizationImage) {
    t.Base<Component>();
}

}  // namespace tumble
