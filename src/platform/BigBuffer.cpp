// Large blocks straight from the kernel, advised for huge pages.
#include "platform/BigBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>

namespace tarvex {
namespace {
constexpr std::size_t kBigBlock = std::size_t{2} << 20;
// Blocks from this size on are checked against the memory the system still has.
constexpr std::size_t kCheckedBlock = std::size_t{64} << 20;
}  // namespace

std::size_t AvailableMemoryBytes() {
  std::FILE* f = std::fopen("/proc/meminfo", "re");
  if (f == nullptr) return static_cast<std::size_t>(-1);
  unsigned long long available = 0, swapFree = 0, kib = 0;
  bool known = false;
  char line[128];
  while (std::fgets(line, sizeof line, f)) {
    if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
      available = kib;
      known = true;
    } else if (std::sscanf(line, "SwapFree: %llu kB", &kib) == 1) {
      swapFree = kib;
    }
  }
  std::fclose(f);
  if (!known) return static_cast<std::size_t>(-1);
  return static_cast<std::size_t>((available + swapFree) * 1024);
}

void* BigAllocate(std::size_t bytes) {
  if (bytes < kBigBlock) return ::operator new(bytes == 0 ? 1 : bytes);
  // The kernel grants more than it has and kills the process when the memory is touched; a
  // block that cannot be had is refused here instead, so the load fails with its message.
  if (bytes >= kCheckedBlock && bytes > AvailableMemoryBytes()) throw std::bad_alloc();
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
