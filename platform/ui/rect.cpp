#include "platform/ui/rect.h"

#include "platform/content/registration.h"

namespace tumble {

// Content writes boxes as {"x", "y", "width", "height"}.
TUMBLE_REGISTER(Rect) {
    t.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}

}  // namespace tumble
