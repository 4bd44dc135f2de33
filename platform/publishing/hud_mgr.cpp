/*
 * Keeps modal prompts in a queue and one open window for the front prompt. ShowHUD appends a
 * message and opens a window when it is the sole entry; an answer pops the front and moves on to
 * the next. Queue and window share one function-local state, which the static reset replaces as a
 * whole.
 */
#include "platform/publishing/hud_mgr.h"

#include <deque>

#include "platform/core/ref.h"
#include "platform/core/static_state.h"
#include "platform/log/log.h"
#include "platform/publishing/detail/window_copy.h"
#include "platform/publishing/hud_wnd.h"

namespace tumble {
namespace {

struct HUDState {
    std::deque<HUDMessage> queue;  // the front one is shown
    Ref<HUDWnd> window;
};

HUDState& State() {
    static HUDState state;
    return state;
}

TUMBLE_STATIC_RESET {
    State() = HUDState();
}

void ShowFront() {
    HUDState& s = State();
    if (s.queue.empty()) return;
    HUDWnd* window = detail::OpenWindow<HUDWnd>(HUDMgr::TemplatePath);
    // May hold null when no window could be opened; the message stays at the front, so it can
    // still be answered.
    s.window = Ref<HUDWnd>(window);
    if (window) window->Present(s.queue.front());
}

// Takes the shown message out, closes its window and shows the next one; the caller runs the action.
bool TakeAnswered(HUDMessage& answered) {
    HUDState& s = State();
    if (s.queue.empty()) {
        Log::Warning("No prompt is shown; the answer was ignored");
        return false;
    }
    // Moved out before the pop, which destroys the front element.
    answered = std::move(s.queue.front());
    s.queue.pop_front();
    detail::CloseWindowCopy(s.window.get());
    s.window = Ref<HUDWnd>();
    ShowFront();
    return true;
}

}  // namespace

void HUDMgr::ShowHUD(HUDMessage message) {
    HUDState& s = State();
    s.queue.push_back(std::move(message));
    // A size of 1 means the queue was empty; otherwise the front prompt is already up.
    if (s.queue.size() == 1) ShowFront();
}

const HUDMessage* HUDMgr::Current() {
    const HUDState& s = State();
    return s.queue.empty() ? nullptr : &s.queue.front();
}

void HUDMgr::Confirm() {
    HUDMessage answered;
    if (TakeAnswered(answered)) answered.onConfirm.Invoke();
}

void HUDMgr::Cancel() {
    HUDMessage answered;
    if (TakeAnswered(answered)) answered.onCancel.Invoke();
}

size_t HUDMgr::WaitingCount() {
    const HUDState& s = State();
    // The empty case is split off because 0 - 1 would wrap round in size_t.
    return s.queue.empty() ? 0 : s.queue.size() - 1;
}

}  // namespace tumble
