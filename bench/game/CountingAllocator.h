// The counting allocator of the allocation benchmarks: every heap allocation of the process.
//
// A benchmark binary that links CountingAllocator.cpp replaces the C allocation functions (malloc,
// calloc, realloc and the aligned forms; operator new calls malloc) with ones that count each call
// and hand it to the C library's own. Counting costs one atomic add per allocation.
//
// Attributing tells the program's allocations from the system's, for a drawn frame where the GL
// driver allocates too: while it is on, each allocation's call stack is walked and the allocation
// is the system's when the nearest caller outside the C and C++ runtimes is not the program (the
// benchmark binary, or a library it calls for its own work: Bullet, tinygltf, stb, the benchmark
// library), e.g. the GL driver, the window system or the sound server, or code with no unwind
// information (the driver's compiled shaders). Walking a stack costs microseconds: attribute only
// outside the timed part of a benchmark.
#pragma once

#include <vector>

namespace bench {

/// Allocations since the start of the process.
struct AllocationCount {
  long all = 0;     // every allocation
  long system = 0;  // those attributed to the system (only while attributing)
  long Ours() const { return all - system; }
};

AllocationCount Allocations();

/// Attributes allocations from now on (true) or stops (false). The libraries loaded when it is
/// turned on are the ones it knows; turn it on after the GL context is made.
void Attribute(bool on);

/// The median of per-frame counts (0 for none).
long Median(std::vector<long> counts);

}  // namespace bench
