#include "platform/ui/world_text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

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
    longest = std::max(longest, current);
    float lineHeight = fontSize * kLineHeightPerFontSize;
    return {Vector3(0, 0, 0), Vector3(static_cast<float>(longest) * lineHeight * kAdvancePerLineHeight,
                                      static_cast<float>(lines) * lineHeight, 0)};
}

TextBounds WorldText::Bounds() const {
    TextBounds local = LocalBounds();
    const SceneNode& node = Node();
    Vector3 scale = glm::abs(node.LossyScale());
    return {node.TransformPoint(local.center), local.size * scale};
}

Material* WorldText::OwnFontMaterial() {
    if (Material* own = own_.get(); own && fontMaterial.get() == own) return own;
    Material* shared = fontMaterial.get();
    Material* copy = shared ? shared->Copy() : Material::Create("Text/Default");
    own_.Reset(copy);
    fontMaterial.Reset(copy);
    return copy;
}

TUMBLE_REGISTER(WorldText) {
    t.Base<Component>()
        .Field("text", &WorldText::text)
        .Field("fontSize", &WorldText::fontSize)
        .Field("color", &WorldText::color)
        .Field("fontMaterial", &WorldText::fontMaterial)
        .Field("sortingOrder", &WorldText::sortingOrder);
}

}  // namespace tumble
