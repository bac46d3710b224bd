/*
 * Checks the settings tables, 0 for the shared file and 1 for the add-on's own, and the plain file
 * functions beneath them. ZR_ReadSettings fills a table from its file, ZR_SetSetting changes the
 * table, ZR_WriteSettings writes it out, and ZR_SaveSetting does both of the latter. On disk the
 * two halves of every byte are swapped, so tests store and compare the plain form, in which an
 * entry reads "$name: value" and ends with CR LF.
 */
#include "AddonFrameFixture.h"

namespace {

using Settings = AddonFrame;

std::string Value(int16_t table, const char* name) {
  ZR_String value;
  return ZR_GetSetting(table, name, &value, false) ? value.GetText() : "<none>";
}

TEST_F(Settings, OneEntryIsWrittenAsTheFourteenSwappedBytes) {
  ASSERT_TRUE(ZR_SaveSetting(0, "Language", "3", true));
  // The plain text is "$Language: 3" with CR LF: '$' is 0x24 and becomes 0x42, 'L' is 0x4C and
  // becomes 0xC4.
  const unsigned char expected[] = {0x42, 0xC4, 0x16, 0xE6, 0x76, 0x57, 0x16, 0x76, 0x56, 0xA3, 0x02, 0x33, 0xD0, 0xA0};
  EXPECT_EQ(ReadBytes(SharedFile()), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
  ASSERT_TRUE(ZR_SaveSetting(0, "Language_Ext", "-1", true));
  EXPECT_EQ(SharedPlainText(), "$Language: 3\r\n$Language_Ext: -1\r\n");
}

// A '#' after a line break marks the value as going on, so "a\r\nb" is stored as "a\r\n#b". CR LF
// counts as one break and gets one '#', while a lone CR or LF gets its own.
TEST_F(Settings, ValuesWithLineBreaksRoundTrip) {
  struct Case { const char* value; const char* plain; } cases[] = {
      {"a\r\nb", "a\r\n#b"},
      {"ends with a break\r\n", "ends with a break\r\n#"},
      {"two\r\n\r\nbreaks", "two\r\n#\r\n#breaks"},
      {"lone\rcr and lone\nlf", "lone\r#cr and lone\n#lf"},
      {"", ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ZR_SaveSetting(1, "Value", c.value, true));
    // A second entry shows that the value before it ends where it should. Later rounds change both
    // entries in place, so their order stays.
    ASSERT_TRUE(ZR_SaveSetting(1, "After", "x", true));
    EXPECT_EQ(Swap(ReadBytes(home / "settings" / "Test_10.cfg")), std::string("$Value: ") + c.plain + "\r\n$After: x\r\n");
    // Reads the file again, so the values compared below do not come from the table in memory.
    ASSERT_TRUE(ZR_ReadSettings(1, false));
    EXPECT_EQ(Value(1, "Value"), c.value);
    EXPECT_EQ(Value(1, "After"), "x");
  }
}

TEST_F(Settings, ALastEntryWithoutItsLineEndIsDroppedAndTheReadSucceeds) {
  StoreShared("$Language: 2\r\n$Language_Ext: 8");
  ASSERT_TRUE(ZR_ReadSettings(0, false));
  EXPECT_EQ(Value(0, "Language"), "2");
  EXPECT_EQ(Value(0, "Language_Ext"), "<none>");
  StoreShared("$a: 1\r\n$b:");  // ends before the value begins
  ASSERT_TRUE(ZR_ReadSettings(0, false));
  EXPECT_EQ(ZR_GetSettingsTable(0).GetCount(), 1);
}

// An entry counts only once the byte after its line break has shown that the value is over. In
// "$a: 1\r\n$b: 2\r\nc\r\n" the 'c' is found before b is complete, so only a is kept.
TEST_F(Settings, MalformedFilesAreRefusedKeepingTheEntriesBeforeTheFault) {
  struct Case { const char* name; std::string plain; int32_t kept; } cases[] = {
      {"first byte not $", "Language: 2\r\n", 0},
      {"empty name", "$: 2\r\n", 0},
      {"no colon", "$Language 2\r\n", 0},
      {"line break before another byte", "$a: 1\r\n$b: 2\r\nc\r\n", 1},
      {"zero byte after a line break", std::string("$a: 1\r\n\0$b: 2\r\n", 15), 1},
  };
  for (const Case& c : cases) {
    ZR_ReadSettings(0, false);  // an empty table, read
    StoreShared(c.plain);
    EXPECT_FALSE(ZR_ReadSettings(0, false)) << c.name;
    EXPECT_EQ(ZR_GetSettingsTable(0).GetCount(), c.kept) << c.name;
    // The table still counts as read, so a lookup does not read the bad file again.
    EXPECT_EQ(ZR_GetSetting(0, "x", nullptr, true), false) << c.name;
  }
}

// Both entries of a repeated name stay in the table, but lookups and changes reach only the first:
// setting 4 turns 2, 3 into 4, 3.
TEST_F(Settings, NamesCompareExactlyAndTheFirstOfANameWins) {
  StoreShared("$Language: 2\r\n$Language: 3\r\n");
  ASSERT_TRUE(ZR_ReadSettings(0, false));
  EXPECT_EQ(Value(0, "Language"), "2");
  EXPECT_EQ(Value(0, "language"), "<none>");
  EXPECT_TRUE(ZR_SetSetting(0, "Language", "4", false));
  EXPECT_EQ(ZR_GetSettingsTable(0)[0].value.GetText(), std::string("4"));
  EXPECT_EQ(ZR_GetSettingsTable(0)[1].value.GetText(), std::string("3"));
}

TEST_F(Settings, SettingWithoutCreateLeavesAMissingNameOut) {
  // True does not mean stored: without create, a missing name is no failure and adds nothing.
  EXPECT_TRUE(ZR_SetSetting(0, "Missing", "1", false));
  EXPECT_EQ(ZR_GetSettingsTable(0).GetCount(), 0);
  EXPECT_TRUE(ZR_SetSetting(0, "Missing", "1", true));
  EXPECT_EQ(Value(0, "Missing"), "1");
}

TEST_F(Settings, AMissingFileIsAnEmptyTable) {
  EXPECT_TRUE(ZR_ReadSettings(0, false));
  EXPECT_EQ(ZR_GetSettingsTable(0).GetCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(SharedFile()));  // reading creates nothing
}

TEST_F(Settings, FilesOverTheReadersLimitAreRefusedAndLargerTablesAreNotWritten) {
  // The largest file the reader takes: one entry filling exactly 99998 bytes.
  std::string name = "Big";
  // Takes off the '$', the name, the colon with its blank and the CR LF: 99998 - 1 - 3 - 2 - 2
  // leaves 99990 characters.
  std::string value(ZR_SettingsFileLimit - 1 - name.size() - 2 - 2, 'v');
  std::string plain = "$" + name + ": " + value + "\r\n";
  ASSERT_EQ(plain.size(), static_cast<std::size_t>(ZR_SettingsFileLimit));
  StoreShared(plain);
  ASSERT_TRUE(ZR_ReadSettings(0, false));
  EXPECT_EQ(Value(0, "Big").size(), value.size());
  ASSERT_TRUE(ZR_WriteSettings(0));  // what was read can be written back
  EXPECT_EQ(SharedPlainText(), plain);

  StoreShared(plain + "$");  // one byte more
  EXPECT_FALSE(ZR_ReadSettings(0, false));

  ZR_ReadSettings(0, false);
  StoreShared("$Kept: 1\r\n");
  ASSERT_TRUE(ZR_ReadSettings(0, false));
  // One more character makes this entry alone 99999 bytes, so the table holds it but the write is
  // refused.
  ZR_SetSetting(0, "Big", (value + "v").c_str(), true);
  EXPECT_FALSE(ZR_WriteSettings(0));
  EXPECT_EQ(SharedPlainText(), "$Kept: 1\r\n");  // the file keeps what it held
}

TEST_F(Settings, FailuresOfTheFileLayerAreAnsweredAsFalse) {
  {
    // The failure lasts as long as this object, hence the separate blocks.
    IOTesting::Failure failure(IOTesting::Operation::SpecialFolder, IO::ErrIO);
    ZR_String path;
    EXPECT_NE(ZR_GetSettingsPath(0, path), NoError);
    EXPECT_EQ(path.GetLength(), 0);
  }
  {
    IOTesting::Failure failure(IOTesting::Operation::Write, IO::ErrIO);
    EXPECT_FALSE(ZR_SaveSetting(0, "Language", "2", true));
    // The table is changed before the write is tried, so after a failed save memory and file
    // differ.
    EXPECT_EQ(Value(0, "Language"), "2");  // the table keeps the new value
  }
  IOTesting::ShortenNext(IOTesting::Operation::Write, 3);
  EXPECT_FALSE(ZR_WriteSettings(0));  // a short write is no success
  ZR_AddOn.settingsName = "";
  EXPECT_FALSE(ZR_SaveSetting(1, "x", "1", true));
}

// The last two arguments of ZR_WriteFile are append and create. Without create a missing file is
// answered with 6; with append "de" lands behind "abc".
TEST_F(Settings, WritingAFileWithoutCreateNeedsTheFile) {
  std::string path = (home / "plain.txt").string();
  EXPECT_EQ(ZR_WriteFile(path.c_str(), "abc", 3, false, false), 6);
  EXPECT_EQ(ZR_WriteFile(path.c_str(), "abc", 3, false, true), 0);
  EXPECT_EQ(ZR_WriteFile(path.c_str(), "de", 2, true, false), 0);
  char buffer[8] = {};
  // A count of 0 asks for the whole file and comes back as the number of bytes read, here 5.
  int32_t count = 0;
  bool exists = false;
  EXPECT_EQ(ZR_ReadFile(path.c_str(), buffer, sizeof buffer, count, &exists, 0), 0);
  EXPECT_TRUE(exists);
  EXPECT_EQ(std::string(buffer, count), "abcde");
  // Two bytes from position 3 of "abcde" are "de".
  count = 2;
  EXPECT_EQ(ZR_ReadFile(path.c_str(), buffer, sizeof buffer, count, nullptr, 3), 0);
  EXPECT_EQ(std::string(buffer, count), "de");
  count = 0;
  EXPECT_EQ(ZR_ReadFile(path.c_str(), buffer, 4, count, nullptr, 0), 6);  // more than the buffer holds
  EXPECT_EQ(count, 0);
  // A missing file also answers 0, so only the exists flag tells it from an empty one.
  EXPECT_EQ(ZR_ReadFile((home / "none").string().c_str(), buffer, 4, count, &exists, 0), 0);
  EXPECT_FALSE(exists);
}

}  // namespace
