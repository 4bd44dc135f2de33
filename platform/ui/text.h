#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace tumble {

// A UI text widget: the string it shows, in its colour, over its rectangle. Nothing is drawn headless; the
// text is what a player would read.
class Text : public Graphic {
public:
    std::string text;
};

}  // namespace tumble
