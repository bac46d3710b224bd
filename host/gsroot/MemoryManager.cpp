#include "host/gsroot/MemoryManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SELVO_POISON(addr, size) ASAN_POISON_MEMORY_REGION(addr, size)
#define SELVO_UNPOISON(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define SELVO_POISON(addr, size) ((void)(addr), (void)(size))
#define SELVO_UNPOISON(addr, size) ((void)(addr), (void)(size))
#endif

int32_t GSRootDetail::failCount = 0;

namespace {

using GSRootDetail::failCount;
using GSRootDetail::HandleRecord;
static_assert(offsetof(HandleRecord, block) == 0);

int64_t liveBlocks = 0;
int32_t failSkip = 0;

// Answers false when the test hooks say this allocation fails.
bool AllocationAllowed() {
  if (failCount == 0)
    return true;
  if (failSkip > 0) {
    --failSkip;
    return true;
  }
  if (failCount > 0)
    --failCount;
  return false;
}

HandleRecord* RecordOf(GSConstHandle handle) {
  return reinterpret_cast<HandleRecord*>(const_cast<GSHandle>(handle));
}

// Bytes between the asked size and the capacity are not the caller's: make the sanitizer say so.
void PoisonSpare(HandleRecord* rec) {
  if (rec->block != nullptr && rec->capacity > rec->size)
    SELVO_POISON(rec->block + rec->size, rec->capacity - rec->size);
}

void UnpoisonAll(HandleRecord* rec) {
  if (rec->block != nullptr && rec->capacity > 0)
    SELVO_UNPOISON(rec->block, rec->capacity);
}

// Bytes cleared ahead of the asked size when a handle grows with ALLCLEAR. Lists grow one small
// element at a time; clearing a run of spare bytes once, while it is in the cache, costs far less than
// clearing each element's few bytes in its own call.
constexpr std::size_t kClearAhead = 1024;

// Moves the block to a new capacity: more than asked when growing, so that one-element growth is
// amortised, exactly what is asked when it has shrunk to a quarter.
bool Recapacity(HandleRecord* rec, std::size_t wanted) {
  std::size_t capacity = wanted > rec->capacity ? std::max(wanted, rec->capacity + rec->capacity / 2 + 16) : wanted;
  char* block = static_cast<char*>(std::realloc(rec->block, capacity > 0 ? capacity : 1));
  if (block == nullptr)
    return false;
  rec->block = block;
  rec->capacity = capacity;
  rec->zeroedTo = std::min(rec->zeroedTo, capacity);
  return true;
}

}  // namespace

GSHandle BMAllocateHandle(GSSize size, GSFlags flags, int16_t) {
  if (size < 0 || !AllocationAllowed())
    return nullptr;
  auto* rec = static_cast<HandleRecord*>(std::malloc(sizeof(HandleRecord)));
  if (rec == nullptr)
    return nullptr;
  std::size_t capacity = static_cast<std::size_t>(size);
  rec->block = static_cast<char*>(std::malloc(capacity > 0 ? capacity : 1));
  if (rec->block == nullptr) {
    std::free(rec);
    return nullptr;
  }
  rec->size = capacity;
  rec->capacity = capacity;
  rec->zeroedTo = capacity;
  rec->state = BMStateUnlocked;
  if ((flags & ALLCLEAR) != 0 && capacity > 0)
    std::memset(rec->block, 0, capacity);
  ++liveBlocks;
  return &rec->block;
}

