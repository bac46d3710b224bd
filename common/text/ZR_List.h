#pragma once
// The add-ons' one collection type: a growable array of one element type, kept contiguously in one
// host memory handle of exactly count elements. Plain records (trivially copyable types) are copied
// byte for byte; types with their own assignment and destructor are copied deep and destroyed element
// by element. Shifts inside the block are raw byte moves, which every element type here tolerates.
//
// Storage is in one of three states: a block with elements, an empty block (after construction and
// Clear), or no block at all. Only a failed allocation, or copying a list that has none, leaves a list
// without storage: it then has count 0, insertions into it do nothing, and SetSize or an assignment
// gives it a block again. A list made with ZR_ListDeferBlock is an empty list whose empty block is taken
// only when it first grows: it behaves as an empty block in every way but GetHandle, which answers null
// until then (for lists that mostly stay empty, such as a straight contour's arcs).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "common/text/ZR_String.h"
#include "host/gsroot/MemoryManager.h"

namespace ZR_ListDetail {

// Locks a handle while its block is shifted or handed to other code, then sets its state back.
class HandleLock {
public:
  explicit HandleLock(GSHandle handle) : handle_(handle), saved_(BMModifyHandleState(handle, BMLockHandle)) {}
  ~HandleLock() { BMModifyHandleState(handle_, BMRestoreHandle, saved_); }
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

private:
  GSHandle handle_;
  int32_t saved_;
};

// Bytes of n elements; false when they do not fit the host's 32-bit block sizes.
inline bool BlockSize(int32_t n, std::size_t elementSize, GSSize& bytes) {
  int64_t total = static_cast<int64_t>(n) * static_cast<int64_t>(elementSize);
  if (n < 0 || total > INT32_MAX)
    return false;
  bytes = static_cast<GSSize>(total);
  return true;
}

}  // namespace ZR_ListDetail

// Asks for a list whose empty block is taken when it first grows.
struct ZR_ListDeferBlock {};

template <typename T>
class ZR_List {
public:
  ZR_List() : storage_(BMAllocateHandle(0, ALLCLEAR, 0)) {}
  // An empty list that takes its empty block only when it first grows (see above): nothing to fail.
  explicit ZR_List(ZR_ListDeferBlock) : deferred_(true) {}
  // n elements, element i made in its slot from what make(i) returns (no copy is made), in one block of
  // their size that is not cleared first: every byte is written by the elements. Without storage when the
  // block cannot be had (or n is negative), as after a failed SetSize; what make raises passes on.
  template <typename Make>
  ZR_List(int32_t n, Make make);
  ZR_List(const ZR_List& source) { CopyFrom(source); }
  ZR_List& operator=(const ZR_List& source);
  virtual ~ZR_List() { DropStorage(); }

  int32_t GetCount() const { return count_; }
  // Elements are read and written in place; the index is not checked.
  T& operator[](int32_t index) { return Data()[index]; }
  const T& operator[](int32_t index) const { return Data()[index]; }
  // The host handle of the block, null when the list has no storage or has not yet taken its deferred
  // empty block (for sorting it in place: such a list has nothing to sort).
  GSHandle GetHandle() const { return storage_; }

  // Inserts a copy before the element at position; -1 (or any position outside 0..count) appends.
  // False when the list could not take it (no storage, or the block could not grow: all is lost then).
  bool Insert(T value, int32_t position);
  // Removes the element at position; nothing happens outside 0..count-1.
  void Delete(const int32_t& position);
  // Sets the number of elements (a negative n counts as 0); new elements are their type's empty value.
  // False when the block could not be had: the list is then without storage.
  bool SetSize(int32_t n);
  // Appends n elements (a negative n counts as 0), the i-th of them (from 0) made in its slot from what
  // make(i) returns; a list without storage gets a block again, as with SetSize. False when the block
  // could not be had (the list is then without storage); when make raises, the elements made before
  // it stay.
  template <typename Make>
  bool AppendMade(int32_t n, Make make);
  // Removes every element and keeps the (now empty) block.
  void Clear();
  // The first element for which predicate(const T* element, key) answers true: its index and true;
  // otherwise index -1 and false.
  template <typename Predicate>
  bool Find(Predicate predicate, int32_t& index, const void* key) const;
  // Reverses the order. Raises GS::OutOfMemoryException when its one-element buffer cannot be had.
  void Reverse();
  // Moves the element at from to index to, shifting those between; false unless both are valid and
  // differ. Raises GS::OutOfMemoryException when its one-element buffer cannot be had.
  bool Move(int32_t from, int32_t to);

protected:
  // n empty elements in a block of their size, allocated once (for a type that always holds some);
  // without storage when the block cannot be had, as after a failed SetSize.
  explicit ZR_List(int32_t n);

private:
  static constexpr bool kPlain = std::is_trivially_copyable_v<T>;

