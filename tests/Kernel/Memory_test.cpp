#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>

#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_Memory.h"

namespace {

// Far beyond any allocator's reach (the sanitizer's limit is 2^40); the low 32 bits are
// what the exception's line field shows.
volatile std::size_t hugeSize = (std::size_t{1} << 44) + 12345;

// Keeps the compiler from dropping an allocation whose result is unused.
void* volatile sink;

class MemoryTest : public testing::Test {
 protected:
  void SetUp() override { GlobalLastException = {}; }

  // Runs the allocation and returns the fatal exception it raised.
  static std::optional<CZR_FatalExeption> Failure(const std::function<void()>& allocate) {
    try {
      allocate();
    } catch (const CZR_FatalExeption& e) {
      return e;
    }
    return std::nullopt;
  }
};

TEST_F(MemoryTest, OnOutOfMemoryRaisesTheFatalExceptionWithTheSizeAsLine) {
  std::optional<CZR_FatalExeption> e = Failure([] { OnOutOfMemory(4096); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), "Error memory allocation\n");
  EXPECT_EQ(e->UserMessage(), std::nullopt);
  EXPECT_EQ(e->File(), "ZR_Main");
  EXPECT_EQ(e->Line(), 4096);
  EXPECT_TRUE(e->IsApplicationError());
  EXPECT_FALSE(e->IsDriverError() || e->IsDirectXTooOld());
  EXPECT_EQ(GlobalLastException.ReportText(),
            "Line 4096 in module ZR_Main throw exception:\nError memory allocation\n");
}

TEST_F(MemoryTest, EveryFailingAllocationReachesOnOutOfMemory) {
  struct Case {
    const char* name;
    std::function<void()> allocate;
  } cases[] = {
      {"new", [] { sink = ::operator new(hugeSize); }},
      {"new[]", [] { sink = new char[hugeSize]; }},
      {"CheckedMalloc", [] { sink = CheckedMalloc(hugeSize); }},
      {"CheckedRealloc",
       [] {
         void* block = CheckedMalloc(16);
         try {
           sink = CheckedRealloc(block, hugeSize);
         } catch (...) {
           std::free(block);  // a failed resize leaves the block the caller's
           throw;
         }
       }},
  };
  for (const Case& c : cases) {
    std::optional<CZR_FatalExeption> e = Failure(c.allocate);
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->Line(), 12345) << c.name;
    EXPECT_EQ(e->Message(), "Error memory allocation\n") << c.name;
  }
}

TEST_F(MemoryTest, NothrowNewReportsFailureByNull) {
  EXPECT_EQ(new (std::nothrow) char[hugeSize], nullptr);
}

TEST_F(MemoryTest, CheckedCallsGiveUsableBlocks) {
  void* empty = CheckedMalloc(0);
  EXPECT_NE(empty, nullptr);
  std::free(empty);
  auto* bytes = static_cast<unsigned char*>(CheckedMalloc(4));
  bytes[3] = 0xAB;
  bytes = static_cast<unsigned char*>(CheckedRealloc(bytes, 4096));
  EXPECT_EQ(bytes[3], 0xAB);
  bytes[4095] = 1;
  std::free(bytes);
}

}  // namespace
