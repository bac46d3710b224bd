/*
 * Checks how the stored values Language and Language_Ext become a list offset, and how texts are
 * then read at a base list number plus that offset. A test stores entries in the shared file,
 * calls ZR_LoadLanguage, which sets the globals ZR_Language and ZR_LanguageOffset, and looks texts
 * up through them. The custom language takes its texts from a file in the add-on folder, which has
 * to be loaded before value 8 is accepted. The last test covers the splitting of a text into
 * lines.
 */
#include "AddonFrameFixture.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/gsroot/ResourceManager.h"

namespace {

using Language = AddonFrame;

// A base number: the language offset is added to it, so English is list 32521 and French is 32522.
constexpr int16_t kList = 32520;  // a three-entry list of this test program (One, Two, Three in English)

// Copies the text into a std::string before the temporary ZR_String is gone, so the tests compare
// contents and not pointers.
std::string Text(int16_t list, int32_t index) { return ZR_GetLangString(list, index).GetText(); }

// An invalid value stays visible in ZR_Language, but the offset falls back to 1: a stored 7 gives
// language 7, offset 1 and the answer false.
TEST_F(Language, StoredValuesGiveTheirOffset) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> stored;
    uint16_t language;
    int16_t offset;
    bool valid;
  } cases[] = {
      {{}, 1, 1, true},                                          // nothing stored: English
      {{{"Language", "3"}}, 3, 3, true},                         // German
      {{{"Language", "0"}, {"Language_Ext", "-1"}}, 0, 0, true},
      {{{"Language", "7"}}, 7, 1, false},
      {{{"Language", "abc"}}, 65535, 1, false},                  // no digit: 2147483647, low 16 bits 65535
      {{{"Language", "-1"}}, 65535, 1, false},
      {{{"Language", "8"}}, 8, 1, false},                        // the custom language without custom texts
  };
  for (const Case& c : cases) {
    SaveShared(c.stored);
    // The label is the first stored value; the case without entries has no element 0 to read.
    const std::string stored = c.stored.empty() ? "nothing" : c.stored[0].second;
    EXPECT_EQ(ZR_LoadLanguage(true), c.valid) << stored;
    EXPECT_EQ(ZR_Language, c.language) << stored;
    EXPECT_EQ(ZR_LanguageOffset, c.offset) << stored;
  }
}

TEST_F(Language, SavingWritesBothValuesAsSigned16BitNumbers) {
  ZR_Language = 2;
  ZR_Language_Ext = ZR_NoExtendedLanguage;
  ZR_SaveLanguage();
  EXPECT_EQ(SharedPlainText(), "$Language_Ext: -1\r\n$Language: 2\r\n");
  // Changed in memory only, so the 2 expected after the load must have come from the file.
  ZR_Language = 1;
  ASSERT_TRUE(ZR_LoadLanguage(true));
  EXPECT_EQ(ZR_Language, 2);
  EXPECT_EQ(ZR_Language_Ext, ZR_NoExtendedLanguage);
}

TEST_F(Language, EntriesComeFromTheListOfTheLanguage) {
  SaveShared({{"Language", "2"}});
  ASSERT_TRUE(ZR_LoadLanguage(true));
  EXPECT_EQ(Text(kList + ZR_LanguageOffset, 2), "Deux");
  EXPECT_EQ(Text(ZR_CommonStringList(), 5), "Annuler");
  // The common lists are numbered the same way: 32710 plus offset 2 here, plus 1 for English and
  // plus 8 for the custom language.
  EXPECT_EQ(ZR_CommonStringList(), 32712);
  EXPECT_EQ(Text(kList + 1, 4), "");      // no such entry
  EXPECT_EQ(Text(kList + 1, 0), "");
  EXPECT_EQ(Text(32600, 1), "");          // no such list
  EXPECT_EQ(Text(ZR_CommonStringBase + 4, 16), "\xA1Objeto creado con \xE9xito!");  // Windows-1252
  // The add-on's module is active only for the read.
  EXPECT_EQ(RS::CurrentModule(), RS::NoModule);
}

