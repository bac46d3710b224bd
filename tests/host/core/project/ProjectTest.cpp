/*
 * Tests what a saved project is made of: the Base64 text for bytes, the JSON document that
 * registered sections write and read back, and the path given with a refused value. Sections are
 * checked in a round trip, since saving, loading and saving again must give equal text. Loading
 * reports failure through its result, while the readers underneath throw a refusal that carries
 * the path.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "host/core/project/Project.h"
#include "host/core/project/ProjectReader.h"

TEST(Project, Base64RoundTripsEveryLengthAndRejectsBrokenText) {
  std::string bytes;
  // The text is encoded before a byte is added, so lengths 0 to 39 are covered, with every
  // remainder by three. From n = 4 (148) the bytes also pass 127.
  for (int n = 0; n < 40; ++n) {
    std::string text = HostCore::EncodeBase64(bytes);
    std::string back;
    ASSERT_TRUE(HostCore::DecodeBase64(text, back)) << n;
    EXPECT_EQ(back, bytes);
    bytes.push_back(static_cast<char>(n * 37));
  }
  std::string out;
  EXPECT_EQ(HostCore::EncodeBase64("Man"), "TWFu");
  // In turn: a length that is no multiple of four, padding before a data character, a character
  // outside the alphabet, and padding followed by another group.
  for (const char* bad : {"TWF", "TW=u", "T*Fu", "TQ==TQ=="})
    EXPECT_FALSE(HostCore::DecodeBase64(bad, out)) << bad;
}

TEST(Project, SaveLoadSaveGivesTheSameBytesAndBadDocumentsAreRefused) {
  static int value = 0;
  // The value is static, so the callbacks need no capture and stay valid if they are called after
  // this test returns. A null section resets it to 0.
  HostCore::RegisterProjectSection({"testSection", [] { return HostCore::JsonValue::Object({{"value", value}}); },
                                    [](const HostCore::ProjectValue& j) { value = j.IsNull() ? 0 : j["value"].Int<int>(); }});
  value = 42;
  std::string first = HostCore::SaveProject();
  // Cleared so that the 42 expected below can come only from the loaded text.
  value = 0;
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(first, error)) << error;
  EXPECT_EQ(value, 42);
  EXPECT_EQ(HostCore::SaveProject(), first);
  EXPECT_FALSE(HostCore::LoadProject("{ not json", error));
  EXPECT_FALSE(HostCore::LoadProject("{\"format\": \"other\"}", error));
  // The format is accepted here; the load fails because the section's reader asks for an integer
  // and finds text.
  EXPECT_FALSE(HostCore::LoadProject("{\"format\": \"selvo-project\", \"testSection\": {\"value\": \"x\"}}", error));
}

// A refusal names the whole path, whether the value was read through named readers, through a chain
// of temporaries kept past its statement, or member by member.
TEST(Project, ARefusalNamesThePathHoweverTheValueWasReached) {
  const nlohmann::json document = nlohmann::json::parse(R"({"a": {"list": [{"x": 1}, {"x": "one"}]}})");
  const HostCore::ProjectValue top(document, "top");
  // Returns the path of the refusal, or a text no path equals, so a read that wrongly succeeds
  // fails the comparison.
  auto refusal = [](auto read) {
    try {
      read();
    } catch (const HostCore::ProjectRefusal& refusal) {
      return refusal.Path();
    }
    return std::string("no refusal");
  };
  EXPECT_EQ(refusal([&] {
              HostCore::ProjectValue a = top["a"];
              HostCore::ProjectValue list = a["list"];
              HostCore::ProjectValue item = list[1];
              item["x"].Int<int>();
            }),
            "top.a.list[1].x");
  EXPECT_EQ(refusal([&] {
              HostCore::ProjectValue kept = top["a"]["list"][1];  // its readers are gone after this line
              kept["x"].Int<int>();
            }),
            "top.a.list[1].x");
  // A missing member is reported at the object that lacks it, so the path ends before "y".
  EXPECT_EQ(refusal([&] { top["a"]["list"][1]["y"]; }), "top.a.list[1]");
  EXPECT_EQ(refusal([&] {
              top["a"]["list"][0].EachMember([](std::string_view, const HostCore::ProjectValue& v) { v.Text(); });
            }),
            "top.a.list[0].x");
  std::vector<std::string> keys;
  top["a"].EachMember([&](std::string_view key, const HostCore::ProjectValue& v) {
    keys.emplace_back(key);
    EXPECT_EQ(v.Path(), "top.a.list");
  });
  EXPECT_EQ(keys, std::vector<std::string>{"list"});
  // Walking members needs an object; an array is refused under its own path.
  EXPECT_EQ(refusal([&] { top["a"]["list"].EachMember([](std::string_view, const HostCore::ProjectValue&) {}); }),
            "top.a.list");
  // With an empty top name the path starts at the first key, without a leading dot. Index 5 is
  // past the two items, so the list itself is named.
  const HostCore::ProjectValue unnamed(document, "");
  EXPECT_EQ(refusal([&] { unnamed["a"]["list"][5]; }), "a.list");
}