  T* Data() const { return reinterpret_cast<T*>(*storage_); }
  static void* Bytes(T* element) { return static_cast<void*>(element); }

  // Sets the block to n elements; on failure the list is left without storage and answers false.
  bool Resize(int32_t n);
  // Gives the zeroed slots count..n-1 their empty value, counting each one as it stands.
  void ConstructEmpty(int32_t n);
  // Makes the slots count..n-1 from make(0), make(1), ..., counting each one as it stands; when make
  // raises, the block is cut back to the elements made.
  template <typename Make>
  void ConstructMade(int32_t n, Make& make);
  void Destroy(int32_t from, int32_t to);
  // Destroys every element and frees the block: the list is then without storage.
  void DropStorage();
  // Deep copy into a list that has no storage.
  void CopyFrom(const ZR_List& source);
  // Takes the deferred empty block; false when the list has no storage (or the block cannot be had).
  bool TakeDeferredBlock();

  int32_t count_ = 0;
  bool deferred_ = false;  // no block yet, but one is due: reads as an empty block
  GSHandle storage_ = nullptr;
};

// What ZR_QuickSort sorts: size-byte elements from data, through a caller's one-element swap buffer.
// less(a, b, user) answers true when a sorts before b.
struct ZR_SortDesc {
  void* swap;
  bool (*less)(const void* a, const void* b, void* user);
  void* data;
  int32_t size;
};

// Sorts elements first..last (1-based, both included, first <= last) in place; not stable. Answers
// last, or 0 (range unchanged) when the pivot buffer cannot be had.
int32_t ZR_QuickSort(int32_t first, int32_t last, ZR_SortDesc* desc, void* user);

// Sorts a list in place inside its locked block; skipped when the swap buffer cannot be had.
template <typename T>
void ZR_SortList(ZR_List<T>& list, bool (*less)(const void* a, const void* b, void* user), void* user);

// Find predicates for lists whose element type begins with a ZR_String, the key being a ZR_String;
// a string without text counts as "".
bool ZR_NameEqualsNoCase(const void* element, const void* key);
bool ZR_NameEquals(const void* element, const void* key);

// ---------------------------------------------------------------------------------------------------

template <typename T>
ZR_List<T>::ZR_List(int32_t n) {
  GSSize bytes = 0;
  if (n < 0 || !ZR_ListDetail::BlockSize(n, sizeof(T), bytes))
    return;
  storage_ = BMAllocateHandle(bytes, ALLCLEAR, 0);
  if (storage_ == nullptr)
    return;
  try {
    ConstructEmpty(n);
  } catch (...) {
    DropStorage();
    throw;
  }
}

template <typename T>
template <typename Make>
ZR_List<T>::ZR_List(int32_t n, Make make) {
  GSSize bytes = 0;
  if (!ZR_ListDetail::BlockSize(n, sizeof(T), bytes))
    return;
  storage_ = BMAllocateHandle(bytes, 0, 0);
  if (storage_ == nullptr)
    return;
  try {
    ConstructMade(n, make);
  } catch (...) {
    DropStorage();
    throw;
  }
}

template <typename T>
ZR_List<T>& ZR_List<T>::operator=(const ZR_List& source) {
  if (this == &source)
    return *this;
  DropStorage();
  CopyFrom(source);
  return *this;
}

template <typename T>
bool ZR_List<T>::Insert(T value, int32_t position) {
  if (storage_ == nullptr && !TakeDeferredBlock())
    return false;
  int32_t index = (position < 0 || position > count_) ? count_ : position;
  if (!Resize(count_ + 1))
    return false;
  T* slot = Data() + index;
  if (index < count_) {
    ZR_ListDetail::HandleLock lock(storage_);
    std::memmove(Bytes(slot + 1), Bytes(slot), static_cast<std::size_t>(count_ - index) * sizeof(T));
  }
  if constexpr (kPlain) {
    std::memcpy(Bytes(slot), &value, sizeof(T));
  } else {
    std::memset(Bytes(slot), 0, sizeof(T));
    try {
      // Built from the value in its slot: a row of many texts is not first given empty ones.
      new (slot) T(std::move(value));
    } catch (...) {
      // Close the gap again so that the list is as it was.
      std::memmove(Bytes(slot), Bytes(slot + 1), static_cast<std::size_t>(count_ - index) * sizeof(T));
      Resize(count_);
      throw;
    }
  }
  ++count_;
  return true;
}

