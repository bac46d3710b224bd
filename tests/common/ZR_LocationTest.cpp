#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/files/ZR_Location.h"
#include "host/io/Folder.h"
#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "host/io/Location.h"

namespace {

std::string Text(const ZR_String& s) { return s.GetLength() < 0 ? "<none>" : s.GetText(); }

TEST(ZR_Location, NamesSplitAtTheLastSeparatorOfEitherKind) {
  struct Case {
    const char* path;
    const char* fileName;
    const char* baseName;
    const char* extension;
    const char* parent;
  } cases[] = {
      {"C:\\Data\\plan.dxf", "plan.dxf", "plan", "dxf", "C:\\Data"},
      {"/data/plan.dxf", "plan.dxf", "plan", "dxf", "/data"},
      {"C:\\Data.old\\plan", "plan", "plan", "", "C:\\Data.old"},
      {"/data.old/plan", "plan", "plan", "", "/data.old"},
      {"/data\\sub/a.b.c", "a.b.c", "a.b", "c", "/data\\sub"},
      {"C:\\Data/sub\\x.txt", "x.txt", "x", "txt", "C:\\Data/sub"},
      {"plan.dxf", "plan.dxf", "plan", "dxf", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    ZR_Location location(c.path);
    EXPECT_EQ(Text(location.GetFileName()), c.fileName) << c.path;
    EXPECT_EQ(Text(location.GetBaseName()), c.baseName) << c.path;
    EXPECT_EQ(Text(location.GetExtension()), c.extension) << c.path;
    // This changes the location itself, so the name getters have to be checked before it. With no
    // separator, as in plan.dxf, it leaves an empty text, not a missing one.
    location.CutLastComponent();
    EXPECT_EQ(Text(location.GetPath()), c.parent) << c.path;
  }
}

TEST(ZR_Location, SetPathDropsOneTrailingSeparator) {
  struct Case {
    const char* path;
    const char* stored;
  } cases[] = {
      {"C:\\Data\\", "C:\\Data"}, {"/data/", "/data"}, {"/data//", "/data/"}, {"/data", "/data"}, {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(ZR_Location(c.path).GetPath()), c.stored) << c.path;
  // A null pointer gives a location without text, unlike the "" in the table, which is stored as
  // an empty text. The cast selects the const char* overload.
  EXPECT_EQ(ZR_Location(static_cast<const char*>(nullptr)).GetPath().GetLength(), -1);
}

TEST(ZR_Location, APathWithoutTextStaysWithoutText) {
  ZR_Location none;
  EXPECT_EQ(none.GetFileName().GetLength(), -1);
  EXPECT_EQ(none.GetBaseName().GetLength(), -1);
  EXPECT_EQ(none.GetExtension().GetLength(), -1);
  // Neither edit gives the location a text, whereas SetFileName on an empty path stores the name.
  none.SetFileName("x");
  none.CutLastComponent();
  EXPECT_EQ(none.GetPath().GetLength(), -1);
}

TEST(ZR_Location, SetFileNameKeepsTheFolderAndItsSeparator) {
  struct Case {
    const char* path;
    const char* after;
  } cases[] = {
      {"C:\\Data\\plan.dxf", "C:\\Data\\new.txt"},
      {"/data/plan.dxf", "/data/new.txt"},
      {"plan.dxf", "new.txt"},
      {"", "new.txt"},
  };
  for (const Case& c : cases) {
    ZR_Location location(c.path);
    location.SetFileName("new.txt");
    EXPECT_EQ(Text(location.GetPath()), c.after) << c.path;
  }
}

TEST(ZR_Location, ConvertsToAndFromHostLocations) {
  IO::Location host;
  ZR_Location("C:\\Data\\plan.dxf").ToIOLocation(host);
  EXPECT_EQ(host.ToNative(), "C:/Data/plan.dxf");
  // The host location still holds the path from above, so this shows that converting a location
  // without text empties the target.
  ZR_Location().ToIOLocation(host);
  EXPECT_TRUE(host.IsEmpty());

  ZR_Location location;
  EXPECT_EQ(Text(location.SetFromIOLocation(IO::Location("/data/caf\xE9/")).GetPath()), "/data/caf\xE9");
  // A native name the 8-bit code page cannot spell leaves the location without text.
  location.SetFromIOLocation(IO::Location::FromNative("/data/\xD0\xB6"));
  EXPECT_EQ(location.GetPath().GetLength(), -1);
  // Gives the location a text again, so that the -1 below can come only from the failed
  // conversion.
  location.SetPath("/x");
  {
    IOTesting::Failure failure(IOTesting::Operation::ToPath, IO::ErrIO);
    location.SetFromIOLocation(IO::Location("/data"));
  }
  EXPECT_EQ(location.GetPath().GetLength(), -1);
}

TEST(ZR_Location, FoldersAndFilesAreToldApartWithoutCreatingAnything) {
  // Taken before base exists, so the count at the end has to be exactly one higher.
  int64_t liveLocations = IOTesting::LiveLocationCount();
  IO::Location base = IOTesting::NewTestFolder();
  std::string folder;
  ASSERT_EQ(base.ToPath(folder), NoError);
  std::ofstream(base.ToNative() + "/file.txt") << "x";
  // The folder object is a temporary that is gone after this statement; the cases need only the
  // directory on disk.
  IO::Folder(IO::Location((folder + "/sub").c_str()), IO::Folder::Create);

  struct Case {
    std::string path;
    bool isFolder;
    bool fileExists;
  } cases[] = {
      {folder, true, false},
      {folder + "/sub", true, false},
      {folder + "\\sub\\", true, false},
      {folder + "/file.txt", false, true},
      {folder + "\\file.txt", false, true},
      {folder + "/missing.txt", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    // Each query gets its own temporary location, so one that stayed alive would show in the count
    // at the end. A folder is not an existing file to either file query, and backslashes or a
    // trailing separator do not change the answer.
    EXPECT_EQ(ZR_Location(c.path.c_str()).IsFolder(), c.isFolder) << c.path;
    EXPECT_EQ(ZR_FileExists(ZR_Location(c.path.c_str())), c.fileExists) << c.path;
    EXPECT_EQ(ZR_FileExistsAt(c.path.c_str()), c.fileExists) << c.path;
  }
  EXPECT_FALSE(ZR_FileExistsAt((folder + "/missing.txt").c_str()));  // asking did not create it
  EXPECT_EQ(IOTesting::LiveLocationCount(), liveLocations + 1);     // only `base` is left
}

}  // namespace
