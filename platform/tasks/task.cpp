#include "platform/tasks/task.h"

#include "platform/core/assert.h"
#include "platform/engine/engine.h"
#include "platform/tasks/task_scheduler.h"

namespace tumble {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& promise = h.promise();
    if (promise.continuation) {
        // A stopped task never runs on: its parent stays suspended until the scheduler frees the frames.
        if (promise.state && promise.state->cancelled) return std::noop_coroutine();
        if (promise.state) {
            promise.state->leaf = promise.continuation;
            promise.state->wait = {};
        }
        return promise.continuation;
    }
    if (promise.state) promise.state->done = true;
    return std::noop_coroutine();
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    if (handle_) std::exchange(handle_, {}).destroy();
}

std::coroutine_handle<> Task::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& promise = child.promise();
    promise.state = parent.promise().state;
    if (promise.state && promise.state->cancelled) return std::noop_coroutine();
    promise.continuation = parent;
    if (promise.state) {
        promise.state->leaf = child;
        promise.state->wait = {};
    }
    return child;
}

void Task::Awaiter::await_resume() {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

void AsyncOperation::Finish(std::string error, std::exception_ptr failure) {
    error_ = std::move(error);
    failure_ = std::move(failure);
    progress_ = 1.0f;
    done_ = true;
}

void AsyncOperation::Awaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    detail::TaskWait wait{detail::TaskWait::Kind::Operation, 0, 0, detail::FrameNow()};
    wait.operation = std::move(operation_);
    detail::BeginWait(h, std::move(wait));
}

namespace detail {

void BeginWait(std::coroutine_handle<Task::promise_type> handle, TaskWait wait) {
    TaskState* state = handle.promise().state;
    TUMBLE_ASSERT(state, "a task waits outside its scheduler");
    if (!state) return;
    state->leaf = handle;
    state->wait = std::move(wait);
}

bool BeginWaitUntil(std::coroutine_handle<Task::promise_type> handle, std::function<bool()> predicate) {
    TaskState* state = handle.promise().state;
    TUMBLE_ASSERT(state, "a task waits outside its scheduler");
    if (!state || state->cancelled) return true;
    // The predicate is a call out: it may stop this task, whose frame then waits for the scheduler.
    if (predicate() || state->cancelled) return state->cancelled;
    BeginWait(handle, {TaskWait::Kind::Until, 0, 0, FrameNow(), std::move(predicate)});
    return true;
}

double ScaledNow() {
    return Engine::Current().Time().time;
}
double UnscaledNow() {
    return Engine::Current().Time().unscaledTime;
}
// The frame a wait begins in: a wait begun between frames belongs to the frame before, so the next frame
// may end it.
int32_t FrameNow() {
    const TimeState& time = Engine::Current().Time();
    return time.inFrame ? time.frameCount : time.frameCount - 1;
}

}  // namespace detail
}  // namespace tumble
