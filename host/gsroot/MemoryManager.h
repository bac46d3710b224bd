#pragma once
// The host's memory manager: relocatable handles, plain pointers and the array allocator.
#include <cstddef>

#include "host/gsroot/GSTypes.h"

// Allocation flags.
constexpr GSFlags ALLCLEAR = 2;  // the new bytes are zeroed

// Handle-state operations of BMModifyHandleState.
constexpr int32_t BMLockHandle = 1;     // lock; answers the state before
constexpr int32_t BMUnlockHandle = 3;   // unlock; answers the state before
constexpr int32_t BMRestoreHandle = 6;  // set a saved state again; answers the state before
constexpr int32_t BMStateUnlocked = 0;
constexpr int32_t BMStateLocked = 1;

// A new handle of size bytes (zeroed with ALLCLEAR); null when memory cannot be had.
GSHandle BMAllocateHandle(GSSize size, GSFlags flags, int16_t actionCode);
// Resizes the block (zeroing added bytes with ALLCLEAR). Answers the handle, or null when memory cannot
// be had; the handle and its block are then unchanged.
inline GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, GSFlags flags, int16_t actionCode);
// Frees the handle and sets the caller's variable to null; a null handle is ignored.
void BMKillHandle(GSHandle* handle);
// The size last asked for (0 for a null handle).
GSSize BMGetHandleSize(GSConstHandle handle);
// Lock state: operation BMLockHandle, BMUnlockHandle or BMRestoreHandle (with the saved state).
int32_t BMModifyHandleState(GSHandle handle, int32_t operation, int32_t savedState = 0);
bool BMIsHandleLocked(GSConstHandle handle);

GSPtr BMAllocatePtr(GSSize size, GSFlags flags, int16_t actionCode);
void BMKillPtr(GSPtr* ptr);
// The size asked for when the block was allocated (0 for a null pointer).
GSSize BMGetPtrSize(const char* ptr);

namespace GS {
// The array allocator behind new[]: null when memory cannot be had (callers raise OutOfMemoryException).
void* NewArrayOperator(std::size_t size);
void DeleteArrayOperator(void* block);
}  // namespace GS

// Test hooks: observe and break the memory manager.
namespace GSRootTesting {
// Number of live blocks of every kind (handles, pointers, arrays).
int64_t LiveBlockCount();
// After `skip` further successful allocations, the next `count` allocations (of any kind, growing
// reallocations included) fail. count < 0 fails every allocation from then on.
void FailAllocations(int32_t skip = 0, int32_t count = 1);
void StopFailingAllocations();

// Fails allocations while in scope (skip first, then count).
class AllocationFailure {
public:
  explicit AllocationFailure(int32_t skip = 0, int32_t count = 1) { FailAllocations(skip, count); }
  ~AllocationFailure() { StopFailingAllocations(); }
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;
};
}  // namespace GSRootTesting

// What the inline part of BMReallocHandle needs to see of the memory manager. Lists grow by one
// element per insertion; a call into the library for each would cost as much again as the insertion.
namespace GSRootDetail {

// The record behind a handle: the handle is the address of `block`, so it stays the first member.
struct HandleRecord {
  char* block;
  std::size_t size;      // what the caller asked for, and what BMGetHandleSize reports
  std::size_t capacity;  // spare room kept inside the host so one-element growth is amortised
  std::size_t zeroedTo;  // the bytes from size up to here are known to be zero
  int32_t state;
};

// Allocations the test hooks still fail (see GSRootTesting::FailAllocations).
extern int32_t failCount;

// Every case the inline part does not take.
GSHandle ReallocHandle(GSHandle handle, GSSize newSize, GSFlags flags, int16_t actionCode);

}  // namespace GSRootDetail

inline GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, GSFlags flags, int16_t actionCode) {
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's view of the spare bytes is kept by the library
  // Growing over spare bytes already zeroed, with no failure injected, only sets the new size.
  auto* rec = reinterpret_cast<GSRootDetail::HandleRecord*>(handle);
  auto wanted = static_cast<std::size_t>(newSize);
  if (handle != nullptr && newSize >= 0 && wanted >= rec->size && wanted <= rec->zeroedTo &&
      GSRootDetail::failCount == 0) {
    rec->size = wanted;
    return handle;
  }
#endif
  return GSRootDetail::ReallocHandle(handle, newSize, flags, actionCode);
}
