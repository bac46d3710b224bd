// The survey's text helpers: the bounded copy, the comparison, and a note's storage form.
#include <gtest/gtest.h>

#include <string>

#include "survey/geometry/SurveyText.h"

namespace {

// Checks the text helpers on C strings and fixed character arrays. The comparison gives 0 for
// equal texts, the length difference when lengths differ, and 1 for different texts of equal
// length. Escaping and unescaping are inverse steps for a short note, and both cut a long one to
// the room available.
TEST(SurveyText, CompareTextAnswersEqualLengthDifferenceOrOne) {
  struct Case {
    const char* a;
    const char* b;
    int answer;
  } cases[] = {{"ab", "ab", 0}, {"ab", "abc", -1}, {"abc", "a", 2}, {"ab", "ac", 1}, {"", "", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CompareText(c.a, c.b), c.answer) << c.a << " / " << c.b;
}

// The capacity comes from the array type: four characters hold three and the closing zero. A null
// source empties the destination.
TEST(SurveyText, StrCopyCopiesAtMostWhatTheDestinationHolds) {
  char small[4] = {'x', 'x', 'x', 'x'};
  ZR_StrCopy(small, "abcdef");
  EXPECT_STREQ(small, "abc");
  ZR_StrCopy(small, nullptr);
  EXPECT_STREQ(small, "");
  char big[16];
  EXPECT_EQ(ZR_StrCopy(big, "note"), big);
  EXPECT_STREQ(big, "note");
}

TEST(SurveyText, NotesKeepTheirLineBreaksEscaped) {
  char stored[SurveyTextSize];
  // The carriage return becomes a backslash and n, and a closing backslash and x ends every stored
  // note, even an empty one.
  EscapeLineBreaks("ab\rcd", stored);
  EXPECT_STREQ(stored, "ab\\ncd\\x");
  char back[SurveyTextSize];
  UnescapeLineBreaks(stored, back, sizeof back);
  EXPECT_STREQ(back, "ab\rcd");

  EscapeLineBreaks("", stored);
  EXPECT_STREQ(stored, "\\x");
  UnescapeLineBreaks("", back, sizeof back);
  EXPECT_STREQ(back, "");
  UnescapeLineBreaks("a\\", back, sizeof back);
  EXPECT_STREQ(back, "a") << "a trailing backslash is dropped";
  UnescapeLineBreaks("a\\qb", back, sizeof back);
  EXPECT_STREQ(back, "ab") << "a backslash and the character after it are dropped";
}

TEST(SurveyText, ALongNoteKeepsItsFirst252AndItsLastCharacter) {
  std::string note(299, 'a');
  note += 'Z';
  char stored[SurveyTextSize];
  EscapeLineBreaks(note.c_str(), stored);
  // The 300 characters shrink to 252 + 1 + 2 = 255, the closing escape included.
  EXPECT_EQ(std::string(stored), std::string(252, 'a') + "Z\\x");
  EXPECT_EQ(std::string(stored).size(), 255u);

  // A line break at the end of the room overwrites the last position with its "n".
  std::string broken(260, 'b');
  broken += '\r';
  EscapeLineBreaks(broken.c_str(), stored);
  EXPECT_EQ(std::string(stored), std::string(252, 'b') + "n\\x");

  // Exactly 252 characters fill the positions before the closing escape.
  EscapeLineBreaks(std::string(252, 'c').c_str(), stored);
  EXPECT_EQ(std::string(stored), std::string(252, 'c') + "\\x");

  char small[4];
  UnescapeLineBreaks("abcdef", small, sizeof small);
  EXPECT_STREQ(small, "abc");
}

}  // namespace
