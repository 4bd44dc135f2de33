#pragma once

#include "platform/content/wired_event.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace tumble {

class UIRect;

// The rocker's value event, wired in content: one 2D vector.
using RockerValueEvent = WiredEvent<Vector2>;

// A simple stick driven by drags: the knob follows the finger up to a little beyond the rocker's radius and
// is pulled back to the radius further out. It publishes through two wired events, after each drag step and
// once with (0, 0) when the drag ends.
class InputUI_Rocker : public Component,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    static inline Ref<InputUI_Rocker> Instance;  // the rocker created last

    Ref<UIRect> center;       // the knob
    Vector2 rockerPos{0, 0};  // own screen position, taken when a drag begins
    Vector2 centerPos{0,
                      0};  // during a drag the pointer's offset from rockerPos, after it the knob's position
    float rectTransRadius = 0;          // half the rocker's width
    float centerRadius = 0;             // half the knob's width
    RockerValueEvent onValueRawChange;  // raised with outputValueRaw
    RockerValueEvent onValueChange;     // raised with outputValue
    Vector2 outputValueRaw{0, 0};       // per axis -1, 0 or +1
    Vector2 outputValue{0, 0};          // the knob's offset / rectTransRadius; may exceed 1 in length

    UIRect* Center() const { return center.get(); }
    void SetCenter(UIRect* value) { center = value; }
    Vector2 RockerPos() const { return rockerPos; }
    void SetRockerPos(Vector2 value) { rockerPos = value; }
    Vector2 CenterPos() const { return centerPos; }
    void SetCenterPos(Vector2 value) { centerPos = value; }
    float RectTransRadius() const { return rectTransRadius; }
    void SetRectTransRadius(float value) { rectTransRadius = value; }
    float CenterRadius() const { return centerRadius; }
    void SetCenterRadius(float value) { centerRadius = value; }
    RockerValueEvent& OnValueRawChange() { return onValueRawChange; }
    void SetOnValueRawChange(RockerValueEvent value) { onValueRawChange = std::move(value); }
    RockerValueEvent& OnValueChange() { return onValueChange; }
    void SetOnValueChange(RockerValueEvent value) { onValueChange = std::move(value); }
    Vector2 OutputValueRaw() const { return outputValueRaw; }
    void SetOutputValueRaw(Vector2 value) { outputValueRaw = value; }
    Vector2 OutputValue() const { return outputValue; }
    void SetOutputValue(Vector2 value) { outputValue = value; }

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Publish();  // the raw value, then the value
};

}  // namespace tumble
