/*
 * Drives coroutines that span several frames. Start takes the coroutine over from its Task, runs
 * it up to its first wait and keeps its state in tasks_; ResumeDue tests the stored waits against
 * the given time and resumes those that are over. The flags done, cancelled and running tie the
 * methods together: stopping a running task only marks it, and its frame is freed once it is off
 * the stack. An entry with an empty root is ready to be erased.
 */
#include "platform/tasks/task_scheduler.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/assert.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"

namespace tumble {
namespace {

// Whether a wait other than a predicate's is over; a predicate's is due.
bool TimeIsUp(const detail::TaskWait& wait, const TimeState& time) {
    using Kind = detail::TaskWait::Kind;
    // The frame must have moved on even when the time or operation is already finished: with
    // wait.frame at 10, a wait of zero seconds ends at frameCount 11 at the earliest.
    if (wait.kind != Kind::None && time.frameCount <= wait.frame) return false;
    switch (wait.kind) {
        case Kind::None:
        case Kind::NextFrame:
        case Kind::Until:
            return true;
        case Kind::Seconds:
            return time.time - wait.start >= wait.duration;
        case Kind::RealSeconds:
            return time.unscaledTime - wait.start >= wait.duration;
        case Kind::Operation:
            return wait.operation->IsDone();
    }
    return true;
}

void LogFailure(const detail::TaskState& state, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AssertionFailure&) {
        throw;  // a broken invariant inside the task is no failure of the task
    } catch (const std::exception& e) {
        Component* owner = state.owner.get();
        Log::Error(fmt::format("A task of {} failed: {}", owner ? owner->ToString() : "a destroyed component",
                               e.what()),
                   owner);
    } catch (...) {
        Log::Error("A task failed with an unknown error");
    }
}

bool WaitIsOver(detail::TaskState& state, const TimeState& time) {
    if (!TimeIsUp(state.wait, time)) return false;
    if (state.wait.kind != detail::TaskWait::Kind::Until) return true;
    // The predicate may stop this very task: its frame must outlive the call, and it is not resumed then.
    state.running = true;
    bool holds = false;
    try {
        holds = state.wait.predicate();
    } catch (const AssertionFailure&) {
        state.running = false;
        throw;
    } catch (...) {
        LogFailure(state, std::current_exception());
        // A throwing predicate ends its task: holds stays false, so the body is not resumed, and
        // the mark makes ResumeDue free the frame.
        state.cancelled = true;
    }
    state.running = false;
    return holds && !state.cancelled;
}

}  // namespace

TaskScheduler::~TaskScheduler() {
    StopAll();
}

void TaskScheduler::Start(Component& owner, Task task) {
    if (!task.Valid()) return;
    TUMBLE_ASSERT(!task.handle_.promise().state, "a task started twice, or after a task awaited it");
    auto state = std::make_unique<detail::TaskState>();
    state->root = std::exchange(task.handle_, {});
    state->root.promise().state = state.get();
    state->leaf = state->root;
    state->owner = Ref<Component>(&owner);
    // The state lives on the heap, so this reference stays good when the body starts more tasks
    // and tasks_ reallocates.
    detail::TaskState& raw = *state;
    tasks_.push_back(std::move(state));
    Resume(raw);  // the body runs at once, up to its first wait
    if (raw.done || raw.cancelled) {
        // Searched by address, since the body may have added or removed other entries meanwhile.
        auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& t) { return t.get() == &raw; });
        if (it != tasks_.end()) {
            Destroy(**it);
            tasks_.erase(it);
        }
    }
}

void TaskScheduler::Resume(detail::TaskState& state) {
    TUMBLE_ASSERT(!state.running && !state.done && !state.cancelled && state.root,
                  "a task resumed while it runs, after it ended or after it was stopped");
    state.running = true;
    state.leaf.resume();
    state.running = false;
    if (state.done) Finish(state);
}

// The exception sits in the root's promise, inside the coroutine frame, so it has to be read
// before Destroy.
void TaskScheduler::Finish(detail::TaskState& state) {
    if (std::exception_ptr failure = state.root.promise().exception) LogFailure(state, failure);
}

void TaskScheduler::Destroy(detail::TaskState& state) {
    TUMBLE_ASSERT(!state.running, "a task's frame freed while it runs");
    if (state.root) {
        state.root.destroy();
        state.root = {};
    }
}

void TaskScheduler::ResumeDue(const TimeState& time) {
    // Tasks started during this pass have run already; they wait for the next frame.
    size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TaskState* state = tasks_[i].get();
        if (state->done || state->cancelled) continue;
        if (!state->owner) {
            state->cancelled = true;
            continue;
        }
        if (WaitIsOver(*state, time)) Resume(*state);
    }
    // Freeing and erasing after the loop keeps this method from shifting the indices it walks.
    for (auto& state : tasks_)
        if (state->done || state->cancelled) Destroy(*state);
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& s) { return !s->root; }),
                 tasks_.end());
}

void TaskScheduler::StopOwnedBy(const Component& owner) {
    for (auto& state : tasks_) {
        if (state->cancelled || state->done) continue;
        Component* o = state->owner.get();
        // A task whose owner is already gone gets past this test too and is stopped along with
        // those of `owner`.
        if (o != &owner && state->owner) continue;
        state->cancelled = true;
        // A task that stops its own owner is still on the stack: its frame goes after it suspends.
        if (!state->running) Destroy(*state);
    }
}

// A task that calls this from its own body keeps its root and its entry until Start or ResumeDue
// cleans up after it.
void TaskScheduler::StopAll() {
    for (auto& state : tasks_) {
        state->cancelled = true;
        if (!state->running) Destroy(*state);
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& s) { return !s->root; }),
                 tasks_.end());
}

// Stopped tasks can stay in tasks_ until the next ResumeDue, so size() would count too many.
size_t TaskScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& s) { return !s->done && !s->cancelled; }));
}

}  // namespace tumble
