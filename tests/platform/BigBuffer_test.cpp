// Large-block allocation: blocks the system cannot give are refused before anything is mapped.
#include "platform/BigBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace tarvex {
namespace {

TEST(BigBufferTest, BlocksBeyondTheAvailableMemoryAreRefused) {
  const std::size_t available = AvailableMemoryBytes();
  ASSERT_GT(available, std::size_t{0});
  if (available == static_cast<std::size_t>(-1)) GTEST_SKIP() << "no /proc/meminfo";
  // Nothing is touched, so even a granted block would cost no memory.
  EXPECT_THROW(BigAllocate(available + (std::size_t{1} << 30)), std::bad_alloc);
  EXPECT_THROW(BigAllocate(static_cast<std::size_t>(-1) / 2), std::bad_alloc);
  BigVector<double> v;
  EXPECT_THROW(v.resize((available + (std::size_t{1} << 30)) / sizeof(double)), std::bad_alloc);
  EXPECT_TRUE(v.empty());
}

TEST(BigBufferTest, OrdinaryBlocksOfEverySize) {
  for (std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{2} << 20, std::size_t{64} << 20}) {
    void* p = BigAllocate(bytes);
    ASSERT_NE(p, nullptr) << bytes;
    if (bytes > 0) {
      std::memset(p, 0x5A, 4096 < bytes ? 4096 : bytes);
      EXPECT_EQ(static_cast<unsigned char*>(p)[bytes < 4096 ? bytes - 1 : 4095], 0x5A);
    }
    BigFree(p, bytes);
  }
}

}  // namespace
}  // namespace tarvex
