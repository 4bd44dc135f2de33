#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class SceneNode;
class Text;
class WorldText;

// An authoring tool: labels a node with another node's name. Nothing happens while the game runs; the
// authoring steps are callable so tools (and tests) can run them.
class TextWithGoName : public Component {
public:
    Ref<Text> text;
    Ref<WorldText> rendererText;
    Ref<SceneNode> withTargetGo;

    // When the tool is added: takes the node's UI text and world text, whichever it has.
    void Reset();
    // When a value is edited: writes withTargetGo's name into whichever of the two texts exists.
    void OnValidate();
};

}  // namespace tumble
