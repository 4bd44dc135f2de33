/*
 * Registers the palette as a content field on top of the CoreComponent base.
 */
#include "entities/core_color_component.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(CoreColorComponent) {
    t.Base<CoreComponent>().Field("ColorArr", &CoreColorComponent::ColorArr);
}

}  // namespace tumble
