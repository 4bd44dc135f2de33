#pragma once

#include <memory>
#include <vector>

#include "platform/tasks/task.h"

namespace tumble {

struct TimeState;

namespace detail {

struct TaskState {
    std::coroutine_handle<Task::promise_type> root;
    std::coroutine_handle<> leaf;  // the innermost coroutine, the one that waits
    Ref<Component> owner;
    TaskWait wait;
    bool done = false;
    bool running = false;  // its body or its predicate is on the stack: stopping it only marks it
    bool cancelled = false;
};

}  // namespace detail

// Runs the engine's frame-spanning tasks: each is resumed at most once per frame, in the order started,
// when its wait is over. A task ends with its body, when its owner is destroyed or leaves the active
// hierarchy, or on a failure, which is logged with the owner.
class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    void Start(Component& owner, Task task);
    void ResumeDue(const TimeState& time);
    void StopOwnedBy(const Component& owner);
    void StopAll();
    size_t Count() const;  // tasks that have not ended

private:
    void Resume(detail::TaskState& state);
    void Finish(detail::TaskState& state);
    void Destroy(detail::TaskState& state);

    std::vector<std::unique_ptr<detail::TaskState>> tasks_;
};

}  // namespace tumble
