/*
 * Estimates how large a text is by counting its characters, without consulting any font, and
 * passes material and sorting order straight to the MeshRenderer on the same node. No measurement
 * is cached, so the bounds follow changes to the text or the font size at once.
 */
#include "platform/ui/world_text.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registration.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_node.h"

namespace tumble {

// With fontSize 36 a line is 3.6 high, so "ab\ncde" has a longest line of 3 and measures 3 * 3.6 *
// 0.5 = 5.4 by 2 * 3.6 = 7.2.
TextBounds WorldText::LocalBounds() const {
    if (text.empty()) return {};
    size_t lines = 1;
    size_t longest = 0;
    size_t current = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // not a UTF-8 continuation byte
            ++current;
        }
    }
    // The last line has no '\n' to close it, so it is counted here; without this a single-line
    // text would have no width.
    longest = std::max(longest, current);
    float lineHeight = fontSize * kLineHeightPerFontSize;
    return {Vector3(0, 0, 0), Vector3(static_cast<float>(longest) * lineHeight * kAdvancePerLineHeight,
                                      static_cast<float>(lines) * lineHeight, 0)};
}

TextBounds WorldText::Bounds() const {
    TextBounds local = LocalBounds();
    const SceneNode& node = Node();
    // The absolute value keeps the size from going negative on a mirrored node.
    Vector3 scale = glm::abs(node.LossyScale());
    return {node.TransformPoint(local.center), local.size * scale};
}

void WorldText::OnCreate() {
    Component::OnCreate();
    GetRenderer();
}

MeshRenderer& WorldText::GetRenderer() {
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) return *renderer;
    return *Node().AddComponent<MeshRenderer>();
}

int32_t WorldText::SortingOrder() {
    return GetRenderer().sortingOrder;
}

void WorldText::SetSortingOrder(int32_t order) {
    GetRenderer().sortingOrder = order;
}

Material* WorldText::FontSharedMaterial() {
    return GetRenderer().SharedMaterial();
}

Material* WorldText::FontMaterial() {
    return GetRenderer().GetMaterial("Text/Default");
}

void WorldText::SetFontMaterial(Material* material) {
    GetRenderer().SetMaterial(material);
}

TUMBLE_REGISTER(WorldText) {
    t.Base<Component>()
        .Field("text", &WorldText::text)
        .Field("fontSize", &WorldText::fontSize)
        .Field("color", &WorldText::color);
}

}  // namespace tumble