template <typename T>
void ZR_List<T>::Delete(const int32_t& position) {
  int32_t index = position;  // the reference may point into an element about to go
  if (index < 0 || index >= count_)
    return;
  Destroy(index, index + 1);
  int32_t following = count_ - index - 1;
  if (following > 0) {
    ZR_ListDetail::HandleLock lock(storage_);
    T* slot = Data() + index;
    std::memmove(Bytes(slot), Bytes(slot + 1), static_cast<std::size_t>(following) * sizeof(T));
  }
  --count_;
  Resize(count_);
}

template <typename T>
bool ZR_List<T>::SetSize(int32_t n) {
  if (n < 0)
    n = 0;
  if (storage_ == nullptr) {
    deferred_ = false;
    GSSize bytes = 0;
    if (!ZR_ListDetail::BlockSize(n, sizeof(T), bytes))
      return false;
    storage_ = BMAllocateHandle(bytes, ALLCLEAR, 0);
    if (storage_ == nullptr)
      return false;
    ConstructEmpty(n);
    return true;
  }
  if (n < count_) {
    ZR_ListDetail::HandleLock lock(storage_);
    Destroy(n, count_);
    count_ = n;
  }
  if (!Resize(n))
    return false;
  ConstructEmpty(n);
  return true;
}

template <typename T>
template <typename Make>
bool ZR_List<T>::AppendMade(int32_t n, Make make) {
  if (n < 0)
    n = 0;
  if (n > INT32_MAX - count_)
    return false;
  if (deferred_ && n == 0)
    return true;  // as an empty block: nothing to append
  if (storage_ == nullptr) {
    deferred_ = false;
    GSSize bytes = 0;
    if (!ZR_ListDetail::BlockSize(n, sizeof(T), bytes))
      return false;
    storage_ = BMAllocateHandle(bytes, 0, 0);
    if (storage_ == nullptr)
      return false;
  } else if (n == 0) {
    return true;
  } else if (!Resize(count_ + n)) {
    return false;
  }
  ConstructMade(count_ + n, make);
  return true;
}

template <typename T>
void ZR_List<T>::Clear() {
  if (storage_ == nullptr)
    return;
  {
    ZR_ListDetail::HandleLock lock(storage_);
    Destroy(0, count_);
  }
  count_ = 0;
  Resize(0);
}

template <typename T>
template <typename Predicate>
bool ZR_List<T>::Find(Predicate predicate, int32_t& index, const void* key) const {
  index = -1;
  if (count_ == 0)
    return false;
  ZR_ListDetail::HandleLock lock(storage_);
  for (int32_t i = 0; i < count_; ++i) {
    if (predicate(static_cast<const T*>(Data() + i), key)) {
      index = i;
      return true;
    }
  }
  return false;
}

template <typename T>
void ZR_List<T>::Reverse() {
  char* buffer = ZR_AllocBuffer(sizeof(T));
  if (storage_ != nullptr) {
    ZR_ListDetail::HandleLock lock(storage_);
    T* data = Data();
    for (int32_t i = count_ / 2 - 1; i >= 0; --i) {
      T* a = data + i;
      T* b = data + (count_ - 1 - i);
      std::memcpy(buffer, Bytes(a), sizeof(T));
      std::memcpy(Bytes(a), Bytes(b), sizeof(T));
      std::memcpy(Bytes(b), buffer, sizeof(T));
    }
  }
  GS::DeleteArrayOperator(buffer);
}

template <typename T>
bool ZR_List<T>::Move(int32_t from, int32_t to) {
  if (from < 0 || from >= count_ || to < 0 || to >= count_ || from == to)
    return false;
  char* buffer = ZR_AllocBuffer(sizeof(T));
  {
    ZR_ListDetail::HandleLock lock(storage_);
    T* data = Data();
    std::memcpy(buffer, Bytes(data + from), sizeof(T));
    if (to > from)
      std::memmove(Bytes(data + from), Bytes(data + from + 1), static_cast<std::size_t>(to - from) * sizeof(T));
    else
      std::memmove(Bytes(data + to + 1), Bytes(data + to), static_cast<std::size_t>(from - to) * sizeof(T));
    std::memcpy(Bytes(data + to), buffer, sizeof(T));
  }
  GS::DeleteArrayOperator(buffer);
  return true;
}

