#pragma once

#include <cstdint>
#include <string>

#include "platform/core/enum_traits.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/tasks/task.h"

namespace tumble {

class Image;
class SceneNode;
class Text;

enum class ToastPos : int32_t {
    CENTER = 0,
    TOP = 1,
    TOP_LEFT = 2,
    LEFT = 3,
    BOTTOM_LEFT = 4,
    BOTTOM = 5,
    BOTTOM_RIGHT = 6,
    RIGHT = 7,
    TOP_RIGHT = 8,
};
TUMBLE_ENUM(ToastPos, CENTER, TOP, TOP_LEFT, LEFT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT, RIGHT, TOP_RIGHT)

enum class ToastLength : int32_t { LENGTH_SHORT = 2, LENGTH_LONG = 3 };
TUMBLE_ENUM(ToastLength, LENGTH_SHORT, LENGTH_LONG)

// What a toast shows, where, and how long it drifts.
struct ToastObj {
    std::string text;
    float duration = 2;  // seconds of the upward drift
    ToastPos pos = ToastPos::BOTTOM;
    ToastLength length = ToastLength::LENGTH_SHORT;
};

// A short message that drifts up by 100 canvas units over its duration, then fades out over 0.3 s while
// moving up another 100, and removes itself; all in scaled time, so it freezes at time scale 0. It is made
// from the template at "Utilities/Toast"; the component sits on the toast's root rectangle.
class Toast : public Component {
public:
    static constexpr const char* TemplatePath = "Utilities/Toast";
    static constexpr float FadeSeconds = 0.3f;

    Ref<Image> toastBg;
    Ref<Text> toastText;

    static void MakeToast(const ToastObj& _obj);
    // A toast at the centre with the given length (drift 2 s).
    static void showToast(const std::string& str, ToastLength length);
    static void debugToast(const std::string& str);

    // Sizes the background (LENGTH_LONG: full width, LENGTH_SHORT: half, both 80 high), sets the text,
    // places the background and the root at the position's offset and starts the fade-out.
    void Show(const ToastObj& _obj);

    // The anchored offset of a position on a w x h toast; values outside the enumeration count as BOTTOM.
    static Vector2 OffsetOf(ToastPos pos, float w, float h);

private:
    Task FadeOut(float duration);

    Ref<SceneNode> copy_;  // the node MakeToast made, removed at the end; else the toast's own node
};

}  // namespace tumble
