#pragma once

#include <string_view>

namespace tumble {

// The virtual axes and buttons that devices register in the InputManager's registry.
namespace input_names {
inline constexpr std::string_view kHorizontal = "Horizontal";  // axis
inline constexpr std::string_view kVertical = "Vertical";      // axis
inline constexpr std::string_view kRun = "Run";                // button (keyboard only)
}  // namespace input_names

}  // namespace tumble
