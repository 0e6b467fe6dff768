#pragma once
// Counting allocations: this replaces the global operator new and delete, so include it in
// one file of a test binary of its own. While `counting` is set, every allocation in the
// binary adds one to `allocations`.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace pursuit::testing {
inline std::atomic<long> allocations{0};
inline std::atomic<bool> counting{false};

inline void* Allocate(std::size_t size, std::size_t align = 0) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                              : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace pursuit::testing

// These operators pair malloc with free by design; GCC, inlining a `new` into a `delete`, takes
// the pair for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return pursuit::testing::Allocate(size); }
void* operator new[](std::size_t size) { return pursuit::testing::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  return pursuit::testing::Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return pursuit::testing::Allocate(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return pursuit::testing::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