// Although the load answers false, the offset it leaves is usable: 1, which leads to list 32711.
TEST_F(Language, TheCommonListOfAnInvalidStoredValueIsTheEnglishOne) {
  SaveShared({{"Language", "7"}});
  EXPECT_FALSE(ZR_LoadLanguage(true));
  EXPECT_EQ(ZR_CommonStringList(), 32711);
  EXPECT_EQ(Text(ZR_CommonStringList(), 5), "Cancel");
}

class CustomLanguage : public AddonFrame {
protected:
  void WriteCustomFile(const std::string& text) { WriteBytes(AddonFolder() / "Test_10_Custom.txt", text); }
  // The 6 counts the numbers in kTable, not its groups of three. The bare file name is found in
  // the add-on folder, where WriteCustomFile puts it.
  bool Load() { return ZR_LoadCustomLanguage("Test_10_Custom.txt", kTable, 6); }
  // Groups of three that start with a base list and its first entry number. The file's lines after
  // the first are given out in this order.
  static constexpr int16_t kTable[] = {kList, 1, 3, 32530, 1, 2};
};

TEST_F(CustomLanguage, IsChosenByTheCustomValueAndReadEntryByEntryWithEnglishFallbacks) {
  // Two texts for the first list (the second empty), then the file ends.
  WriteCustomFile("Pirate\r\nAhoy\\nmatey\r\n\r\n");
  // Must come before ZR_LoadLanguage: without custom texts a stored 8 is refused and the offset
  // becomes 1. The file's first line is the language's name, not a text.
  ASSERT_TRUE(Load());
  EXPECT_EQ(ZR_CustomTexts.GetName().GetText(), std::string("Pirate"));
  SaveShared({{"Language_Ext", "8"}, {"Language", "8"}});
  ASSERT_TRUE(ZR_LoadLanguage(true));
  ASSERT_EQ(ZR_LanguageOffset, 8);
  EXPECT_TRUE(ZR_CustomLanguageActive());
  EXPECT_EQ(Text(kList + ZR_LanguageOffset, 1), "Ahoy\nmatey");  // the escape is a line feed
  EXPECT_EQ(Text(kList + ZR_LanguageOffset, 2), "Two");          // an empty custom text: English
  EXPECT_EQ(Text(kList + ZR_LanguageOffset, 3), "Three");        // past the file's end: English
  // The file ended within the first list, so nothing was left for 32530 and its English entry
  // answers.
  EXPECT_EQ(Text(32530 + ZR_LanguageOffset, 2), "Second");
  EXPECT_EQ(ZR_CommonStringList(), 32718);
  EXPECT_EQ(Text(ZR_CommonStringList(), 5), "Cancel");           // no custom texts for it: English
  // Either stored value selects it.
  SaveShared({{"Language", "8"}});
  EXPECT_TRUE(ZR_LoadLanguage(true));
  EXPECT_EQ(Text(kList + ZR_LanguageOffset, 1), "Ahoy\nmatey");
}

TEST_F(CustomLanguage, ABuiltInLanguageReadsItsOwnListsEvenWithTheExtendedValueLeftOver) {
  SaveShared({{"Language_Ext", "8"}, {"Language", "3"}});
  ASSERT_TRUE(ZR_LoadLanguage(true));  // no custom texts loaded
  // Language alone decides here: offset 3 leads to lists 32523 and 32713, and the extended 8 has
  // no effect.
  EXPECT_EQ(ZR_LanguageOffset, 3);
  EXPECT_EQ(Text(kList + ZR_LanguageOffset, 1), "Eins");
  EXPECT_EQ(Text(ZR_CommonStringList(), 5), "Abbrechen");
}

