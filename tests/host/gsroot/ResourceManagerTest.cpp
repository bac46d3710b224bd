/*
 * Registers small made-up modules and checks what can be read back from them. Strings go in as
 * resource data built by EncodeStringList and come out by index through GetIndString, which takes
 * a module or falls back to the current one. Registrations and the current module outlive a test,
 * so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "host/gsroot/ResourceManager.h"

namespace {

TEST(ResourceManager, ModulesAnswerTheirOwnResourcesWhileRegistered) {
  int32_t previous = RS::CurrentModule();
  int32_t first = RS::RegisterModule("/addons/First.so", {{"STR#", 32500, "", RS::EncodeStringList({"Menu", "", "Item"})},
                                                           {"FILE", 32501, "part.gsm", std::string("\0\1", 2)}});
  // Both modules carry STR# 32500, so a lookup that ignored its module argument would return the
  // other one's text.
  int32_t second = RS::RegisterModule("/addons/Second.so", {{"STR#", 32500, "", RS::EncodeStringList({"Other"})}});
  ASSERT_NE(first, second);
  std::string text = "unchanged";
  EXPECT_TRUE(RS::GetIndString(32500, 1, text, first));
  EXPECT_EQ(text, "Menu");
  EXPECT_TRUE(RS::GetIndString(32500, 2, text, first));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(RS::GetIndString(32500, 1, text, second));
  EXPECT_EQ(text, "Other");
  text = "unchanged";
  // Indexes count from 1, so a list of three accepts 1 to 3. A refused read must leave text as it
  // was.
  for (int32_t index : {0, 4, -1})
    EXPECT_FALSE(RS::GetIndString(32500, index, text, first)) << index;
  EXPECT_FALSE(RS::GetIndString(32501, 1, text, first));  // a file is no string list
  EXPECT_EQ(text, "unchanged");

  const RS::Resource* file = RS::FindResource("FILE", 32501, first);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->name, "part.gsm");
  EXPECT_EQ(file->data.size(), 2u);
  EXPECT_EQ(RS::Resources("STR#", first).size(), 1u);
  EXPECT_EQ(RS::ModulePath(second), "/addons/Second.so");

  // Reads go to the current module by default.
  RS::SetCurrentModule(second);
  EXPECT_TRUE(RS::GetIndString(32500, 1, text));
  EXPECT_EQ(text, "Other");
  // Removing the module that is current also resets the current module to NoModule.
  RS::UnregisterModule(second);
  EXPECT_EQ(RS::CurrentModule(), RS::NoModule);
  EXPECT_EQ(RS::FindResource("STR#", 32500, second), nullptr);
  EXPECT_EQ(RS::ModulePath(second), "");
  RS::UnregisterModule(first);
  RS::SetCurrentModule(previous);
}

TEST(ResourceManager, StringListsRoundTripThroughTheirData) {
  std::vector<std::string> entries = {"a", "", "line\nbreak", "\xE9t\xE9"};
  EXPECT_EQ(RS::DecodeStringList(RS::EncodeStringList(entries)), entries);
  EXPECT_TRUE(RS::DecodeStringList("").empty());
}

TEST(ResourceManager, AModuleIsFoundByItsFile) {
  std::string self = RS::ModuleFileOf(reinterpret_cast<const void*>(&RS::RegisterModule));
  EXPECT_NE(self.find("libselvo_gsroot.so"), std::string::npos) << self;
  int32_t module = RS::RegisterModule(self, {});
  EXPECT_EQ(RS::FindModule(self), module);
  EXPECT_EQ(RS::FindModule("/no/such/file.so"), RS::NoModule);
  RS::UnregisterModule(module);
  // This address lies in the test program, so the file found is the executable, not the library.
  static int inProgram = 0;
  EXPECT_NE(RS::ModuleFileOf(&inProgram).find("host_gsroot_tests"), std::string::npos);
}

}  // namespace
