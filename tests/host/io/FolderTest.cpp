/*
 * Checks folder creation, item lookup and enumeration on real test folders, then the special
 * folders that IO::FileSystem places under a home. Enumeration hands each entry to the Collect
 * callback, which gathers names in a Listing and decides whether to go on. The home is shared by
 * the whole process, so the test that moves it saves the old one first and sets it again at the
 * end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/io/FileSystem.h"
#include "host/io/Folder.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"

namespace {

// The name is passed on as it stands, so callers also use it for paths of two levels such as
// "a/b".
IO::Location Child(const IO::Location& parent, const char* name) {
  IO::Location location = parent;
  location.AppendName(name);
  return location;
}

// Passed to Enumerate as untyped user data, so it must stay alive until that call returns.
struct Listing {
  std::vector<std::string> entries;
  size_t stopAfter = 1000;
};

// Returning false ends the enumeration. The entry is stored before the test, so stopAfter = 1
// still collects one name. Folders are marked with a trailing slash.
bool Collect(const IO::Folder&, const char* name, bool isFolder, void* userData) {
  auto* listing = static_cast<Listing*>(userData);
  listing->entries.push_back(std::string(name) + (isFolder ? "/" : ""));
  return listing->entries.size() < listing->stopAfter;
}

TEST(Folder, IsCreatedOnRequestAndReportsWhatStandsThere) {
  IO::Location base = IOTesting::NewTestFolder();
  EXPECT_EQ(IO::Folder(Child(base, "sub")).GetStatus(), IO::ErrNotFound);
  EXPECT_EQ(IO::Folder(Child(base, "sub"), IO::Folder::Create).GetStatus(), NoError);
  EXPECT_EQ(IO::Folder(Child(base, "sub")).GetStatus(), NoError);
  EXPECT_EQ(IO::Folder(Child(base, "a/b"), IO::Folder::Create).GetStatus(), IO::ErrNotFound);  // one level only
  std::ofstream(Child(base, "file").ToNative()) << "x";
  // Create does not replace a file that already has the name.
  EXPECT_EQ(IO::Folder(Child(base, "file"), IO::Folder::Create).GetStatus(), IO::ErrAccessDenied);

  IO::Folder folder(base);
  int32_t type = -1;
  struct Case {
    const char* name;
    int32_t type;
  } cases[] = {{"sub", IO::ItemFolder}, {"file", IO::ItemFile}, {"none", IO::ItemMissing}};
  // A missing item is an answer, not an error: the call succeeds with ItemMissing. It fails only
  // below, where the folder asked is itself missing.
  for (const Case& c : cases) {
    ASSERT_EQ(folder.GetItemType(c.name, type), NoError);
    EXPECT_EQ(type, c.type) << c.name;
  }
  EXPECT_EQ(IO::Folder(Child(base, "none")).GetItemType("x", type), IO::ErrNotFound);
}

TEST(Folder, EnumeratesInNameOrderWithEightBitNamesAndStopsOnRequest) {
  IO::Location base = IOTesting::NewTestFolder();
  IO::Folder(Child(base, "b"), IO::Folder::Create);
  std::ofstream(Child(base, "a.txt").ToNative()) << "x";
  std::ofstream(Child(base, "caf\xE9").ToNative()) << "x";
  // The two bytes are UTF-8 for a Cyrillic letter outside the code page. The entry is left out of
  // the listing and the enumeration still succeeds.
  std::ofstream(IO::Location::FromNative(base.ToNative() + "/\xD0\xB6").ToNative()) << "x";  // no 8-bit name

  Listing listing;
  ASSERT_EQ(IO::Folder(base).Enumerate(Collect, &listing), NoError);
  EXPECT_EQ(listing.entries, (std::vector<std::string>{"a.txt", "b/", "caf\xE9"}));

  Listing stopped;
  stopped.stopAfter = 1;
  // A stop asked for by the callback is reported as ErrIO, so the caller can tell it from a full
  // listing.
  EXPECT_EQ(IO::Folder(base).Enumerate(Collect, &stopped), IO::ErrIO);
  EXPECT_EQ(stopped.entries.size(), 1u);

  Listing none;
  EXPECT_EQ(IO::Folder(Child(base, "missing")).Enumerate(Collect, &none), IO::ErrNotFound);
  IOTesting::Failure failure(IOTesting::Operation::Enumerate, IO::ErrAccessDenied);
  EXPECT_EQ(IO::Folder(base).Enumerate(Collect, &none), IO::ErrAccessDenied);
  EXPECT_TRUE(none.entries.empty());
}

TEST(FileSystem, SpecialFoldersLieUnderTheHomeAndFollowANewHome) {
  IO::Location oldHome = IO::FileSystem::GetHome();
  ASSERT_FALSE(oldHome.IsEmpty());
  IO::Location settings;
  ASSERT_EQ(IO::FileSystem::GetSpecialLocation(IO::FileSystem::SettingsFolder, settings), NoError);
  EXPECT_EQ(settings, Child(oldHome, "settings"));
  EXPECT_EQ(IO::Folder(settings).GetStatus(), NoError);  // made when first asked for

  // Neither level exists yet, and SetHome accepts the location all the same.
  IO::Location newHome = Child(IOTesting::NewTestFolder(), "home/deeper");
  ASSERT_EQ(IO::FileSystem::SetHome(newHome), NoError);
  const int32_t folders[] = {IO::FileSystem::SettingsFolder, IO::FileSystem::AddOnFolder,
                             IO::FileSystem::LibraryFolder, IO::FileSystem::TemporaryFolder};
  for (int32_t which : folders) {
    IO::Location location;
    ASSERT_EQ(IO::FileSystem::GetSpecialLocation(which, location), NoError) << which;
    // Dropping the last name must give the home exactly, which proves that the folder lies
    // directly under it.
    IO::Location parent = location;
    parent.DeleteLastName();
    EXPECT_EQ(parent, newHome) << which;
  }
  // Neither an unknown folder number nor a planted failure may change the output location.
  IO::Location untouched("/kept");
  EXPECT_EQ(IO::FileSystem::GetSpecialLocation(7, untouched), IO::ErrIO);
  {
    IOTesting::Failure failure(IOTesting::Operation::SpecialFolder, IO::ErrNotFound);
    EXPECT_EQ(IO::FileSystem::GetSpecialLocation(IO::FileSystem::SettingsFolder, untouched), IO::ErrNotFound);
  }
  EXPECT_EQ(untouched.ToNative(), "/kept");
  ASSERT_EQ(IO::FileSystem::SetHome(oldHome), NoError);
}

}  // namespace
