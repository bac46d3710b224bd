// An index of texts to the position of their first holder, for the merges that look up a text once per
// merged item: an open-addressing table of (hash, position) pairs. It holds no texts and no block per
// entry; the caller hands it the text at a position when a probe meets an equal hash. The table grows
// from the stored hashes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class TextSlots {
public:
  // An index that takes its table with the first search, so that one never searched costs nothing.
  TextSlots() = default;
  // Room for `expected` texts without growing.
  explicit TextSlots(std::size_t expected) { Reserve(expected); }

  bool Empty() const { return count_ == 0; }

  // The position stored for key, or -1. A following Add stores a position for this key.
  template <class TextAt>
  int32_t Find(std::string_view key, TextAt textAt) {
    if (table_.empty())
      Reserve(0);
    hash_ = std::hash<std::string_view>{}(key);
    std::size_t at = hash_ & mask_;
    while (table_[at].position >= 0) {
      if (table_[at].hash == hash_ && textAt(table_[at].position) == key)
        return table_[at].position;
      at = (at + 1) & mask_;
    }
    free_ = at;
    return -1;
  }

  // Stores position for the key the last Find did not find.
  void Add(int32_t position) {
    table_[free_] = Slot{hash_, position};
    if (2 * ++count_ > table_.size())
      Grow(2 * table_.size());
  }

private:
  struct Slot {
    std::size_t hash;
    int32_t position;  // -1: free
  };

  void Reserve(std::size_t expected) {
    std::size_t capacity = 8;
    while (capacity < 2 * expected)
      capacity *= 2;
    Grow(capacity);
  }

  void Grow(std::size_t capacity) {
    std::vector<Slot> old(capacity, Slot{0, -1});
    old.swap(table_);
    mask_ = capacity - 1;
    for (const Slot& slot : old)
      if (slot.position >= 0) {
        std::size_t at = slot.hash & mask_;
        while (table_[at].position >= 0)
          at = (at + 1) & mask_;
        table_[at] = slot;
      }
  }

  std::vector<Slot> table_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
  std::size_t hash_ = 0;
  std::size_t free_ = 0;
};
