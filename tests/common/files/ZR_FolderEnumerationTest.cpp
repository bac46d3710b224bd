/*
 * Builds a small folder tree on disk for each test and checks which paths ZR_EnumerateFolder and
 * ZR_EnumerateSubfolders append to a list and whether they report success. The fixture fills its
 * temporary root before a test body runs, and the results are turned into root-relative names
 * before they are compared. The expected lists are exact sequences, so the order of the entries is
 * tested as well as their presence.
 */
#include "common/files/ZR_FolderEnumeration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class FolderEnumeration : public ::testing::Test {
protected:
  void SetUp() override {
    // Folders come first because std::ofstream creates no missing parents: without "sub/deeper"
    // the file d.Txt would silently not be written.
    for (const char* folder : {"sub", "sub/deeper", "other"})
      fs::create_directories(root / folder);
    for (const char* file : {"a.TXT", "a.txt.bak", "txt", "b.txt", "sub/c.txt", "sub/deeper/d.Txt", "other/e.csv"})
      std::ofstream(root / file) << "x";
  }
  // The output's paths relative to the root.
  std::vector<std::string> Relative(const ZR_List<ZR_Location>& output) const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < output.GetCount(); ++i)
      names.push_back(fs::path(output[i].GetPath().GetText()).lexically_relative(root).string());
    return names;
  }
  static ZR_List<ZR_String> Filter(std::initializer_list<const char*> extensions) {
    ZR_List<ZR_String> filter;
    for (const char* e : extensions)
      filter.Insert(ZR_String(e), -1);
    return filter;
  }

  TempFolder root{"enum"};
};

TEST_F(FolderEnumeration, FilterComparesTheLastExtensionIgnoringCase) {
  ZR_List<ZR_Location> output;
  // "a.txt.bak" drops out because its last extension is bak, and "txt" because it has no extension
  // at all.
  ZR_List<ZR_String> filter = Filter({"txt"});
  ASSERT_TRUE(ZR_EnumerateFolder(root.c_str(), &filter, false, output));
  EXPECT_EQ(Relative(output), (std::vector<std::string>{"a.TXT", "b.txt"}));
}

TEST_F(FolderEnumeration, RecursionFollowsEachFolderEntry) {
  ZR_List<ZR_Location> output;
  ZR_List<ZR_String> filter = Filter({"csv", "TXT"});
  ASSERT_TRUE(ZR_EnumerateFolder(root.c_str(), &filter, true, output));
  EXPECT_EQ(Relative(output),
            (std::vector<std::string>{"a.TXT", "b.txt", "other/e.csv", "sub/c.txt", "sub/deeper/d.Txt"}));
  output.Clear();
  ASSERT_TRUE(ZR_EnumerateFolder(root.c_str(), nullptr, false, output));
  EXPECT_EQ(Relative(output), (std::vector<std::string>{"a.TXT", "a.txt.bak", "b.txt", "txt"}));
}

TEST_F(FolderEnumeration, SubfoldersWithAndWithoutRecursion) {
  ZR_List<ZR_Location> output;
  ASSERT_TRUE(ZR_EnumerateSubfolders(root.c_str(), false, output));
  EXPECT_EQ(Relative(output), (std::vector<std::string>{"other", "sub"}));
  // A second call appends again.
  ASSERT_TRUE(ZR_EnumerateSubfolders(root.c_str(), true, output));
  EXPECT_EQ(Relative(output), (std::vector<std::string>{"other", "sub", "other", "sub", "sub/deeper"}));
}

TEST_F(FolderEnumeration, MissingFolderOrUnreadableSubfolder) {
  ZR_List<ZR_Location> output;
  EXPECT_FALSE(ZR_EnumerateFolder((root / "nothing").c_str(), nullptr, true, output));
  EXPECT_FALSE(ZR_EnumerateSubfolders((root / "a.TXT").c_str(), false, output));
  EXPECT_EQ(output.GetCount(), 0);
  // The root folder's own enumeration is the first; "other" the second, "sub" the third.
  IOTesting::Failure unreadable(IOTesting::Operation::Enumerate, IO::ErrAccessDenied, 2);
  // Entries are taken in name order and a folder is expanded where it stands, so the failure at
  // "sub" stops the walk before the root's own file "txt", which is therefore absent from the list
  // below.
  EXPECT_FALSE(ZR_EnumerateFolder(root.c_str(), nullptr, true, output));
  // What came before the unreadable folder stays.
  EXPECT_EQ(Relative(output), (std::vector<std::string>{"a.TXT", "a.txt.bak", "b.txt", "other/e.csv"}));
}

}  // namespace