TEST_F(CustomLanguage, AMissingFileLoadsNothing) {
  EXPECT_FALSE(Load());
  EXPECT_EQ(ZR_CustomTexts.GetCount(), 0);
  // A successful load comes first, so that the failing one below has texts it could lose.
  WriteCustomFile("Pirate\nArr");
  ASSERT_TRUE(Load());
  std::filesystem::remove(AddonFolder() / "Test_10_Custom.txt");
  EXPECT_FALSE(Load());
  EXPECT_EQ(ZR_CustomTexts.GetCount(), 2);  // the texts stay as they were
}

TEST_F(CustomLanguage, TextsLongerThanTheReadingBufferAreCut) {
  std::string longText(1500, 'x');
  WriteCustomFile("Long\n" + longText + "\n");
  ASSERT_TRUE(Load());
  // Sets the globals directly, without a shared file; the offset is then computed from them.
  ZR_Language = ZR_Language_Ext = ZR_CustomLanguageValue;
  ASSERT_TRUE(ZR_ComputeLanguageOffset());
  // Eight spare bytes filled with '#' follow the space the reader may use, so a write past its
  // limit would show.
  char buffer[ZR_LangStringBufferSize + 8];
  std::memset(buffer, '#', sizeof buffer);
  ZR_LoadLangString(buffer, kList + 8, 1);
  EXPECT_EQ(std::strlen(buffer), static_cast<std::size_t>(ZR_LangStringBufferSize - 1));
  EXPECT_EQ(buffer[ZR_LangStringBufferSize], '#');  // nothing written past the buffer
  // Only the copy in the caller's buffer is cut; the loaded text keeps its full length.
  EXPECT_EQ(ZR_CustomTexts.Find(kList, 1).GetLength(), 1500);
}

// The first text line goes to the entry number the triple starts with, here 3 and not 1. Find
// answers an empty text for an entry or a list it does not hold.
TEST_F(CustomLanguage, RecordsKeepEntryNumbersWhenATripleStartsPastTheFirstEntry) {
  WriteCustomFile("Pirate\nThird\n");
  const int16_t table[] = {kList, 3, 3};
  ASSERT_TRUE(ZR_LoadCustomLanguage("Test_10_Custom.txt", table, 3));
  EXPECT_EQ(ZR_CustomTexts.Find(kList, 3).GetText(), std::string("Third"));
  EXPECT_EQ(ZR_CustomTexts.Find(kList, 1).GetText(), std::string(""));
  EXPECT_EQ(ZR_CustomTexts.Find(kList, 4).GetText(), std::string(""));
  EXPECT_EQ(ZR_CustomTexts.Find(32530, 1).GetText(), std::string(""));
}

// A CR directly followed by LF is one line end, so "a\r\nb\rc\nd" gives four lines. A text that
// ends with a line end gives one more, empty line, and a null or empty text gives a single empty
// line.
TEST(SplitLines, EveryKindOfLineEndEndsALine) {
  struct Case { const char* text; bool strip; std::vector<std::string> lines; } cases[] = {
      {nullptr, true, {""}},
      {"", true, {""}},
      {"a\r\nb\rc\nd", true, {"a", "b", "c", "d"}},
      {"a\r\nb\rc\nd", false, {"a\r\n", "b\r", "c\n", "d"}},
      {"x\n", true, {"x", ""}},
      {"\n\r\n", true, {"", "", ""}},
  };
  for (const Case& c : cases) {
    ZR_List<ZR_String> lines;
    // An entry from before the call: the comparison fails unless ZR_SplitLines empties the list
    // first.
    lines.Insert(ZR_String("left over"), -1);
    ZR_SplitLines(ZR_String(c.text), lines, c.strip);
    std::vector<std::string> got;
    for (int32_t i = 0; i < lines.GetCount(); ++i)
      got.push_back(lines[i].GetText());
    EXPECT_EQ(got, c.lines) << (c.text ? c.text : "(null)");
  }
}

}  // namespace
