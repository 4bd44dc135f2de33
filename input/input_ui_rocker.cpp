#include "input/input_ui_rocker.h"

#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/ui/ui_rect.h"

namespace tumble {

TUMBLE_STATIC_RESET {
    InputUI_Rocker::Instance = {};
}

TUMBLE_REGISTER(InputUI_Rocker) {
    t.Base<Component>()
        .Field("center", &InputUI_Rocker::center)
        .Field("onValueRawChange", &InputUI_Rocker::onValueRawChange)
        .Field("onValueChange", &InputUI_Rocker::onValueChange);
}

namespace {

// Beyond this distance past both radii the knob stops following the finger.
constexpr float kFollowSlack = 0.1f;
// A direction component must exceed this to count in the raw value.
constexpr float kRawThreshold = 0.1f;

float RawAxis(float component) {
    if (component > kRawThreshold) return 1;
    if (component < -kRawThreshold) return -1;
    return 0;
}

}  // namespace

void InputUI_Rocker::OnCreate() {
    Component::OnCreate();
    Instance = this;
}

void InputUI_Rocker::OnStart() {
    Component::OnStart();
    if (UIRect* own = GetComponent<UIRect>()) rectTransRadius = own->Rect().width * 0.5f;
    if (UIRect* knob = center.get()) centerRadius = knob->Rect().width * 0.5f;
}

void InputUI_Rocker::OnBeginDrag(const PointerEventData&) {
    if (UIRect* own = GetComponent<UIRect>()) rockerPos = Vector2(own->Position());
}

void InputUI_Rocker::OnDrag(const PointerEventData& eventData) {
    centerPos = eventData.position - rockerPos;
    Vector2 dir = math::Normalized(centerPos);
    if (UIRect* knob = center.get()) {
        if (math::Magnitude(centerPos) > rectTransRadius + centerRadius + kFollowSlack) {
            knob->SetLocalPosition(Vector3(dir * rectTransRadius, 0));
        } else {
            knob->SetPosition(Vector3(eventData.position, 0));
        }
        outputValue = Vector2(knob->LocalPosition()) / rectTransRadius;
    }
    outputValueRaw = {RawAxis(dir.x), RawAxis(dir.y)};
    Publish();
}

void InputUI_Rocker::OnEndDrag(const PointerEventData&) {
    if (UIRect* knob = center.get()) {
        knob->SetPosition(Vector3(rockerPos, 0));
        centerPos = Vector2(knob->Position());
    }
    outputValueRaw = {0, 0};
    outputValue = {0, 0};
    Publish();
}

// A listener of the raw value may destroy the rocker at once; the second event then stays silent.
void InputUI_Rocker::Publish() {
    const Ref<InputUI_Rocker> self(this);
    if (!onValueRawChange.Empty()) onValueRawChange.Invoke(outputValueRaw);
    if (self && !onValueChange.Empty()) onValueChange.Invoke(outputValue);
}

}  // namespace tumble
