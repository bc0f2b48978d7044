// Large blocks straight from the kernel, advised for huge pages.
#include "platform/BigBuffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace tarvex {
namespace {
constexpr std::size_t kBigBlock = std::size_t{2} << 20;
}

void* BigAllocate(std::size_t bytes) {
  if (bytes < kBigBlock) return ::operator new(bytes == 0 ? 1 : bytes);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  madvise(p, bytes, MADV_HUGEPAGE);
  return p;
}

void AdviseHugePages(void* p, std::size_t bytes) noexcept {
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t first = (begin + kBigBlock - 1) & ~(kBigBlock - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kBigBlock - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void BigFree(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes < kBigBlock) {
    ::operator delete(p);
  } else {
    munmap(p, bytes);
  }
}

}  // namespace tarvex
