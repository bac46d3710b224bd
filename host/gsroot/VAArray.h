#pragma once
// A growing array of records with a room given at construction: the host's result arrays. Indices run
// from 0; Push refuses a record beyond the room.
#include <cstdint>
#include <vector>

namespace GS {

template <typename T>
class VAArray {
public:
  explicit VAArray(int32_t room = INT32_MAX) : room_(room) {}

  int32_t GetSize() const { return static_cast<int32_t>(items_.size()); }
  int32_t GetRoom() const { return room_; }
  bool IsEmpty() const { return items_.empty(); }
  T& operator[](int32_t index) { return items_[static_cast<std::size_t>(index)]; }
  const T& operator[](int32_t index) const { return items_[static_cast<std::size_t>(index)]; }

  // False, with nothing added, when the array is full.
  bool Push(const T& item) {
    if (GetSize() >= room_)
      return false;
    items_.push_back(item);
    return true;
  }
  // Forgets every record (what they own is the caller's to free first).
  void Clear() { items_.clear(); }

private:
  int32_t room_;
  std::vector<T> items_;
};

}  // namespace GS
