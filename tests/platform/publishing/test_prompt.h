#pragma once

#include <string>
#include <vector>

#include "platform/publishing/hud_mgr.h"

namespace tumble::testing {

// A prompt whose answers append "<name> confirmed" / "<name> cancelled" to `answers`.
inline HUDMessage Prompt(const std::string& name, std::vector<std::string>& answers) {
    HUDMessage m;
    m.title = name;
    m.content = name + "?";
    m.showBtns = true;
    m.onConfirm.Add([&answers, name] { answers.push_back(name + " confirmed"); });
    m.onCancel.Add([&answers, name] { answers.push_back(name + " cancelled"); });
    return m;
}

}  // namespace tumble::testing
