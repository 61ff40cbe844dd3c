// The program's allocation functions, replaced by counting ones: every form
// of operator new and the C library's malloc family. Each replacement counts
// once and takes its memory straight from the C library's own allocator, so
// an operator new that would go through malloc is not counted twice.
//
// Each allocation is also told by who asked for it: code the program loaded
// at run time (the OpenGL driver, which a software rasteriser such as Mesa's
// llvmpipe runs on the CPU, allocating vertex and binning buffers in every
// draw call) is counted apart from the program's own and the libraries it
// started with. The caller is the code that called the allocation function,
// so a driver's allocation made through a C library helper counts as the
// program's: the split can only make the program's share larger. The X
// window system's client libraries are counted apart too, though the
// program starts with them: the driver asks them for replies from the
// display server (at every buffer swap), and they allocate for those. Kept
// apart from the benchmarks so that no new-expression is compiled beside
// them.
#include "bench/allocation_counter.hpp"

#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

#if !defined(__GLIBC__)
#error "The allocation counter forwards to the GNU C library's allocator"
#endif

// The GNU C library's allocator under its own names, which stay reachable
// when the program replaces the public ones.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<long long> g_allocations{0};
std::atomic<long long> g_driver_allocations{0};
std::atomic<long long> g_window_system_allocations{0};
std::atomic<long long> g_bytes{0};
std::atomic<long long> g_frees{0};

// The code of the program and of the libraries it started with, recorded
// before main; anything outside was loaded later by dlopen.
struct CodeRange {
  std::uintptr_t from = 0, to = 0;
  bool window_system = false;  // an X client library
};
constexpr int kMaxRanges = 256;
CodeRange g_startup_code[kMaxRanges];
std::atomic<int> g_startup_ranges{0};

// The X client libraries by their file names (libX11, libX11-xcb, libxcb and
// its extensions), read without the C++ library: this runs before main.
bool names_window_system(const char* path) {
  if (path == nullptr) return false;
  const char* file = path;
  for (const char* c = path; *c != '\0'; ++c)
    if (*c == '/') file = c + 1;
  auto starts = [file](const char* prefix) {
    const char* f = file;
    for (; *prefix != '\0'; ++prefix, ++f)
      if (*f != *prefix) return false;
    return true;
  };
  return starts("libX11.") || starts("libX11-xcb.") || starts("libxcb");
}

int record_code(dl_phdr_info* info, std::size_t, void*) {
  int n = g_startup_ranges.load(std::memory_order_relaxed);
  const bool window_system = names_window_system(info->dlpi_name);
  for (int i = 0; i < info->dlpi_phnum && n < kMaxRanges; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || (ph.p_flags & PF_X) == 0) continue;
    const std::uintptr_t from = info->dlpi_addr + ph.p_vaddr;
    g_startup_code[n++] = {from, from + ph.p_memsz, window_system};
  }
  g_startup_ranges.store(n, std::memory_order_release);
  return 0;
}

// Runs before main, when only the libraries the program was linked with are
// loaded: no driver yet.
[[gnu::constructor]] void record_startup_code() { dl_iterate_phdr(record_code, nullptr); }

enum class Caller { program, window_system, loaded_at_run_time };

Caller caller_kind(const void* by) {
  const int n = g_startup_ranges.load(std::memory_order_acquire);
  if (n == 0) return Caller::program;  // not recorded yet: the program's own
  const auto at = reinterpret_cast<std::uintptr_t>(by);
  for (int i = 0; i < n; ++i)
    if (at >= g_startup_code[i].from && at < g_startup_code[i].to)
      return g_startup_code[i].window_system ? Caller::window_system : Caller::program;
  return Caller::loaded_at_run_time;
}

void count(const void* by, std::size_t bytes) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  g_bytes.fetch_add(static_cast<long long>(bytes), std::memory_order_relaxed);
  switch (caller_kind(by)) {
    case Caller::program:
      break;
    case Caller::window_system:
      g_window_system_allocations.fetch_add(1, std::memory_order_relaxed);
      break;
    case Caller::loaded_at_run_time:
      g_driver_allocations.fetch_add(1, std::memory_order_relaxed);
      break;
  }
}

// The code that called the allocation function: must be read in that
// function itself, so it is always inlined into it.
[[gnu::always_inline]] inline const void* caller() { return __builtin_return_address(0); }

void release(void* p) {
  if (p != nullptr) g_frees.fetch_add(1, std::memory_order_relaxed);
  __libc_free(p);
}

bool is_power_of_two(std::size_t v) { return v != 0 && (v & (v - 1)) == 0; }

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

void* aligned(const void* by, std::size_t alignment, std::size_t size) {
  count(by, size);
  return __libc_memalign(alignment, size);
}

void* new_or_throw(const void* by, std::size_t size) {
  count(by, size);
  if (void* p = __libc_malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* aligned_new_or_throw(const void* by, std::size_t size, std::align_val_t alignment) {
  count(by, size);
  if (void* p = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}

}  // namespace

// --- The C library's allocation functions -------------------------------------

extern "C" {

void* malloc(std::size_t size) {
  count(caller(), size);
  return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
  count(caller(), n * size);
  return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
  count(caller(), size);
  return __libc_realloc(p, size);
}

void* reallocarray(void* p, std::size_t n, std::size_t size) {
  if (size != 0 && n > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  count(caller(), n * size);
  return __libc_realloc(p, n * size);
}

void free(void* p) { release(p); }

void* memalign(std::size_t alignment, std::size_t size) {
  return aligned(caller(), alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return aligned(caller(), alignment, size);
}

void* valloc(std::size_t size) { return aligned(caller(), page_size(), size); }

void* pvalloc(std::size_t size) {
  const std::size_t page = page_size();
  return aligned(caller(), page, (size + page - 1) / page * page);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (!is_power_of_two(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  void* p = aligned(caller(), alignment, size);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"

// --- Every form of operator new and delete ------------------------------------

void* operator new(std::size_t size) { return new_or_throw(caller(), size); }
void* operator new[](std::size_t size) { return new_or_throw(caller(), size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  count(caller(), size);
  return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  count(caller(), size);
  return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return aligned_new_or_throw(caller(), size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return aligned_new_or_throw(caller(), size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return aligned(caller(), static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return aligned(caller(), static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
}

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

namespace vx::bench {

long long allocations_so_far() { return g_allocations.load(std::memory_order_relaxed); }

long long driver_allocations_so_far() {
  return g_driver_allocations.load(std::memory_order_relaxed);
}

long long window_system_allocations_so_far() {
  return g_window_system_allocations.load(std::memory_order_relaxed);
}

long long allocated_bytes_so_far() { return g_bytes.load(std::memory_order_relaxed); }

long long frees_so_far() { return g_frees.load(std::memory_order_relaxed); }

}  // namespace vx::bench
