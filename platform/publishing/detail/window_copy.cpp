/*
 * Opens and closes the publishing windows as copies of their templates; the set of templates
 * already warned about is the only state kept here.
 */
#include "platform/publishing/detail/window_copy.h"

#include <set>
#include <string>

#include <fmt/format.h>

#include "platform/content/resources.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble::detail {
namespace {
std::set<std::string, std::less<>>& WarnedMissing() {
    static std::set<std::string, std::less<>> warned;
    return warned;
}

TUMBLE_STATIC_RESET {
    WarnedMissing().clear();
}
}  // namespace

SceneNode* OpenWindowCopy(std::string_view templatePath) {
    if (!Engine::TryCurrent()) return nullptr;
    SceneNode* source = Resources::Load<SceneNode>(templatePath);
    if (!source) {
        // emplace reports true only for a new path, which limits the warning to one per template.
        if (WarnedMissing().emplace(templatePath).second)
            Log::Warning(
                fmt::format("The window template {} is missing; its window is not shown", templatePath));
        return nullptr;
    }
    SceneNode* copy = Instantiate(*source);
    // Instantiate may give null when the copy destroys itself while being created.
    if (copy) DontDestroyOnLoad(copy);
    return copy;
}

void ReportMissingWindowComponent(SceneNode& copy, std::string_view templatePath) {
    Log::Error(fmt::format("The window template {} has no window component", templatePath));
    Destroy(&copy);
}

void CloseWindowCopy(Component* window) {
    if (!window) return;
    // The window component may sit below the copy's root, so the root is looked up to close the
    // whole copy and not just a part.
    SceneNode* root = window->Node().Root();
    root->SetActive(false);
    Destroy(root);
}

}  // namespace tumble::detail
