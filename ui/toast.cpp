/*
 * Creates toasts from a template and runs them until they remove themselves. MakeToast
 * instantiates the template, stores the copy's root in copy_ and calls Show, which lays out the
 * toast and starts the FadeOut task; showToast and debugToast only prepare the ToastObj.
 */
#include "ui/toast.h"

#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/math/math.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

TUMBLE_REGISTER(Toast) {
    t.Base<Component>().Field("toastBg", &Toast::toastBg).Field("toastText", &Toast::toastText);
}

void Toast::MakeToast(const ToastObj& _obj) {
    SceneNode* source = Resources::Load<SceneNode>(TemplatePath);
    if (!source) {
        Log::Error("没有获取到 Toast 预制体");
        return;
    }
    SceneNode* copy = Instantiate(*source);
    if (!copy) return;  // its creation calls destroyed it
    // The template's root may be the canvas that draws the toast, with the toast's rectangle below it.
    Toast* toast = copy->GetComponentInChildren<Toast>(true);
    if (!toast) {
        Log::Error("Toast 预制体上没有找到 Toast 脚本");
        return;
    }
    // The component may sit below the copy's root, so the root is remembered; destroying just the
    // toast's node would leave the canvas above it behind.
    toast->copy_ = copy;
    toast->Show(_obj);
}

void Toast::showToast(const std::string& str, ToastLength length) {
    ToastObj obj;
    obj.text = str;
    obj.pos = ToastPos::CENTER;
    // The length sets the background's width, not the time shown; the duration keeps its default.
    obj.length = length;
    MakeToast(obj);
}

void Toast::debugToast(const std::string& str) {
    showToast(str, ToastLength::LENGTH_LONG);
}

// Offsets are fractions of the toast's own size: w = 500 and h = 100 give {100, 40} for TOP_RIGHT.
Vector2 Toast::OffsetOf(ToastPos pos, float w, float h) {
    switch (pos) {
        case ToastPos::CENTER:
            return {0, 0};
        case ToastPos::TOP:
            return {0, 0.4f * h};
        case ToastPos::LEFT:
            return {-0.2f * w, 0};
        case ToastPos::RIGHT:
            return {0.2f * w, 0};
        case ToastPos::TOP_LEFT:
            return {-0.2f * w, 0.4f * h};
        case ToastPos::TOP_RIGHT:
            return {0.2f * w, 0.4f * h};
        case ToastPos::BOTTOM_LEFT:
            return {-0.2f * w, -0.4f * h};
        case ToastPos::BOTTOM_RIGHT:
            return {0.2f * w, -0.4f * h};
        case ToastPos::BOTTOM:
            break;
    }
    return {0, -0.4f * h};
}

void Toast::Show(const ToastObj& _obj) {
    UIRect* rect = GetComponent<UIRect>();
    // Without a UIRect the size is zero, and so is the offset for each position.
    const tumble::Rect own = rect ? rect->Rect() : tumble::Rect{};
    const float w = own.width;
    const float h = own.height;

    UIRect* bgRect = toastBg ? toastBg->GetComponent<UIRect>() : nullptr;
    if (bgRect) {
        if (_obj.length == ToastLength::LENGTH_LONG) {
            bgRect->SetSize({w, 80});
        } else if (_obj.length == ToastLength::LENGTH_SHORT) {
            bgRect->SetSize({w * 0.5f, 80});
        }
    }
    if (Text* text = toastText.get()) text->text = _obj.text;

    const Vector2 offset = OffsetOf(_obj.pos, w, h);
    if (bgRect) bgRect->SetAnchoredPosition(offset);
    if (rect) rect->SetAnchoredPosition(offset);

    // Must follow the placement above, because FadeOut takes the root's current position as its
    // start.
    StartTask(FadeOut(_obj.duration));
}

Task Toast::FadeOut(float duration) {
    // The toast can be destroyed while the task waits, so self is tested after each resume, before
    // any member is touched.
    Ref<Toast> self(this);
    AlphaGroup* group = Node().AddComponent<AlphaGroup>();
    Ref<AlphaGroup> alpha(group);
    Ref<UIRect> rect(GetComponent<UIRect>());
    const Vector2 start = rect ? rect->AnchoredPosition() : Vector2{0, 0};
    // A start at y = 40 drifts to 140 here and ends at 240.
    const Vector2 mid = start + Vector2{0, 100};
    const Vector2 end = start + Vector2{0, 200};
    auto place = [&rect](Vector2 position) {
        if (UIRect* r = rect.get()) r->SetAnchoredPosition(position);
    };

    float elapsed = 0;
    // A duration of 0 or less skips the loop, so the division below never sees zero.
    while (elapsed < duration) {
        place(math::Lerp(start, mid, elapsed / duration));
        elapsed += Time::deltaTime();
        co_await NextFrame{};
        if (!self) co_return;
    }
    // The last pass usually stops short of the full ratio, so the position is set exactly before
    // the fade.
    place(mid);
    elapsed = 0;
    while (elapsed < FadeSeconds) {
        // Halfway, at 0.15 s, alpha is 0.5 and the toast is 50 units above mid.
        if (AlphaGroup* a = alpha.get()) a->alpha = 1 - math::Clamp01(elapsed / FadeSeconds);
        place(math::Lerp(mid, end, elapsed / FadeSeconds));
        elapsed += Time::deltaTime();
        co_await NextFrame{};
        if (!self) co_return;
    }
    if (AlphaGroup* a = alpha.get()) a->alpha = 0;
    place(end);
    // copy_ is empty when Show was called directly; then the toast's own node goes.
    SceneNode* target = copy_ ? copy_.get() : &Node();
    Destroy(target);
}

}  // namespace tumble
