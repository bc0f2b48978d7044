// Storage for large arrays (file bytes, points, values). First touching fresh memory is costly
// on the machines we run on; memory advised for transparent huge pages is much cheaper to fault
// in. Blocks of 2 MiB and more are mapped directly and advised; smaller ones use operator new.
// Elements are default-initialised (not zeroed) on resize, so a resize before filling does not
// touch the memory twice.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace tarvex {

// Throws std::bad_alloc, also for a large block beyond what the system can still give.
void* BigAllocate(std::size_t bytes);
// Memory the system can still give (available memory and free swap), in bytes; SIZE_MAX when
// unknown.
std::size_t AvailableMemoryBytes();
void BigFree(void* p, std::size_t bytes) noexcept;
// Asks for huge pages under the whole 2 MiB blocks inside [p, p + bytes) of memory not yet
// touched (e.g. a big std::vector just reserved); a hint only.
void AdviseHugePages(void* p, std::size_t bytes) noexcept;

template <class T>
struct BigAllocator {
  using value_type = T;
  BigAllocator() noexcept = default;
  template <class U>
  BigAllocator(const BigAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(BigAllocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { BigFree(p, n * sizeof(T)); }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const BigAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using BigVector = std::vector<T, BigAllocator<T>>;

}  // namespace tarvex
