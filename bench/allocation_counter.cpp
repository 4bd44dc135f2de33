#include "bench/allocation_counter.h"

#include <execinfo.h>

#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free on purpose; g++ cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

size_t allocations = 0;
bool tracing = false;

void Trace() {
    // backtrace allocates on its first call; the flag keeps that from tracing itself.
    tracing = false;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    backtrace_symbols_fd(frames, depth, 2);
    tracing = true;
}

}  // namespace

void* operator new(size_t size) {
    ++allocations;
    if (tracing) Trace();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace tumble::bench {

size_t Allocations() {
    return allocations;
}

void TraceAllocations(bool on) {
    tracing = on;
}

}  // namespace tumble::bench
