#include "CountingAllocator.h"

#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

// The C library's own allocator, which the replacements below hand every call to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<long> all{0};
std::atomic<long> bySystem{0};
std::atomic<bool> attributing{false};
thread_local bool walking = false;  // a stack walk that allocates is not walked again

// Executable address ranges of the loaded objects, by who they belong to. Fixed arrays: they are
// read inside the allocator.
struct Range {
  std::uintptr_t begin = 0, end = 0;
};
struct Ranges {
  Range list[96];
  int count = 0;
  bool Contain(std::uintptr_t address) const {
    for (int i = 0; i < count; ++i) {
      if (address >= list[i].begin && address < list[i].end) return true;
    }
    return false;
  }
  void Add(std::uintptr_t begin, std::uintptr_t end) {
    if (count < 96) list[count++] = {begin, end};
  }
};
Ranges runtime;  // the C and C++ runtimes and the loader: they allocate for whoever called them
Ranges program;  // the benchmark binary and the libraries it calls for its own work

bool NameHas(const char* path, const char* const* parts) {
  const char* base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  for (const char* const* p = parts; *p; ++p) {
    if (std::strncmp(base, *p, std::strlen(*p)) == 0) return true;
  }
  return false;
}

int CollectRanges(dl_phdr_info* info, std::size_t, void*) {
  static const char* const kRuntime[] = {"libc.so",    "libstdc++",  "libm.so",  "libgcc_s", "ld-linux",
                                         "linux-vdso", "libpthread", "libdl.so", nullptr};
  static const char* const kProgram[] = {"libBullet", "libLinearMath", "libtinygltf",
                                         "libstb",    "libbenchmark",  nullptr};
  const char* name = info->dlpi_name ? info->dlpi_name : "";
  Ranges* into = nullptr;
  if (name[0] == '\0' || NameHas(name, kProgram)) {
    into = &program;
  } else if (NameHas(name, kRuntime)) {
    into = &runtime;
  }
  if (!into) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    into->Add(begin, begin + segment.p_memsz);
  }
  return 0;
}

// True when the nearest caller of the allocation outside the runtimes is not the program.
// `caller` is the allocation function's return address: the walk starts there.
bool BySystem(void* caller) {
  void* frames[48];
  const int count = backtrace(frames, 48);
  int i = 0;
  while (i < count && frames[i] != caller) ++i;
  if (i == count) i = 0;  // the caller was not found: walk it all
  for (; i < count; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    if (runtime.Contain(address)) continue;
    return !program.Contain(address);
  }
  return false;
}

void Count(void* caller) {
  all.fetch_add(1, std::memory_order_relaxed);
  if (!attributing.load(std::memory_order_relaxed) || walking) return;
  walking = true;
  if (BySystem(caller)) bySystem.fetch_add(1, std::memory_order_relaxed);
  walking = false;
}

}  // namespace

extern "C" {

__attribute__((noinline)) void* malloc(std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_malloc(size);
}

__attribute__((noinline)) void* calloc(std::size_t count, std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_calloc(count, size);
}

__attribute__((noinline)) void* realloc(void* pointer, std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_realloc(pointer, size);
}

__attribute__((noinline)) void* memalign(std::size_t alignment, std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}

__attribute__((noinline)) void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}

__attribute__((noinline)) int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  Count(__builtin_return_address(0));
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void free(void* pointer) { __libc_free(pointer); }

}  // extern "C"

namespace bench {

AllocationCount Allocations() {
  return {all.load(std::memory_order_relaxed), bySystem.load(std::memory_order_relaxed)};
}

void Attribute(bool on) {
  if (on) {
    runtime.count = program.count = 0;
    dl_iterate_phdr(CollectRanges, nullptr);
    void* prime[4];
    backtrace(prime, 4);  // its first call loads the unwinder, which allocates
  }
  attributing.store(on, std::memory_order_relaxed);
}

long Median(std::vector<long> counts) {
  if (counts.empty()) return 0;
  std::nth_element(counts.begin(), counts.begin() + counts.size() / 2, counts.end());
  return counts[counts.size() / 2];
}

}  // namespace bench
