#include "platform/ui/text.h"

#include "platform/core/registration.h"

namespace tumble {

TUMBLE_REGISTER(Text) { t.Base<Component>().Field("text", &Text::text).Field("color", &Text::color); }

}  // namespace tumble
