#include "common/text/ZR_List.h"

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

// Hoare partition around the middle element, recursing into the smaller part and looping on the larger
// one, so the depth stays within log2 of the range whatever the input order. The hot loops walk element
// pointers and keep the comparator in locals: the comparator is opaque to the compiler, which would
// otherwise load the descriptor again after every call. Size is a template parameter for the sizes of
// numbers and coordinates (0: the descriptor's size), so their moves are fixed-size copies.
template <std::size_t FixedSize>
class QuickSorter {
public:
  QuickSorter(const ZR_SortDesc& desc, void* user, char* pivot)
      : less_(desc.less), user_(user), pivot_(pivot), swap_(static_cast<char*>(desc.swap)),
        data_(static_cast<char*>(desc.data)), size_(FixedSize != 0 ? FixedSize : static_cast<std::size_t>(desc.size)) {}

  void Sort(int32_t first, int32_t last) {
    const auto less = less_;
    void* const user = user_;
    const char* const pivot = pivot_;
    for (;;) {
      Copy(pivot_, At(static_cast<int32_t>((static_cast<int64_t>(first) + last) / 2)));
      int32_t i = first;
      int32_t j = last;
      char* a = At(i);
      char* b = At(j);
      for (;;) {
        while (less(a, pivot, user)) {
          ++i;
          a += Size();
        }
        while (less(pivot, b, user)) {
          --j;
          b -= Size();
        }
        if (i > j)
          break;
        if (i != j)
          Swap(a, b);
        ++i;
        a += Size();
        --j;
        b -= Size();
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
  std::size_t Size() const { return FixedSize != 0 ? FixedSize : size_; }

  // Element k, counted from 1.
  char* At(int32_t k) const { return data_ + static_cast<std::ptrdiff_t>(k - 1) * static_cast<std::ptrdiff_t>(Size()); }

  void Copy(void* to, const void* from) const { std::memcpy(to, from, Size()); }

  void Swap(char* a, char* b) const {
    Copy(swap_, a);
    Copy(a, b);
    Copy(b, swap_);
  }

  bool (*less_)(const void* a, const void* b, void* user);
  void* user_;
  char* pivot_;
  char* swap_;
  char* data_;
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
  switch (desc->size) {
    case 8: QuickSorter<8>(*desc, user, pivot.Get()).Sort(first, last); break;
    case 16: QuickSorter<16>(*desc, user, pivot.Get()).Sort(first, last); break;
    case 24: QuickSorter<24>(*desc, user, pivot.Get()).Sort(first, last); break;
    default: QuickSorter<0>(*desc, user, pivot.Get()).Sort(first, last); break;
  }
  return last;
}

bool ZR_NameEqualsNoCase(const void* element, const void* key) {
  return element != nullptr && key != nullptr && ZR_String::EqualNoCase(NameOf(element), NameOf(key));
}

bool ZR_NameEquals(const void* element, const void* key) {
  return element != nullptr && key != nullptr && ZR_String::Equal(NameOf(element), NameOf(key));
}
