#pragma once

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/scene_node.h"

namespace tumble::detail {

// A copy of a publishing window template, moved to the survivors so a scene load does not take a prompt
// away. Null when no engine runs (the layer's state works without its windows), when the copy's own creation
// destroyed it, or when the template is missing (a warning, once per template until the class-level state
// is reset).
SceneNode* OpenWindowCopy(std::string_view templatePath);

void ReportMissingWindowComponent(SceneNode& copy, std::string_view templatePath);

// The copy's component T (on its root or below), or null with an error when the template has none (the
// copy is then destroyed).
template <typename T>
T* OpenWindow(std::string_view templatePath) {
    SceneNode* copy = OpenWindowCopy(templatePath);
    if (!copy) return nullptr;
    if (T* window = copy->GetComponentInChildren<T>(true)) return window;
    ReportMissingWindowComponent(*copy, templatePath);
    return nullptr;
}
// Hides the copy at once (so it takes no more clicks this frame) and destroys it at the end of the frame.
void CloseWindowCopy(Component* window);

}  // namespace tumble::detail
