/*
 * Checks how IO::Location takes text apart and puts it together again. A location is built from
 * one-byte text, changed component by component, and read back either as a UTF-8 native path or,
 * through ToPath, as one-byte text again. Calls that can fail return an error code, so the tests
 * check both the code and the value left behind. The last test also uses IOTesting's count of live
 * objects and its planned failures.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/io/IOErrors.h"
#include "host/io/IOTesting.h"
#include "host/io/Location.h"

namespace {

TEST(Location, ParsesSlashAndBackslashPathsAndDropsOneTrailingSeparator) {
  struct Case {
    const char* text;
    const char* native;
  } cases[] = {
      {"/data/plan.dxf", "/data/plan.dxf"},
      {"C:\\Data\\plan.dxf", "C:/Data/plan.dxf"},
      {"/data/", "/data"},
      {"C:\\Data\\", "C:/Data"},
      {"/", "/"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IO::Location(c.text).ToNative(), c.native) << c.text;
  // The cast gives nullptr the type const char*, so the constructor taking C text is the one
  // tested; it must accept null and give an empty location.
  EXPECT_TRUE(IO::Location(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(Location, ComponentsAreAppendedReadAndDeleted) {
  IO::Location location("/data");
  ASSERT_EQ(location.AppendName("sub\\plan.dxf"), NoError);
  EXPECT_EQ(location.ToNative(), "/data/sub/plan.dxf");
  std::string name;
  ASSERT_EQ(location.GetLastName(name), NoError);
  EXPECT_EQ(name, "plan.dxf");
  ASSERT_EQ(location.DeleteLastName(), NoError);
  EXPECT_EQ(location.ToNative(), "/data/sub");

  EXPECT_EQ(location.AppendName(""), IO::ErrIO);
  EXPECT_EQ(location.AppendName(nullptr), IO::ErrIO);

  // Deleting the last name of "/a" leaves the root "/", not an empty path, while the relative "a"
  // leaves nothing.
  struct Case {
    const char* path;
    const char* parent;
  } parents[] = {{"/a/b", "/a"}, {"/a", "/"}, {"a", ""}};
  for (const Case& c : parents) {
    IO::Location l(c.path);
    ASSERT_EQ(l.DeleteLastName(), NoError) << c.path;
    EXPECT_EQ(l.ToNative(), c.parent) << c.path;
  }
  IO::Location root("/"), empty;
  EXPECT_EQ(root.DeleteLastName(), IO::ErrNotFound);
  EXPECT_EQ(empty.DeleteLastName(), IO::ErrNotFound);
  EXPECT_EQ(empty.GetLastName(name), IO::ErrNotFound);
}

TEST(Location, EightBitTextMapsToNativeAndBackExactly) {
  // The hex escape ends at the dot; a letter from a to f there would be read as part of it. The
  // single byte E9 becomes the two bytes C3 A9 in the native path.
  IO::Location location("/data/caf\xE9.txt");  // é in Windows-1252
  EXPECT_EQ(location.ToNative(), "/data/caf\xC3\xA9.txt");
  std::string text;
  ASSERT_EQ(location.ToPath(text), NoError);
  EXPECT_EQ(text, "/data/caf\xE9.txt");

  // A native name with a character the code page lacks cannot be handed to an add-on.
  IO::Location cyrillic = IO::Location::FromNative("/data/\xD0\xB6");
  // Set beforehand so that the check below shows a failed ToPath leaving its output alone.
  text = "unchanged";
  EXPECT_EQ(cyrillic.ToPath(text), IO::ErrIO);
  EXPECT_EQ(text, "unchanged");
}

TEST(Location, LiveObjectsAreCountedAndToPathCanBeBroken) {
  int64_t before = IOTesting::LiveLocationCount();
  {
    IO::Location a("/x");
    IO::Location b = a;
    // The moved-from b still counts until its scope ends, hence three live objects and not two.
    IO::Location c = std::move(b);
    EXPECT_EQ(IOTesting::LiveLocationCount(), before + 3);
    std::string text;
    IOTesting::Failure failure(IOTesting::Operation::ToPath, IO::ErrNotFound);
    EXPECT_EQ(c.ToPath(text), IO::ErrNotFound);
    EXPECT_EQ(c.ToPath(text), NoError);  // only the next call fails
  }
  EXPECT_EQ(IOTesting::LiveLocationCount(), before);
}

}  // namespace
