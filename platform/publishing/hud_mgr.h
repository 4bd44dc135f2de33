#pragma once

#include <cstddef>
#include <string>

#include "platform/core/event.h"

namespace tumble {

// One modal prompt. The texts are shown as given (prompts are written by code, so they are not localized);
// an empty button text keeps the window's own, localized one.
struct HUDMessage {
    std::string title, content;
    bool showBtns = false;    // the confirm/cancel button row
    std::string confirmText;  // empty: the window's own text
    std::string cancelText;
    Event<> onConfirm;  // multicast: callers add to it
    Event<> onCancel;
    bool isVideo = false;  // the confirmation plays a video (the confirm button shows a video mark)
};

// The modal prompts of the publishing layer: one is shown at a time, in a copy of the window template
// `Publishing/HUDWnd` (see HUDWnd); the others wait in order until the one shown is answered. The state is
// class-level and outlives scenes, and so does the window (it survives scene loads).
//
// An answer closes the window first, then shows the next waiting prompt, then runs the answered message's
// action, so an action that asks for a new prompt queues it behind those already waiting. Each action runs
// once: the message leaves the queue before it runs. Without an engine, or without the template, the
// prompts are still queued and answered; only nothing is shown (the missing template is logged once).
class HUDMgr {
public:
    static constexpr const char* TemplatePath = "Publishing/HUDWnd";

    static void ShowHUD(HUDMessage message);  // modal; a second one waits until the first is answered
    static const HUDMessage* Current();       // the one shown, null when none
    static void Confirm();                    // as the confirm button: closes, then runs onConfirm
    static void Cancel();                     // as the cancel button: closes, then runs onCancel
    static size_t WaitingCount();             // prompts behind the current one
};

}  // namespace tumble
