#pragma once

#include <string>
#include <vector>

namespace tumble {

// A named set of devices that bindings belong to through their groups ("Keyborad", "Gamepad").
struct InputControlScheme {
    struct DeviceRequirement {
        std::string controlPath;  // "<Keyboard>"
        bool isOptional = false;
        bool isOR = false;  // satisfied together with the requirement before it, either one
    };

    std::string name;
    std::string bindingGroup;  // the group its bindings carry; the name unless given
    std::vector<DeviceRequirement> deviceRequirements;
};

}  // namespace tumble