template <typename T>
bool ZR_List<T>::Resize(int32_t n) {
  GSSize bytes = 0;
  if (ZR_ListDetail::BlockSize(n, sizeof(T), bytes) && BMReallocHandle(storage_, bytes, ALLCLEAR, 0) != nullptr)
    return true;
  // The host keeps the old block on failure; free it with its elements so that nothing leaks.
  DropStorage();
  return false;
}

template <typename T>
void ZR_List<T>::ConstructEmpty(int32_t n) {
  if constexpr (kPlain) {
    count_ = n;  // the host zeroed the new bytes: that is a plain record's empty value
  } else {
    try {
      for (; count_ < n; ++count_)
        new (Data() + count_) T();
    } catch (...) {
      Resize(count_);
      throw;
    }
  }
}

template <typename T>
template <typename Make>
void ZR_List<T>::ConstructMade(int32_t n, Make& make) {
  T* data = Data();
  const int32_t first = count_;
  try {
    for (; count_ < n; ++count_)
      new (data + count_) T(make(count_ - first));
  } catch (...) {
    Resize(count_);
    throw;
  }
}

template <typename T>
void ZR_List<T>::Destroy(int32_t from, int32_t to) {
  if constexpr (!kPlain) {
    T* data = Data();
    for (int32_t i = from; i < to; ++i)
      data[i].~T();
  }
}

template <typename T>
void ZR_List<T>::DropStorage() {
  if (storage_ != nullptr) {
    if constexpr (!kPlain) {
      ZR_ListDetail::HandleLock lock(storage_);
      Destroy(0, count_);
    }
    // Freed through a local: handing the host the member's address would make the compiler keep
    // every list's fields in memory around every host call, which the append loop feels.
    GSHandle storage = storage_;
    storage_ = nullptr;
    BMKillHandle(&storage);
  }
  count_ = 0;
  deferred_ = false;
}

template <typename T>
void ZR_List<T>::CopyFrom(const ZR_List& source) {
  if (source.storage_ == nullptr) {
    deferred_ = source.deferred_;  // a deferred block stays deferred in the copy
    return;
  }
  storage_ = BMAllocateHandle(BMGetHandleSize(source.storage_), ALLCLEAR, 0);
  if (storage_ == nullptr || source.count_ == 0)
    return;
  try {
    ZR_ListDetail::HandleLock lockOwn(storage_);
    ZR_ListDetail::HandleLock lockSource(source.storage_);
    if constexpr (kPlain) {
      std::memcpy(Bytes(Data()), Bytes(source.Data()), static_cast<std::size_t>(source.count_) * sizeof(T));
      count_ = source.count_;
    } else {
      while (count_ < source.count_) {
        T* slot = Data() + count_;
        new (slot) T();
        ++count_;  // counted before the assignment, so that a failing one is destroyed with the rest
        *slot = source.Data()[count_ - 1];
      }
    }
  } catch (...) {
    DropStorage();
    throw;
  }
}

template <typename T>
bool ZR_List<T>::TakeDeferredBlock() {
  if (!deferred_)
    return false;
  deferred_ = false;
  storage_ = BMAllocateHandle(0, ALLCLEAR, 0);
  return storage_ != nullptr;
}

template <typename T>
void ZR_SortList(ZR_List<T>& list, bool (*less)(const void* a, const void* b, void* user), void* user) {
  GSHandle handle = list.GetHandle();
  if (handle == nullptr)
    return;
  ZR_ListDetail::HandleLock lock(handle);
  GSPtr swap = BMAllocatePtr(static_cast<GSSize>(sizeof(T)), ALLCLEAR, 0);
  if (swap == nullptr)
    return;
  ZR_SortDesc desc{swap, less, *handle, static_cast<int32_t>(sizeof(T))};
  try {
    if (list.GetCount() > 0)
      ZR_QuickSort(1, list.GetCount(), &desc, user);
  } catch (...) {
    BMKillPtr(&swap);
    throw;
  }
  BMKillPtr(&swap);
}