GSHandle GSRootDetail::ReallocHandle(GSHandle handle, GSSize newSize, GSFlags flags, int16_t) {
  if (handle == nullptr || newSize < 0)
    return nullptr;
  HandleRecord* rec = RecordOf(handle);
  std::size_t wanted = static_cast<std::size_t>(newSize);
  if (wanted > rec->size && !AllocationAllowed())
    return nullptr;
  UnpoisonAll(rec);
  bool shrunkToAQuarter = wanted < rec->size && wanted < rec->capacity / 4;
  if ((wanted > rec->capacity || shrunkToAQuarter) && !Recapacity(rec, wanted)) {
    PoisonSpare(rec);
    return nullptr;
  }
  if (wanted > rec->zeroedTo) {
    std::size_t end = wanted;
    if ((flags & ALLCLEAR) != 0) {
      end = std::min(rec->capacity, wanted + kClearAhead);
      std::memset(rec->block + rec->zeroedTo, 0, end - rec->zeroedTo);
    }
    rec->zeroedTo = end;
  } else if (wanted < rec->size) {
    rec->zeroedTo = wanted;  // the dropped bytes still hold the caller's data
  }
  rec->size = wanted;
  PoisonSpare(rec);
  return handle;
}

void BMKillHandle(GSHandle* handle) {
  if (handle == nullptr || *handle == nullptr)
    return;
  HandleRecord* rec = RecordOf(*handle);
  UnpoisonAll(rec);
  std::free(rec->block);
  std::free(rec);
  --liveBlocks;
  *handle = nullptr;
}

GSSize BMGetHandleSize(GSConstHandle handle) {
  return handle == nullptr ? 0 : static_cast<GSSize>(RecordOf(handle)->size);
}

int32_t BMModifyHandleState(GSHandle handle, int32_t operation, int32_t savedState) {
  if (handle == nullptr)
    return BMStateUnlocked;
  HandleRecord* rec = RecordOf(handle);
  int32_t before = rec->state;
  switch (operation) {
    case BMLockHandle: rec->state = BMStateLocked; break;
    case BMUnlockHandle: rec->state = BMStateUnlocked; break;
    case BMRestoreHandle: rec->state = savedState; break;
    default: break;  // other operations only read the state
  }
  return before;
}

bool BMIsHandleLocked(GSConstHandle handle) {
  return handle != nullptr && RecordOf(handle)->state == BMStateLocked;
}

// A pointer block keeps its size in a header before the bytes the caller sees (BMGetPtrSize reads it).
namespace {
constexpr std::size_t kPtrHeader = alignof(std::max_align_t) > sizeof(GSSize) ? alignof(std::max_align_t) : sizeof(GSSize);
}  // namespace

GSPtr BMAllocatePtr(GSSize size, GSFlags flags, int16_t) {
  if (size < 0 || !AllocationAllowed())
    return nullptr;
  auto* block = static_cast<char*>(std::malloc(kPtrHeader + (size > 0 ? static_cast<std::size_t>(size) : 1)));
  if (block == nullptr)
    return nullptr;
  std::memcpy(block, &size, sizeof size);
  auto* ptr = static_cast<GSPtr>(block + kPtrHeader);
  if ((flags & ALLCLEAR) != 0 && size > 0)
    std::memset(ptr, 0, static_cast<std::size_t>(size));
  ++liveBlocks;
  return ptr;
}

GSSize BMGetPtrSize(const char* ptr) {
  if (ptr == nullptr)
    return 0;
  GSSize size = 0;
  std::memcpy(&size, static_cast<const char*>(ptr) - kPtrHeader, sizeof size);
  return size;
}

void BMKillPtr(GSPtr* ptr) {
  if (ptr == nullptr || *ptr == nullptr)
    return;
  std::free(static_cast<char*>(*ptr) - kPtrHeader);
  --liveBlocks;
  *ptr = nullptr;
}

namespace GS {

void* NewArrayOperator(std::size_t size) {
  if (!AllocationAllowed())
    return nullptr;
  void* block = std::malloc(size > 0 ? size : 1);
  if (block != nullptr)
    ++liveBlocks;
  return block;
}

void DeleteArrayOperator(void* block) {
  if (block == nullptr)
    return;
  std::free(block);
  --liveBlocks;
}

}  // namespace GS

namespace GSRootTesting {

int64_t LiveBlockCount() { return liveBlocks; }

void FailAllocations(int32_t skip, int32_t count) {
  failSkip = skip;
  failCount = count;
}

void StopFailingAllocations() {
  failSkip = 0;
  failCount = 0;
}

}  // namespace GSRootTesting
