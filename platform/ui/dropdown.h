#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/registration_fwd.h"
#include "platform/content/wired_event.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"

namespace tumble {

class Text;

// One choice of a dropdown.
struct DropdownOption {
    std::string text;
    Ref<Sprite> image;
};

// A choice among option texts. The value is the index of the chosen option: always within the options
// (0 while there are none). Nothing opens headless; code and tests choose with SetValue.
class Dropdown : public Component {
public:
    std::vector<DropdownOption> options;
    WiredEvent<int32_t> onValueChanged;  // raised with the new index when SetValue changes the value
    Ref<Text> captionText;               // shows the chosen option's text, if set
    bool interactable = true;

    int32_t Value() const { return value_; }
    // Clamps into the options; raises onValueChanged only when the value changes.
    void SetValue(int32_t value);
    void SetValueWithoutNotify(int32_t value);

    // Removes every option; the value becomes 0 without a notification.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& added);
    // Writes the chosen option's text (or "" without options) into captionText.
    void RefreshShownValue();

protected:
    void OnEnable() override;

private:
    TUMBLE_REGISTERED(Dropdown);
    int32_t Clamped(int32_t value) const;

    int32_t value_ = 0;
};

}  // namespace tumble
