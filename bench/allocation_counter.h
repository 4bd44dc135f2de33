#pragma once

#include <cstddef>

namespace tumble::bench {

// Global allocations made so far: the benchmark program replaces operator new to count them, so a
// benchmark can show that a path allocates nothing.
size_t Allocations();

// While on, each allocation also writes a backtrace to standard error (build with -g and run one benchmark
// with --benchmark_filter to find where a steady path allocates).
void TraceAllocations(bool on);

}  // namespace tumble::bench
