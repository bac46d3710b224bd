#include <gtest/gtest.h>

#include <cstring>

#include "host/gsroot/MemoryManager.h"

using namespace GSRootTesting;

TEST(MemoryManager, ReallocationZeroesNewBytesAfterShrinkAndKeepsReportedSize) {
  int64_t before = LiveBlockCount();
  GSHandle h = BMAllocateHandle(8, ALLCLEAR, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(BMGetHandleSize(h), 8);
  std::memset(*h, 0xAB, 8);
  ASSERT_EQ(BMReallocHandle(h, 4, ALLCLEAR, 0), h);
  ASSERT_EQ(BMReallocHandle(h, 100, ALLCLEAR, 0), h);
  EXPECT_EQ(BMGetHandleSize(h), 100);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<unsigned char>((*h)[i]), 0xAB);
  for (int i = 4; i < 100; ++i) ASSERT_EQ((*h)[i], 0) << i;  // bytes dropped by the shrink come back zeroed
  EXPECT_EQ(LiveBlockCount(), before + 1);
  BMKillHandle(&h);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(LiveBlockCount(), before);
}

TEST(MemoryManager, LockStateIsKeptAndRestored) {
  GSHandle h = BMAllocateHandle(0, ALLCLEAR, 0);
  EXPECT_EQ(BMModifyHandleState(h, BMLockHandle), BMStateUnlocked);
  EXPECT_TRUE(BMIsHandleLocked(h));
  int32_t saved = BMModifyHandleState(h, BMLockHandle);  // nested lock
  EXPECT_EQ(saved, BMStateLocked);
  BMModifyHandleState(h, BMRestoreHandle, saved);
  EXPECT_TRUE(BMIsHandleLocked(h));
  BMModifyHandleState(h, BMUnlockHandle);
  EXPECT_FALSE(BMIsHandleLocked(h));
  BMKillHandle(&h);
}

TEST(MemoryManager, InjectedFailuresHitEveryAllocatorAndLeaveHandlesIntact) {
  GSHandle h = BMAllocateHandle(4, ALLCLEAR, 0);
  {
    AllocationFailure failure(1, 2);  // one success, then two failures
    GSPtr p = BMAllocatePtr(16, ALLCLEAR, 0);
    EXPECT_NE(p, nullptr);
    BMKillPtr(&p);
    EXPECT_EQ(BMReallocHandle(h, 1 << 20, ALLCLEAR, 0), nullptr);
    EXPECT_EQ(GS::NewArrayOperator(10), nullptr);
    void* ok = GS::NewArrayOperator(10);
    EXPECT_NE(ok, nullptr);
    GS::DeleteArrayOperator(ok);
  }
  EXPECT_EQ(BMGetHandleSize(h), 4);  // a failed reallocation leaves the handle as it was
  BMKillHandle(&h);
}

TEST(MemoryManager, GrowthInsideTheSpareRoomIsZeroedAndStillFailsWhenAsked) {
  GSHandle h = BMAllocateHandle(0, ALLCLEAR, 0);
  // Grow a byte at a time, dirtying each new byte, with shrinks in between: every byte a growth adds
  // must read zero, whether it came from new room, spare room or room a shrink gave back.
  const int32_t steps[] = {1, 2, 3, 40, 37, 38, 100, 60, 2000, 1990, 1999, 3, 3000};
  int32_t size = 0;
  for (int32_t next : steps) {
    ASSERT_EQ(BMReallocHandle(h, next, ALLCLEAR, 0), h);
    for (int32_t i = size; i < next; ++i)
      ASSERT_EQ((*h)[i], 0) << "byte " << i << " after growing to " << next;
    std::memset(*h, 0x5A, static_cast<std::size_t>(next));
    size = next;
  }
  {
    AllocationFailure failure;  // even a growth the spare room could take fails
    EXPECT_EQ(BMReallocHandle(h, size + 1, ALLCLEAR, 0), nullptr);
  }
  EXPECT_EQ(BMGetHandleSize(h), size);
  BMKillHandle(&h);
}
