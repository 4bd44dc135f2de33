#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_node.h"
#include "ui/ui_group_entity.h"
#include "ui/ui_window_entity.h"

namespace tumble::testing {

// The hooks the test windows and groups ran, as "<class>.<hook>", in order.
inline std::vector<std::string>& UIHooks() {
    static std::vector<std::string> hooks;
    return hooks;
}

// Built in place: g++ 12 at -O3 reports a false overread when a just-concatenated string of 16 characters
// ("BackGroup.OnShow") is moved into the list.
inline void RecordHook(const char* label, std::string_view hook) {
    UIHooks().emplace_back(label).append(".").append(hook);
}

// A window that records its show and hide hooks and otherwise keeps the base behaviour.
template <const char* Label>
class RecordingWnd : public UIWindowEntity {
public:
    void OnShow() override {
        UIWindowEntity::OnShow();
        RecordHook(Label, "OnShow");
    }
    void OnHide() override {
        UIWindowEntity::OnHide();
        RecordHook(Label, "OnHide");
    }
};

inline constexpr char kAlphaWnd[] = "AlphaWnd";
inline constexpr char kBetaWnd[] = "BetaWnd";
inline constexpr char kGammaWnd[] = "GammaWnd";
using AlphaWnd = RecordingWnd<kAlphaWnd>;
using BetaWnd = RecordingWnd<kBetaWnd>;
using GammaWnd = RecordingWnd<kGammaWnd>;

// A group that records its show and hide hooks.
template <const char* Label>
class RecordingGroup : public UIGroupEntity {
public:
    void OnShow() override {
        UIGroupEntity::OnShow();
        RecordHook(Label, "OnShow");
    }
    void OnHide() override {
        UIGroupEntity::OnHide();
        RecordHook(Label, "OnHide");
    }
};

inline constexpr char kFrontGroup[] = "FrontGroup";
inline constexpr char kBackGroup[] = "BackGroup";
using FrontGroup = RecordingGroup<kFrontGroup>;
using BackGroup = RecordingGroup<kBackGroup>;

// A window node below `parent`, inactive unless said otherwise, carrying a window of class W.
template <typename W>
W* AddWindow(SceneNode& parent, const std::string& name, bool active = false) {
    SceneNode* node = SceneNode::Create(name, &parent);
    node->SetActive(active);
    return node->AddComponent<W>();
}

}  // namespace tumble::testing
