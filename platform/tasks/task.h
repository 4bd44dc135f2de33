#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/ref.h"

namespace tumble {

class Component;
class AsyncOperation;

namespace detail {

// What a suspended task waits for; the scheduler tests it once per frame.
struct TaskWait {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, Until } kind = Kind::None;
    double start = 0;  // scaled or unscaled time when the wait began
    double duration = 0;
    int32_t frame = 0;  // frame in which the wait began: no wait ends in that frame
    const std::function<bool()>* predicate = nullptr;  // lives in the waiting coroutine's frame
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

// Waits until the predicate holds: tested at once (no wait if it already holds), then once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
        detail::BeginWait(h, {detail::TaskWait::Kind::Until, 0, 0, detail::FrameNow(), &predicate});
    }
    void await_resume() const noexcept {}
};

// An operation that finishes over several frames (a scene load); awaiting it waits until it is done.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    void SetProgress(float progress) { progress_ = progress; }
    void Finish(std::string error = {});

    struct Awaiter {
        std::shared_ptr<AsyncOperation> operation;
        WaitUntil wait;
        bool await_ready() const { return operation->IsDone(); }
        void await_suspend(std::coroutine_handle<Task::promise_type> h) const { wait.await_suspend(h); }
        void await_resume() const noexcept {}
    };

private:
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
};

inline AsyncOperation::Awaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
    AsyncOperation* raw = operation.get();
    return AsyncOperation::Awaiter{std::move(operation), WaitUntil{[raw] { return raw->IsDone(); }}};
}

}  // namespace tumble
