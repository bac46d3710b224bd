/*
 * Tests TextSlots, an index from a text to a position chosen by the caller. The caller keeps the
 * texts and gives Find a callback that returns the text at a position. Add receives a position but
 * no text, so the tests call Find for the same text, and see it miss, right before they add it;
 * new cases should keep that order.
 */
#include "takeoff/quantities/TextSlots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keys where some are prefixes of others ("K-1", "K-10", "K-100"), so that a match must be the whole text.
std::vector<std::string> Keys(int32_t count) {
  std::vector<std::string> keys;
  for (int32_t k = 0; k < count; ++k)
    keys.push_back("K-" + std::to_string(k));
  return keys;
}

// Adds every key at position 3*k (positions are the caller's, not a count) and checks each one as it goes.
void AddAll(TextSlots& slots, const std::vector<std::string>& keys, std::vector<std::string>& byPosition) {
  const auto textAt = [&byPosition](int32_t p) { return std::string_view(byPosition[static_cast<std::size_t>(p)]); };
  for (std::size_t k = 0; k < keys.size(); ++k) {
    // A failed ASSERT leaves AddAll but not the test that called it, so the checks after the call
    // still run.
    ASSERT_EQ(slots.Find(keys[k], textAt), -1) << keys[k];
    const int32_t position = static_cast<int32_t>(3 * k);
    byPosition[static_cast<std::size_t>(position)] = keys[k];
    slots.Add(position);
    ASSERT_EQ(slots.Find(keys[k], textAt), position) << keys[k];
  }
}

TEST(TextSlots, EveryTextKeepsItsPositionWhileTheTableGrows) {
  const std::vector<std::string> keys = Keys(3000);
  std::vector<std::string> byPosition(3 * keys.size());
  TextSlots slots;
  EXPECT_TRUE(slots.Empty());
  AddAll(slots, keys, byPosition);
  EXPECT_FALSE(slots.Empty());
  const auto textAt = [&byPosition](int32_t p) { return std::string_view(byPosition[static_cast<std::size_t>(p)]); };
  for (std::size_t k = 0; k < keys.size(); ++k)
    EXPECT_EQ(slots.Find(keys[k], textAt), static_cast<int32_t>(3 * k)) << keys[k];
  // Near misses: a bare prefix, the first key never added, the empty text and a trailing space.
  // The unused positions between the keys hold empty texts, but they were never added, so "" is
  // not found.
  EXPECT_EQ(slots.Find("K-", textAt), -1);
  EXPECT_EQ(slots.Find("K-3000", textAt), -1);
  EXPECT_EQ(slots.Find("", textAt), -1);
  EXPECT_EQ(slots.Find("K-12 ", textAt), -1);
}

TEST(TextSlots, AReservedTableFindsWhatAGrownOneFinds) {
  const std::vector<std::string> keys = Keys(100);
  std::vector<std::string> reservedText(3 * keys.size());
  std::vector<std::string> grownText(3 * keys.size());
  TextSlots reserved(keys.size());
  TextSlots grown;
  AddAll(reserved, keys, reservedText);
  AddAll(grown, keys, grownText);
  const auto reservedAt = [&reservedText](int32_t p) { return std::string_view(reservedText[static_cast<std::size_t>(p)]); };
  const auto grownAt = [&grownText](int32_t p) { return std::string_view(grownText[static_cast<std::size_t>(p)]); };
  // Keys 100 to 199 were never added, so for them both tables must return -1.
  for (int32_t k = 0; k < 200; ++k) {
    const std::string key = "K-" + std::to_string(k);
    EXPECT_EQ(reserved.Find(key, reservedAt), grown.Find(key, grownAt)) << key;
  }
  // An empty text is a text like any other.
  EXPECT_EQ(grown.Find("", grownAt), -1);
  // The callback captures the vector by reference and so sees the new entry, which lands at
  // position 300, after 3 * 100 places.
  grownText.push_back("");
  grown.Add(static_cast<int32_t>(grownText.size() - 1));
  EXPECT_EQ(grown.Find("", grownAt), static_cast<int32_t>(grownText.size() - 1));
}

}  // namespace
