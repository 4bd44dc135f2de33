#pragma once

#include <string>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

// A UI text widget: the string it shows and its colour. Nothing is drawn headless; the text is what a
// player would read.
class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
};

}  // namespace tumble
