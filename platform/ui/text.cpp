/*
 * Registers the string as content field, on top of Graphic's.
 */
#include "platform/ui/text.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(Text) {
    t.Base<Graphic>().Field("text", &Text::text);
}

}  // namespace tumble
