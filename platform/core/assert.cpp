/*
 * Passes a failed assertion to one process-wide handler, held in an atomic so that it can be
 * swapped while another thread reads it.
 */
#include "platform/core/assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tumble {
namespace {

void AbortOnAssertion(const AssertionFailure& failure) {
    std::fprintf(stderr, "Assertion failed: %s\n", failure.What().c_str());
    // abort() need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

std::atomic<AssertionHandler> handler{&AbortOnAssertion};

}  // namespace

std::string AssertionFailure::What() const {
    return std::string(file) + ":" + std::to_string(line) + ": " + condition + ": " + message;
}

AssertionHandler SetAssertionHandler(AssertionHandler next) {
    // Null becomes the default here, so FailAssertion can call the stored handler without a check.
    return handler.exchange(next ? next : &AbortOnAssertion);
}

void ThrowAssertionFailure(const AssertionFailure& failure) {
    throw failure;
}

namespace detail {

void FailAssertion(const char* condition, const char* message, const char* file, int line) {
    handler.load()(AssertionFailure{condition, message, file, line});
    std::abort();  // a handler that returns leaves nothing sound to go on with
}

}  // namespace detail
}  // namespace tumble
