#pragma once

#include <string>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class Material;
class MeshRenderer;

// An axis-aligned box: its centre and its full size.
struct TextBounds {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};

    Vector3 Extents() const { return size * 0.5f; }
    Vector3 Min() const { return center - Extents(); }
    Vector3 Max() const { return center + Extents(); }
};

// Text placed in the world (not on a canvas), centred on its node. It is drawn by the MeshRenderer on its
// node: the renderer's material is the font material and its sorting order is the text's. Creation adds a
// MeshRenderer when the node has none.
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

    TextBounds LocalBounds() const;  // in the node's local space
    TextBounds Bounds() const;       // in the world: centred on the node, scaled by its lossy scale

    // The node's MeshRenderer, added if it has none yet.
    MeshRenderer& GetRenderer();
    int32_t SortingOrder();
    void SetSortingOrder(int32_t order);

    // The material shared with other texts (the renderer's), or null.
    Material* FontSharedMaterial();
    // This text's own font material: a copy of the shared one made on first use (see Renderer), so that
    // changing it leaves other texts alone; without a shared one, a fresh material for "Text/Default".
    Material* FontMaterial();
    // Draws with `material` as the text's own (no copy is made).
    void SetFontMaterial(Material* material);

protected:
    void OnCreate() override;
};

}  // namespace tumble
