#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace tumble {

// An axis-aligned box: its centre and its full size.
struct TextBounds {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};

    Vector3 Extents() const { return size * 0.5f; }
    Vector3 Min() const { return center - Extents(); }
    Vector3 Max() const { return center + Extents(); }
};

// Text placed in the world (not on a canvas), centred on its node, drawn with a font material at a sorting
// order like any renderer.
//
// Headless metric: a line is fontSize * kLineHeightPerFontSize world units high and every character (a UTF-8
// code point) advances kAdvancePerLineHeight of a line's height; lines are split at '\n'. The local bounds
// are as wide as the longest line and as high as all lines, centred on the node; empty text has a zero size.
class WorldText : public Component {
public:
    static constexpr float kLineHeightPerFontSize = 0.1f;
    static constexpr float kAdvancePerLineHeight = 0.5f;

    std::string text;
    float fontSize = 36;
    Color color{1, 1, 1, 1};
    Ref<Material> fontMaterial;  // the material it draws with; loaded materials are shared
    int32_t sortingOrder = 0;

    TextBounds LocalBounds() const;  // in the node's local space
    TextBounds Bounds() const;       // in the world: centred on the node, scaled by its lossy scale

    // This text's own copy of its font material, made on first use (fontMaterial then names the copy), so
    // that changing its properties leaves the shared one alone. Without a font material it makes a fresh
    // one for the shader "Text/Default".
    Material* OwnFontMaterial();

private:
    Ref<Material> own_;
};

}  // namespace tumble
