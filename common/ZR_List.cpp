#include "common/ZR_List.h"

namespace {

// Frees a host pointer block when the sort leaves, also by an exception from a comparator.
class PtrBlock {
public:
  explicit PtrBlock(GSSize size) : ptr_(BMAllocatePtr(size, ALLCLEAR, 0)) {}
  ~PtrBlock() { BMKillPtr(&ptr_); }
  PtrBlock(const PtrBlock&) = delete;
  PtrBlock& operator=(const PtrBlock&) = delete;
  GSPtr Get() const { return ptr_; }

private:
  GSPtr ptr_;
};

class QuickSorter {
public:
  QuickSorter(const ZR_SortDesc& desc, void* user, char* pivot)
      : desc_(desc), user_(user), pivot_(pivot), size_(static_cast<std::size_t>(desc.size)) {}

  // Hoare partition around the middle element. It recurses into the smaller part and loops on the
  // larger one, so the depth stays within log2 of the range whatever the input order.
  void Sort(int32_t first, int32_t last) {
    for (;;) {
      Copy(pivot_, At(static_cast<int32_t>((static_cast<int64_t>(first) + last) / 2)));
      int32_t i = first;
      int32_t j = last;
      for (;;) {
        while (desc_.less(At(i), pivot_, user_))
          ++i;
        while (desc_.less(pivot_, At(j), user_))
          --j;
        if (i > j)
          break;
        Swap(i, j);
        ++i;
        --j;
        if (i > j)
          break;
      }
      bool left = first < j;
      bool right = i < last;
      if (left && right) {
        if (j - first < last - i) {
          Sort(first, j);
          first = i;
        } else {
          Sort(i, last);
          last = j;
        }
      } else if (left) {
        last = j;
      } else if (right) {
        first = i;
      } else {
        return;
      }
    }
  }

private:
  // Element k, counted from 1.
  char* At(int32_t k) const {
    return static_cast<char*>(desc_.data) + static_cast<std::ptrdiff_t>(k - 1) * static_cast<std::ptrdiff_t>(size_);
  }

  // Sizes of numbers and coordinates are copied with fixed-size moves, not a library call each.
  void Copy(void* to, const void* from) const {
    switch (size_) {
      case 8: std::memcpy(to, from, 8); break;
      case 16: std::memcpy(to, from, 16); break;
      default: std::memcpy(to, from, size_); break;
    }
  }

  void Swap(int32_t i, int32_t j) {
    if (i == j)
      return;
    Copy(desc_.swap, At(i));
    Copy(At(i), At(j));
    Copy(At(j), desc_.swap);
  }

  const ZR_SortDesc& desc_;
  void* user_;
  char* pivot_;
  std::size_t size_;
};

// The first member of an element whose type begins with a ZR_String.
const char* NameOf(const void* element) { return static_cast<const ZR_String*>(element)->GetText(); }

}  // namespace

int32_t ZR_QuickSort(int32_t first, int32_t last, ZR_SortDesc* desc, void* user) {
  // One pivot buffer serves the whole sort: the nested ranges are sorted one after the other.
  PtrBlock pivot(desc->size);
  if (pivot.Get() == nullptr)
    return 0;
  QuickSorter(*desc, user, pivot.Get()).Sort(first, last);
  return last;
}

bool ZR_NameEqualsNoCase(const void* element, const void* key) {
  return element != nullptr && key != nullptr && ZR_String::EqualNoCase(NameOf(element), NameOf(key));
}

bool ZR_NameEquals(const void* element, const void* key) {
  return element != nullptr && key != nullptr && ZR_String::Equal(NameOf(element), NameOf(key));
}
