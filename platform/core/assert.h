#pragma once

#include <string>

// The runtime's own invariants: a child index inside the list, a component with its node, a live target
// behind a dereferenced Ref, the engine's and the physics world's index tables in step with their objects,
// a task resumed only by its scheduler. A failed one is a bug in the runtime (or a misuse no game rule
// covers), never bad data or game misuse, which have their own errors. Compiled in when the build defines
// TUMBLE_ASSERTIONS=1 (the CMake option of that name; on in the debug and asan presets); otherwise
// TUMBLE_ASSERT evaluates nothing.
#ifndef TUMBLE_ASSERTIONS
#define TUMBLE_ASSERTIONS 0
#endif

namespace tumble {

// A failed TUMBLE_ASSERT. It is also what ThrowAssertionFailure throws; it derives from no standard
// exception, so no hook, task or raise that logs a std::exception and goes on swallows it.
struct AssertionFailure {
    const char* condition;
    const char* message;
    const char* file;
    int line;

    std::string What() const;  // "file:line: condition: message"
};

// Called for a failed assertion. It must not return: if it does, the program aborts. The default writes
// What() to standard error and aborts; the test harness installs ThrowAssertionFailure, so a broken
// invariant fails the test that broke it (and EXPECT_THROW(..., AssertionFailure) can show it fires).
using AssertionHandler = void (*)(const AssertionFailure& failure);

// Installs `handler` (null: the default) and returns the one it replaces.
AssertionHandler SetAssertionHandler(AssertionHandler handler);
[[noreturn]] void ThrowAssertionFailure(const AssertionFailure& failure);

inline constexpr bool kAssertionsEnabled = TUMBLE_ASSERTIONS != 0;

namespace detail {
[[noreturn]] void FailAssertion(const char* condition, const char* message, const char* file, int line);
}  // namespace detail

}  // namespace tumble

#if TUMBLE_ASSERTIONS
#define TUMBLE_ASSERT(condition, message) \
    (static_cast<bool>(condition)         \
         ? static_cast<void>(0)           \
         : ::tumble::detail::FailAssertion(#condition, message, __FILE__, __LINE__))
#else
#define TUMBLE_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
