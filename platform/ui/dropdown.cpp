#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/content/registration.h"
#include "platform/ui/text.h"

namespace tumble {

int32_t Dropdown::Clamped(int32_t value) const {
    if (options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int32_t>(options.size()) - 1);
}

void Dropdown::SetValue(int32_t value) {
    int32_t clamped = Clamped(value);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    // Careful: a listener may destroy this dropdown or choose again; nothing of it is read after the raise,
    // which goes on over the listeners it held.
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int32_t value) {
    value_ = Clamped(value);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& added) {
    options.insert(options.end(), added.begin(), added.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Content may list more or fewer options than the value it gives; bring the value in range first.
    value_ = Clamped(value_);
    if (Text* caption = captionText.get())
        caption->text = options.empty() ? std::string() : options[static_cast<size_t>(value_)].text;
}

void Dropdown::OnEnable() {
    Component::OnEnable();
    RefreshShownValue();
}

TUMBLE_REGISTER(DropdownOption) {
    t.Field("text", &DropdownOption::text).Field("image", &DropdownOption::image);
}
TUMBLE_REGISTER(Dropdown) {
    t.Base<Component>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value_)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Field("captionText", &Dropdown::captionText)
        .Field("interactable", &Dropdown::interactable)
        // A choice made by wiring or by a script, as a tap on an option of the open list would make it.
        .Method("SetValue", &Dropdown::SetValue);
}

}  // namespace tumble
