#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/core/project/Project.h"

TEST(Project, Base64RoundTripsEveryLengthAndRejectsBrokenText) {
  std::string bytes;
  for (int n = 0; n < 40; ++n) {
    std::string text = HostCore::EncodeBase64(bytes);
    std::string back;
    ASSERT_TRUE(HostCore::DecodeBase64(text, back)) << n;
    EXPECT_EQ(back, bytes);
    bytes.push_back(static_cast<char>(n * 37));
  }
  std::string out;
  EXPECT_EQ(HostCore::EncodeBase64("Man"), "TWFu");
  for (const char* bad : {"TWF", "TW=u", "T*Fu", "TQ==TQ=="})
    EXPECT_FALSE(HostCore::DecodeBase64(bad, out)) << bad;
}

TEST(Project, SaveLoadSaveGivesTheSameBytesAndBadDocumentsAreRefused) {
  static int value = 0;
  HostCore::RegisterProjectSection({"testSection", [] { return HostCore::JsonValue::Object({{"value", value}}); },
                                    [](const HostCore::ProjectValue& j) { value = j.IsNull() ? 0 : j["value"].Int<int>(); }});
  value = 42;
  std::string first = HostCore::SaveProject();
  value = 0;
  std::string error;
  ASSERT_TRUE(HostCore::LoadProject(first, error)) << error;
  EXPECT_EQ(value, 42);
  EXPECT_EQ(HostCore::SaveProject(), first);
  EXPECT_FALSE(HostCore::LoadProject("{ not json", error));
  EXPECT_FALSE(HostCore::LoadProject("{\"format\": \"other\"}", error));
  EXPECT_FALSE(HostCore::LoadProject("{\"format\": \"selvo-project\", \"testSection\": {\"value\": \"x\"}}", error));
}
