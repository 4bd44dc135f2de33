#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/ref.h"

namespace tumble {

class Component;
class AsyncOperation;

namespace detail {

// What a suspended task waits for; the scheduler tests it once per frame.
struct TaskWait {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, Until, Operation } kind = Kind::None;
    double start = 0;  // scaled or unscaled time when the wait began
    double duration = 0;
    int32_t frame = 0;  // frame in which the wait began: no wait ends in that frame
    // What the wait holds is owned here, never by an awaiter, which g++ 12 may destroy twice: the task
    // state frees it once, whichever way the task ends.
    std::function<bool()> predicate;
    std::shared_ptr<const AsyncOperation> operation;
};

struct TaskState;

}  // namespace detail

// A frame-spanning task: a C++20 coroutine returning Task. Creating one does not run it; a component
// starts it (Component::StartTask), which runs its body up to its first wait, and the engine resumes it
// once per frame until it ends. A task may also co_await another Task, which then runs as part of it.
//
//   Task Blink(Ref<SceneNode> node) {
//       for (int i = 0; i < 3; ++i) {
//           co_await WaitSeconds{0.5f};
//           if (!node) co_return;   // check Refs after every wait
//           node->SetActive(!node->ActiveSelf());
//       }
//   }
class Task {
public:
    struct promise_type {
        detail::TaskState* state = nullptr;
        std::coroutine_handle<> continuation;  // the task awaiting this one, if any
        std::exception_ptr exception;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a task runs it inside the awaiting one; its failure is rethrown there.
    struct Awaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    friend class TaskScheduler;
    explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
// Records a wait on the task that owns `handle` and suspends it.
void BeginWait(std::coroutine_handle<Task::promise_type> handle, TaskWait wait);
// Tests the predicate at once and records the wait if it does not hold; true to stay suspended (also when
// the predicate stopped the task).
bool BeginWaitUntil(std::coroutine_handle<Task::promise_type> handle, std::function<bool()> predicate);
double ScaledNow();
double UnscaledNow();
int32_t FrameNow();
}  // namespace detail

// Waits this many seconds of scaled game time (stands still at time scale 0). Never ends in the frame it
// began, even for zero seconds.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
        detail::BeginWait(
            h, {detail::TaskWait::Kind::Seconds, detail::ScaledNow(), seconds, detail::FrameNow()});
    }
    void await_resume() const noexcept {}
};

// Waits this many seconds of unscaled time.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
        detail::BeginWait(
            h, {detail::TaskWait::Kind::RealSeconds, detail::UnscaledNow(), seconds, detail::FrameNow()});
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame's task pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
        detail::BeginWait(h, {detail::TaskWait::Kind::NextFrame, 0, 0, detail::FrameNow()});
    }
    void await_resume() const noexcept {}
};

// What a WaitUntil predicate may hold: Refs, pointers and numbers, nothing with a destructor. g++ 12
// destroys a temporary closure inside a co_await expression twice, so a capture that frees would free twice.
template <typename P>
concept TaskPredicate = std::is_trivially_destructible_v<std::decay_t<P>> && std::is_invocable_r_v<bool, P&>;

// Waits until the predicate holds: tested at once (no wait if it already holds), then once per frame. The
// task keeps the predicate while it waits; a predicate that stops its own task (destroys its owner) ends
// it there, whatever it answers.
class WaitUntil {
public:
    template <TaskPredicate P>
    explicit WaitUntil(P predicate) : predicate_(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Task::promise_type> h) {
        return detail::BeginWaitUntil(h, std::move(predicate_));
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()> predicate_;
};

// An operation that finishes over several frames (a scene load); awaiting it waits until it is done, and
// the waiting task shares the operation until then.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // What made it fail, as thrown (a scene that does not load gives its ContentError); null otherwise.
    const std::exception_ptr& Failure() const { return failure_; }

    void SetProgress(float progress) { progress_ = progress; }
    void Finish(std::string error = {}, std::exception_ptr failure = nullptr);

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<const AsyncOperation> operation)
            : operation_(std::move(operation)) {}
        bool await_ready() const noexcept { return operation_->IsDone(); }
        void await_suspend(std::coroutine_handle<Task::promise_type> h);
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<const AsyncOperation> operation_;
    };

private:
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
    std::exception_ptr failure_;
};

inline AsyncOperation::Awaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
    return AsyncOperation::Awaiter(std::move(operation));
}

}  // namespace tumble
