/*
 * Exercises ZR_String from construction to number formatting, and checks block ownership as well
 * as text. Most value checks are rows of a StringCase table: CheckAll calls the row's lambda to
 * build a string, and Is compares its length and characters with an Expected. Ownership tests read
 * LiveBlockCount, run their strings in an inner scope, and compare the count again once the
 * destructors have run, so the closing check must stay outside that scope. Tests of failing memory
 * hold a GSRootTesting::AllocationFailure, which makes allocations fail for as long as it lives.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/OutOfMemoryException.h"

namespace {

// What a test expects of a string: no text at all, or exactly this text.
struct Expected {
  // When this is false, Is returns before it reads the text member, so that member's value does
  // not matter.
  bool hasText;
  std::string text;
};
const Expected kNoText{false, ""};
Expected Text(const std::string& text) { return {true, text}; }

::testing::AssertionResult Is(const ZR_String& s, const Expected& e) {
  // Both no text and the empty text read as "", so the length decides: -1 for no text, 0 for the
  // empty text. A failure message that shows "" therefore means the empty text was found where no
  // text was expected.
  if (!e.hasText) {
    if (s.GetLength() == -1 && std::strcmp(s.GetText(), "") == 0)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected no text, got \"" << s.GetText() << "\"";
  }
  // The length is compared as well as the characters, because comparing against GetText stops at
  // the first NUL and would miss a stored length that disagrees with the text.
  if (s.GetLength() == static_cast<int32_t>(e.text.size()) && e.text == s.GetText())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected \"" << e.text << "\", got length " << s.GetLength()
                                       << " \"" << s.GetText() << "\"";
}

struct StringCase {
  const char* name;
  // A function rather than a ready string, so the operation under test runs inside CheckAll.
  // Strings that a lambda captures by reference must still be alive then.
  std::function<ZR_String()> make;
  Expected expected;
};

// EXPECT rather than ASSERT lets the remaining rows run after one fails; the row's name in the
// message tells which one it was.
void CheckAll(const std::vector<StringCase>& cases) {
  for (const auto& c : cases)
    EXPECT_TRUE(Is(c.make(), c.expected)) << c.name;
}

ZR_String NoText() { return ZR_String(); }

}  // namespace

TEST(ZR_String, NoTextDiffersFromTheEmptyText) {
  ZR_String none;
  ZR_String empty = "";
  EXPECT_EQ(none.GetLength(), -1);
  EXPECT_STREQ(none.GetText(), "");
  EXPECT_EQ(empty.GetLength(), 0);
  // The cast selects the char constructor. A bare nullptr would fit the UTF-16 constructor just as
  // well and be ambiguous.
  EXPECT_TRUE(Is(ZR_String(static_cast<const char*>(nullptr)), kNoText));
  EXPECT_TRUE(Is(ZR_String(none), kNoText));
  EXPECT_TRUE(Is(ZR_String(empty), Text("")));
}

// A count is an upper bound: 10 characters of "ab" give "ab", 0 gives the empty text, and a
// negative count or a null source gives no text. UTF-16 is narrowed to one byte per character, so
// U+20AC becomes byte 80 and a character with no byte of its own becomes '?'. In the own-text rows
// the source points into the receiver's block, which must not be freed or overwritten before it
// has been read.
TEST(ZR_String, ConstructionAndAssignment) {
  CheckAll({
      {"first n characters", [] { return ZR_String("abcdef", 3); }, Text("abc")},
      {"n beyond the terminator", [] { return ZR_String("ab", 10); }, Text("ab")},
      {"n = 0", [] { return ZR_String("ab", 0); }, Text("")},
      {"n < 0", [] { return ZR_String("ab", -1); }, kNoText},
      {"null with n", [] { return ZR_String(nullptr, 3); }, kNoText},
      {"UTF-16 with accents", [] { return ZR_String(u"caf\u00E9 \u20AC"); }, Text("caf\xE9 \x80")},
      {"UTF-16 outside the code page", [] { return ZR_String(u"a\u4E2Db"); }, Text("a?b")},
      {"UTF-16 null", [] { return ZR_String(static_cast<const char16_t*>(nullptr)); }, kNoText},
      {"Assign first n", [] { ZR_String s = "x"; s.Assign("hello", 4); return s; }, Text("hell")},
      {"Assign n = 0", [] { ZR_String s = "x"; s.Assign("hello", 0); return s; }, Text("")},
      {"Assign n < 0", [] { ZR_String s = "x"; s.Assign("hello", -2); return s; }, kNoText},
      {"Assign null", [] { ZR_String s = "x"; s.Assign(nullptr, 2); return s; }, kNoText},
      {"Assign from own text", [] { ZR_String s = "abcdef"; s.Assign(s.GetText() + 2, 3); return s; }, Text("cde")},
      {"assign null text", [] { ZR_String s = "x"; s = nullptr; return s; }, kNoText},
      {"assign own tail", [] { ZR_String s = "abc"; s = s.GetText() + 1; return s; }, Text("bc")},
      {"self-assignment", [] { ZR_String s = "abc"; ZR_String& r = s; s = r; return s; }, Text("abc")},
      {"assign no text", [] { ZR_String s = "abc"; s = NoText(); return s; }, kNoText},
  });
}

TEST(ZR_String, TakesOverAnAllocatedBlock) {
  // Read before the inner scope opens, so that the last check sees the count after the string's
  // destructor has run.
  int64_t before = GSRootTesting::LiveBlockCount();
  {
    // Four bytes hold the three letters and the terminator, which the memcpy below copies along
    // with them.
    char* block = ZR_AllocBuffer(4);
    std::memcpy(block, "xyz", 4);
    // With false as second argument the string adopts the block instead of copying it. From here
    // the string frees it, so the test must not.
    ZR_String s(block, false);
    // EXPECT_EQ on char pointers compares addresses, not characters, which is what shows that no
    // copy was made. The sharing tests below rely on the same difference between EXPECT_EQ and
    // EXPECT_STREQ.
    EXPECT_EQ(s.GetText(), block);
  }
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
}

// Empty texts take no block of their own, however they are made, and a text grown from one does.
TEST(ZR_String, EmptyTextsTakeNoBlock) {
  const int64_t before = GSRootTesting::LiveBlockCount();
  {
    ZR_String a = "";
    ZR_String b = a;
    ZR_String c = ZR_String("abc", 0) + "";
    ZR_String d('\0');
    ZR_String e = ZR_String("abc").Mid(1, 0);
    ZR_String f;
    // A count of 0 means the whole part, so this joins three empty texts and must give the empty
    // text rather than no text.
    f.AssignParts("", 0, "", 0, "", 0);
    for (const ZR_String* s : {&a, &b, &c, &d, &e, &f})
      EXPECT_EQ(s->GetLength(), 0);
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
    // Growing b takes one block, and assigning it to a makes a deep copy in a second one, hence
    // before + 2 below.
    b += "x";
    a = b;
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), before + 2);
    EXPECT_STREQ(a.GetText(), "x");
    // c was made empty like b, so it would show if growing b had written into storage that empty
    // texts have in common.
    EXPECT_STREQ(c.GetText(), "");
  }
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
}

TEST(ZR_String, CopiesNeverShareABlock) {
  ZR_String a = "abc";
  ZR_String b = a;
  ZR_String c;
  c = a;
  EXPECT_NE(a.GetText(), b.GetText());
  EXPECT_NE(a.GetText(), c.GetText());
  // Changing the original after both kinds of copy, by constructor and by assignment, must leave
  // the two copies untouched.
  a += "d";
  EXPECT_STREQ(b.GetText(), "abc");
  EXPECT_STREQ(c.GetText(), "abc");
}

// A shared text is one block for all its holders, freed with the last; changing a holder gives that
// one a block of its own and leaves the others' text as it was.
TEST(ZR_String, SharedTextsHoldOneBlockUntilTheLastGoes) {
  const int64_t before = GSRootTesting::LiveBlockCount();
  {
    ZR_String source = "ID-00042";
    ZR_String first = source.Shared();
    // One block belongs to source and one is the new shared block: an ordinary string is not
    // turned into a shared one, its text is copied once.
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), before + 2);
    EXPECT_NE(first.GetText(), source.GetText());
    // Sharing a holder, or a holder of a holder, returns the same block, so the count stays at
    // before + 2 and the three addresses are equal.
    ZR_String second = first.Shared();
    ZR_String third = second.Shared();
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), before + 2);
    EXPECT_EQ(second.GetText(), first.GetText());
    EXPECT_EQ(third.GetText(), first.GetText());
    EXPECT_EQ(third.GetLength(), 8);

    // Ordinary copies of a shared text are deep, as every copy is.
    ZR_String copy = first;
    ZR_String assigned;
    assigned = first;
    EXPECT_NE(copy.GetText(), first.GetText());
    EXPECT_NE(assigned.GetText(), first.GetText());
    // The two blocks from before plus one each for copy and assigned.
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), before + 4);

    // Every way of changing a holder leaves the others alone.
    second += "x";
    // The first part points into the very block that third shares with the others. It gives "ID-",
    // cut to 3 characters, followed by the whole of "-" and the whole of "9", so "ID--9".
    third.AssignParts(third.GetText(), 3, "-", 0, "9", 0);
    ZR_String fourth = first.Shared();
    // The source lies inside the shared block, three characters in. The holder must read it before
    // letting go of the block, and must not shift the characters in place, since first still reads
    // them.
    fourth = fourth.GetText() + 3;
    ZR_String fifth = first.Shared();
    fifth.Assign(fifth.GetText(), 2);
    ZR_String sixth = first.Shared();
    sixth = 'q';
    // The lower-case text is made from a temporary holder of the shared block. Converting the
    // letters in place would change first too, which the next check would catch.
    const ZR_String lower = first.Shared().ToLower();
    EXPECT_STREQ(first.GetText(), "ID-00042");
    EXPECT_STREQ(second.GetText(), "ID-00042x");
    EXPECT_STREQ(third.GetText(), "ID--9");
    EXPECT_STREQ(fourth.GetText(), "00042");
    EXPECT_STREQ(fifth.GetText(), "ID");
    EXPECT_STREQ(sixth.GetText(), "q");
    EXPECT_STREQ(lower.GetText(), "id-00042");

    // The block outlives the string it was made from, and a moved holder takes its place.
    ZR_String kept = first.Shared();
    // Drops one holder while kept still has the block, so the text must survive and then pass to
    // moved.
    first = ZR_String();
    ZR_String moved = std::move(kept);
    EXPECT_STREQ(moved.GetText(), "ID-00042");
    EXPECT_TRUE(ZR_String::Equal(moved.GetText(), source.GetText()));
    // Equal texts are less in neither direction, whether their blocks are shared or not.
    EXPECT_FALSE(moved < source);
    EXPECT_FALSE(source < moved);
  }
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
}

// Sharing the empty text or no text takes no block; sharing a shared text takes none either, so it
// cannot fail for want of memory, while making a new shared block can.
TEST(ZR_String, SharingAllocatesOnlyANewSharedBlock) {
  const int64_t before = GSRootTesting::LiveBlockCount();
  {
    EXPECT_EQ(ZR_String("").Shared().GetLength(), 0);
    EXPECT_EQ(ZR_String().Shared().GetLength(), -1);
    EXPECT_EQ(ZR_String("abc", 0).Shared().GetLength(), 0);
    EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
    const ZR_String plain = "abc";
    const ZR_String shared = plain.Shared();
    // Stays in force to the end of the scope, so the sharing of shared below also runs while
    // allocations fail. Both strings had to be made before this line, as each needs a block.
    GSRootTesting::AllocationFailure failure;
    EXPECT_THROW(plain.Shared(), GS::OutOfMemoryException);
    ZR_String again = shared.Shared();
    EXPECT_STREQ(again.GetText(), "abc");
  }
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
}

// Each part comes with a count: 0 takes the whole part, a positive count takes at most that many
// characters, and one negative count makes the whole result no text. So "abc" with 1, "def" with 2
// and "ghi" with 3 give "a", "de" and "ghi". Null parts add nothing, and three of them leave the
// empty text. Parts may point into the receiver's own text, so it has to be read before it is
// replaced.
TEST(ZR_String, AssignParts) {
  CheckAll({
      {"three whole parts", [] { ZR_String s; s.AssignParts("ab", 0, "cd", 0, "ef", 0); return s; }, Text("abcdef")},
      {"counts cut parts", [] { ZR_String s; s.AssignParts("abc", 1, "def", 2, "ghi", 3); return s; }, Text("adeghi")},
      {"count beyond the part", [] { ZR_String s; s.AssignParts("ab", 9, nullptr, 0, "c", 5); return s; }, Text("abc")},
      {"null parts add nothing", [] { ZR_String s = "x"; s.AssignParts(nullptr, 0, nullptr, 0, nullptr, 0); return s; }, Text("")},
      {"a negative count", [] { ZR_String s = "x"; s.AssignParts("a", 0, "b", -1, "c", 0); return s; }, kNoText},
      {"parts of its own text",
       [] { ZR_String s = "hello world"; s.AssignParts(s.GetText() + 6, 0, " ", 0, s.GetText(), 5); return s; },
       Text("world hello")},
  });
}

// No text on either side makes the result no text, and a null pointer counts as no text; the empty
// text and character 0 add nothing. When a string is appended to itself or to its own tail, the
// source lies in the receiver's block, so it must stay readable until the new text is complete.
TEST(ZR_String, NoTextAbsorbsConcatenation) {
  CheckAll({
      {"append to no text", [] { ZR_String s; s += "abc"; return s; }, kNoText},
      {"append to the empty text", [] { ZR_String s = ""; s += "abc"; return s; }, Text("abc")},
      {"append no text", [] { ZR_String s = "abc"; s += NoText(); return s; }, kNoText},
      {"append null", [] { ZR_String s = "abc"; s += static_cast<const char*>(nullptr); return s; }, kNoText},
      {"append the empty text", [] { ZR_String s = "abc"; s += ""; return s; }, Text("abc")},
      {"append a character", [] { ZR_String s = "ab"; s += 'c'; return s; }, Text("abc")},
      {"append character 0", [] { ZR_String s = "ab"; s += '\0'; return s; }, Text("ab")},
      {"append a character to no text", [] { ZR_String s; s += 'c'; return s; }, kNoText},
      {"append itself", [] { ZR_String s = "ab"; s += s; return s; }, Text("abab")},
      {"append its own tail", [] { ZR_String s = "abc"; s += s.GetText() + 1; return s; }, Text("abcbc")},
      {"sum with no text", [] { return ZR_String("abc") + NoText(); }, kNoText},
      {"sum of no text and text", [] { return NoText() + "abc"; }, kNoText},
      {"sum with the empty text", [] { return ZR_String("abc") + ZR_String(""); }, Text("abc")},
      {"sum with null", [] { return ZR_String("abc") + static_cast<const char*>(nullptr); }, kNoText},
      {"sum", [] { return ZR_String("ab") + "cd"; }, Text("abcd")},
  });
}

// A start equal to the length gives the empty text, and one character further gives no text. Right
// takes its offset from the end first: Right(2, 1) of "abcde" drops "e" and then keeps "cd".
// Counts that reach too far are cut, negative ones give no text. Trim removes blanks only, or tabs
// as well when its argument is true.
TEST(ZR_String, Substrings) {
  // The lambdas below hold these two by reference, so they must outlive the CheckAll call.
  const ZR_String abcd = "abcd";
  const ZR_String abcde = "abcde";
  CheckAll({
      {"Mid cut at the end", [&] { return abcd.Mid(1, 10); }, Text("bcd")},
      {"Mid at the end", [&] { return abcd.Mid(4, 2); }, Text("")},
      {"Mid past the end", [&] { return abcd.Mid(5, 1); }, kNoText},
      {"Mid before the start", [&] { return abcd.Mid(-1, 1); }, kNoText},
      {"Mid negative count", [&] { return abcd.Mid(0, -1); }, kNoText},
      {"Mid of no text", [] { return NoText().Mid(0, 0); }, kNoText},
      {"Right with offset", [&] { return abcde.Right(2, 1); }, Text("cd")},
      {"Right cut at the start", [&] { return abcde.Right(10, 0); }, Text("abcde")},
      {"Right offset at the start", [&] { return abcde.Right(2, 5); }, Text("")},
      {"Right offset past the start", [&] { return abcde.Right(1, 6); }, kNoText},
      {"Right negative count", [&] { return abcde.Right(-1, 0); }, kNoText},
      {"Tail", [&] { return abcd.Tail(2); }, Text("cd")},
      {"Tail at the end", [&] { return abcd.Tail(4); }, Text("")},
      {"Tail past the end", [&] { return abcd.Tail(5); }, kNoText},
      {"Tail of no text", [] { return NoText().Tail(0); }, kNoText},
      {"Trim blanks", [] { return ZR_String("  a b  ").Trim(false); }, Text("a b")},
      {"Trim all blank", [] { return ZR_String("  ").Trim(false); }, Text("")},
      {"Trim keeps tabs", [] { return ZR_String("\tx ").Trim(false); }, Text("\tx")},
      {"Trim with tabs", [] { return ZR_String(" \tx\t ").Trim(true); }, Text("x")},
      {"Trim of no text", [] { return NoText().Trim(true); }, kNoText},
  });
}

TEST(ZR_String, Search) {
  struct Case {
    const char* name;
    // A ZR_String rather than a char pointer, so that a row can hold no text as well as a text.
    ZR_String text;
    const char* part;
    int32_t start;
    int32_t expected;
    int32_t expectedNoCase;
  };
  const std::vector<Case> cases = {
      {"first b", "abcb", "b", 0, 1, 1},
      {"b from 2", "abcb", "b", 2, 3, 3},
      {"start at the length", "abcb", "a", 4, -1, -1},
      {"negative start", "abcb", "a", -1, -1, -1},
      {"empty part", "abcb", "", 0, -1, -1},
      {"null part", "abcb", nullptr, 0, -1, -1},
      {"no text", ZR_String(), "a", 0, -1, -1},
      {"part running past the end", "abc", "cd", 0, -1, -1},
      {"case differs", "xAbC", "abc", 0, -1, 1},
      {"accented capitals", "caf\xC9", "\xE9", 0, -1, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text.Find(c.part, c.start), c.expected) << c.name;
    EXPECT_EQ(c.text.FindNoCase(c.part, c.start), c.expectedNoCase) << c.name;
  }
  ZR_String abcb = "abcb";
  EXPECT_EQ(abcb.FindChar('b', 0), 1);
  EXPECT_EQ(abcb.FindChar('b', 2), 3);
  EXPECT_EQ(abcb.FindChar('x', 0), -1);
  // The terminator is not part of the text, so looking for character 0 finds nothing.
  EXPECT_EQ(abcb.FindChar('\0', 0), -1);
  EXPECT_EQ(abcb.FindChar('a', 4), -1);
  EXPECT_EQ(ZR_String().FindChar('a', 0), -1);
}

// ReplaceAll goes from left to right and continues behind each match: "aaa" with "aa" replaced by
// "b" gives "ba", and the replacement is not searched again. An empty search text changes nothing,
// while a null argument gives no text. Case conversion covers the accented bytes too, such as C0
// with E0 and 9F with FF, but leaves D7, F7 and DF as they are.
TEST(ZR_String, Transformations) {
  CheckAll({
      {"ReplaceAll aaaa", [] { return ZR_String("aaaa").ReplaceAll("aa", "b"); }, Text("bb")},
      {"ReplaceAll aaa", [] { return ZR_String("aaa").ReplaceAll("aa", "b"); }, Text("ba")},
      {"ReplaceAll longer", [] { return ZR_String("a.b.c").ReplaceAll(".", "::"); }, Text("a::b::c")},
      {"ReplaceAll by nothing", [] { return ZR_String("a, b, c").ReplaceAll(", ", ""); }, Text("abc")},
      {"ReplaceAll empty find", [] { return ZR_String("abc").ReplaceAll("", "x"); }, Text("abc")},
      {"ReplaceAll null find", [] { return ZR_String("abc").ReplaceAll(nullptr, "x"); }, kNoText},
      {"ReplaceAll null replacement", [] { return ZR_String("abc").ReplaceAll("a", nullptr); }, kNoText},
      {"ReplaceAll of no text", [] { return NoText().ReplaceAll("a", "b"); }, kNoText},
      {"ReplaceChar", [] { return ZR_String("a\\b\\c").ReplaceChar('\\', '/'); }, Text("a/b/c")},
      {"ReplaceChar of no text", [] { return NoText().ReplaceChar('a', 'b'); }, kNoText},
      {"ToLower with accents", [] { return ZR_String("\xC0GE \x8A\x9F\xD7").ToLower(); }, Text("\xE0ge \x9A\xFF\xD7")},
      {"ToUpper with accents", [] { return ZR_String("\xE0ge \x9A\xFF\xF7\xDF").ToUpper(); }, Text("\xC0GE \x8A\x9F\xF7\xDF")},
      {"ToLower of no text", [] { return NoText().ToLower(); }, kNoText},
  });
}

TEST(ZR_String, Comparison) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
    bool equalNoCase;
    // -1, 0 or 1 for the order, and -10 when an argument is null, so a caller that only tests for
    // a negative result would take null for "less".
    int32_t compareNoCase;
  };
  const std::vector<Case> cases = {
      {"abc", "abc", true, true, 0},
      {"ABC", "abd", false, false, -1},
      {"abd", "ABC", false, false, 1},
      {"ab", "abc", false, false, -1},
      {"", "", true, true, 0},
      {"\xE9", "a", false, false, -1},  // signed bytes: accented letters sort before ASCII
      {"CAF\xC9", "caf\xE9", false, true, 0},
      {"\x8C\x8A", "\x9C\x9A", false, true, 0},  // OE and S caron
      {"\xD7", "\xF7", false, false, -1},        // multiplication and division signs have no case
      {nullptr, "a", false, false, -10},
      {"a", nullptr, false, false, -10},
  };
  for (const auto& c : cases) {
    // The rows have no names, so the trace shows both texts. Null must be replaced first, as a
    // std::string cannot be built from a null pointer.
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(ZR_String::Equal(c.a, c.b), c.equal);
    EXPECT_EQ(ZR_String::EqualNoCase(c.a, c.b), c.equalNoCase);
    EXPECT_EQ(ZR_String::CompareNoCase(c.a, c.b), c.compareNoCase);
  }
}

// Everything before the first digit or minus sign is skipped, and reading stops at the first
// character after it that is not a digit: "abc-12x" gives -12 and "-x5" gives 0. A text with
// characters but no number gives 2147483647, while an empty or null one gives 0. Too large values
// wrap: 4294967297 is 2^32 + 1 and gives 1.
TEST(ZR_String, ToLong) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"abc-12x", -12}, {"x", 2147483647}, {"-", 0},   {"", 0},           {nullptr, 0},
      {"42", 42},       {" 7 8", 7},       {"-x5", 0}, {"a1b2", 1},       {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},  // 32-bit arithmetic wraps
      {"4294967297", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZR_String::ToLong(c.text), c.expected) << (c.text ? c.text : "(null)");
}

// Comma and point both work as decimal separator. An exponent counts only as a lower-case e
// followed by a sign, so "1.5e+2" is 150 but "1.5e2" and "1.5E+2" stop at 1.5. A text without any
// number gives DBL_MAX, while an empty or null one gives 0.
TEST(ZR_String, ToDouble) {
  struct Case {
    const char* text;
    double expected;
  };
  const std::vector<Case> cases = {
      {"-3,25", -3.25},       {"1.5e+2", 150.0},       {"1.5e2", 1.5},      {"1.5E+2", 1.5},
      {"2.5e-1", 0.25},       {"abc", DBL_MAX},        {".5", 0.5},         {"", 0.0},
      {nullptr, 0.0},         {"12.5 m", 12.5},        {"1,5", 1.5},        {"x = -0.75;", -0.75},
      {"1e+", 1.0},           {"-", 0.0},              {"7", 7.0},
      {"1e+99999999", HUGE_VAL},  // runs to infinity without a billion steps
      {"1e-99999999", 0.0},
  };
  // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, so these rows do not
  // demand an exact result; the last test in the file does.
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(ZR_String::ToDouble(c.text), c.expected) << (c.text ? c.text : "(null)");
}

// The width pads with blanks on the left and never shortens a number. For FromDouble, 0 decimals
// means the general form with six significant digits, not a whole number. Its exponent has at
// least three digits, so 1234567 reads 1.23457e+006 where glibc's printf would write e+06.
TEST(ZR_String, NumberFormats) {
  CheckAll({
      {"FromLong", [] { return ZR_String::FromLong(-42, 0); }, Text("-42")},
      {"FromLong width", [] { return ZR_String::FromLong(42, 5); }, Text("   42")},
      {"FromLong narrow width", [] { return ZR_String::FromLong(-12345, 2); }, Text("-12345")},
      {"FromDouble decimals", [] { return ZR_String::FromDouble(2.5, 0, 2); }, Text("2.50")},
      {"FromDouble general", [] { return ZR_String::FromDouble(2.5, 0, 0); }, Text("2.5")},
      {"FromDouble rounds", [] { return ZR_String::FromDouble(1.23456, 0, 3); }, Text("1.235")},
      {"FromDouble width", [] { return ZR_String::FromDouble(-1.5, 7, 2); }, Text("  -1.50")},
      {"FromDouble general width", [] { return ZR_String::FromDouble(100, 5, 0); }, Text("  100")},
      {"FromDouble six digits", [] { return ZR_String::FromDouble(1234567.0, 0, 0); }, Text("1.23457e+006")},
      {"FromDouble small", [] { return ZR_String::FromDouble(1e-8, 0, 0); }, Text("1e-008")},
      {"FromDouble huge exponent", [] { return ZR_String::FromDouble(1e300, 0, 0); }, Text("1e+300")},
  });
}

// Results are cut at a fixed length, 195 characters for FromLong and 191 for FromDouble, whatever
// width or decimals are asked for. The value alone can reach the limit: 1e300 with two decimals
// needs 304 characters.
TEST(ZR_String, OversizedFormatsStayInsideTheirBuffers) {
  EXPECT_EQ(ZR_String::FromLong(1, 4000000000u).GetLength(), 195);
  EXPECT_EQ(ZR_String::FromDouble(1e300, 0, 2).GetLength(), 191);
  EXPECT_EQ(ZR_String::FromDouble(1.0, 0, 4000000000u).GetLength(), 191);
  EXPECT_EQ(ZR_String::FromDouble(1.0, 4000000000u, 0).GetLength(), 191);
}

TEST(ZR_String, LengthHelpers) {
  EXPECT_EQ(ZR_StrLen("abc"), 3);
  EXPECT_EQ(ZR_StrLen(""), 0);
  // A null pointer counts as length 0 here, whereas a ZR_String made from null has length -1.
  EXPECT_EQ(ZR_StrLen(nullptr), 0);
}

TEST(ZR_String, FailedAllocationRaisesOutOfMemory) {
  int64_t before = GSRootTesting::LiveBlockCount();
  {
    ZR_String s = "abc";
    {
      // Each failure object has a scope of its own, so allocation works again before the string is
      // checked or refilled.
      GSRootTesting::AllocationFailure failure;
      EXPECT_THROW(ZR_AllocBuffer(8), GS::OutOfMemoryException);
    }
    {
      GSRootTesting::AllocationFailure failure;
      EXPECT_THROW(s += "def", GS::OutOfMemoryException);
    }
    EXPECT_STREQ(s.GetText(), "abc");  // a failed concatenation leaves the receiver as it was
    {
      GSRootTesting::AllocationFailure failure;
      EXPECT_THROW(ZR_String copy(s), GS::OutOfMemoryException);
    }
    {
      GSRootTesting::AllocationFailure failure;
      EXPECT_THROW(s.Assign("xyz", 3), GS::OutOfMemoryException);
    }
    EXPECT_EQ(s.GetLength(), -1);  // a failed Assign leaves no text
    // Gives s a text again. Otherwise the check after AssignParts would pass on the no text that
    // the failed Assign left behind.
    s = "abc";
    {
      GSRootTesting::AllocationFailure failure;
      EXPECT_THROW(s.AssignParts("x", 0, "y", 0, "z", 0), GS::OutOfMemoryException);
    }
    EXPECT_EQ(s.GetLength(), -1);
  }
  // None of the failed operations may leave a block behind, nor lose the one the receiver had.
  EXPECT_EQ(GSRootTesting::LiveBlockCount(), before);
}

// AppendPathPart adds a backslash and takes no text as an empty path, unlike +, where no text
// wins. ReplaceExtension looks for a dot in the last path part only, and not at its start, so
// "a.lib\part" and ".cfg" gain an extension instead of losing one. FormatDouble takes 0 decimals
// literally and a negative count as the general form, unlike FromDouble; 2.5 lies halfway and goes
// to the even 2.
TEST(ZR_String, AdditionsBuildAndCompareTexts) {
  CheckAll({
      {"char", [] { return ZR_String('x'); }, Text("x")},
      {"NUL char is an empty text", [] { return ZR_String('\0'); }, Text("")},
      {"appending to the NUL-char text", [] { return ZR_String('\0') + "ab"; }, Text("ab")},
      {"assign char", [] { ZR_String s = "long"; s = 'q'; return s; }, Text("q")},
      {"text + char", [] { return ZR_String("ab") + 'c'; }, Text("abc")},
      {"no text + char", [] { return ZR_String() + 'c'; }, kNoText},
      {"text + NUL", [] { return ZR_String("ab") + '\0'; }, Text("ab")},
      {"char + text", [] { return 'a' + ZR_String("bc"); }, Text("abc")},
      {"char + no text", [] { return 'a' + ZR_String(); }, kNoText},
      {"NUL + text", [] { return '\0' + ZR_String("bc"); }, Text("bc")},
      {"chars + text", [] { return "ab" + ZR_String("c"); }, Text("abc")},
      {"null chars + text", [] { return static_cast<const char*>(nullptr) + ZR_String("c"); }, kNoText},
      {"path part", [] { return ZR_String("C:\\dir").AppendPathPart("f.txt"); }, Text("C:\\dir\\f.txt")},
      {"path part of no path", [] { return ZR_String().AppendPathPart("f"); }, Text("\\f")},
      {"extension replaced", [] { return ZR_String("a\\b\\part.gsm").ReplaceExtension("txt"); }, Text("a\\b\\part.txt")},
      {"extension added after a dotted folder", [] { return ZR_String("a.lib\\part").ReplaceExtension("txt"); }, Text("a.lib\\part.txt")},
      {"leading dot is no extension", [] { return ZR_String(".cfg").ReplaceExtension("txt"); }, Text(".cfg.txt")},
      {"fixed", [] { return ZR_String::FormatDouble(2.5, 3); }, Text("2.500")},
      {"fixed, no decimals", [] { return ZR_String::FormatDouble(2.5, 0); }, Text("2")},
      {"general", [] { return ZR_String::FormatDouble(2.5, -1); }, Text("2.5")},
      {"general, large", [] { return ZR_String::FormatDouble(2500000.0, -1); }, Text("2.5e+006")},
  });
  // Bytes compare as signed and the terminator takes part as 0. Byte E0 is -32, so "a\xe0" comes
  // before "a", although it is the longer text.
  struct Order { const char* a; const char* b; bool less; };
  const Order orders[] = {{"abc", "abd", true}, {"ab", "abc", true}, {"abc", "ab", false}, {"abc", "abc", false},
                          {"1.10", "1.9", true}, {"\xe0", "a", true},
                          {"a\xe0", "a", true},  // also before the end of a shorter text
                          {"", "a", false}, {"a", "", false}, {"\xe0", "", false}, {"", "", false}};  // empty: unordered
  for (const Order& o : orders)
    EXPECT_EQ(ZR_String(o.a) < ZR_String(o.b), o.less) << o.a << " < " << o.b;
  // No text is unordered against other texts, just like the empty text, so both directions are
  // false.
  EXPECT_FALSE(ZR_String() < ZR_String("a"));
  EXPECT_FALSE(ZR_String("a") < ZR_String());
}

// The sorts' order: an empty text (no text or "") after every other one, the rest as operator<; sorted
// with it, texts around an empty one end in order (operator< alone leaves an empty pivot's range
// unsorted: A, D, "", C, B came out B, C, "", A, D).
TEST(ZR_String, SortsBeforePutsEmptyTextsLast) {
  // A null pointer in a row stands for no text, which must be placed like "".
  struct Order { const char* a; const char* b; bool before; };
  const Order orders[] = {{"a", "b", true}, {"b", "a", false}, {"a", "", true}, {"", "a", false},
                          {"", "", false}, {"\xe0", "", true}, {nullptr, "a", false}, {"a", nullptr, true}};
  for (const Order& o : orders)
    EXPECT_EQ(ZR_String::SortsBefore(ZR_String(o.a), ZR_String(o.b)), o.before)
        << (o.a ? o.a : "null") << " before " << (o.b ? o.b : "null");
  ZR_List<ZR_String> texts;
  for (const char* text : {"A", "D", "", "C", "B"})
    texts.Insert(ZR_String(text), -1);
  // The sort hands over untyped pointers to the elements, so the casts must name the list's
  // element type. The callback returns true when its first argument belongs before the second.
  ZR_SortList(texts, [](const void* a, const void* b, void*) {
    return ZR_String::SortsBefore(*static_cast<const ZR_String*>(a), *static_cast<const ZR_String*>(b));
  }, nullptr);
  std::string order;
  // The brackets make the empty text visible as [], so its place in the order can be checked.
  for (int32_t i = 0; i < texts.GetCount(); ++i)
    order += std::string("[") + texts[i].GetText() + "]";
  EXPECT_EQ(order, "[A][B][C][D][]");
}

// The fixed form reads exactly as printf's "%.*f" would: halfway and binary-inexact values, signs, zero,
// the non-numbers, values with more digits than a cell shows, and a text longer than the longest kept.
TEST(ZR_String, FixedFormReadsAsPrintfWould) {
  // 0.125 and 0.375 are exact halves at two decimals and go to the even digit, 0.12 and 0.38.
  // 2.675 and 1.005 are stored slightly below what is written here, so they round down to 2.67 and
  // 1.00. -0.004 keeps its sign as -0.00.
  const double values[] = {0.0,    -0.0,     0.125,  0.375,   2.675,    1.005,   -1.5,    -0.004, 1e-7,
                           123456789.125, 1e15, 1e22,  1e300, DBL_MAX,  DBL_MIN, 0.1 + 0.2, INFINITY,
                           -INFINITY, NAN};
  const int32_t decimals[] = {0, 1, 2, 3, 6, 17, 40};
  for (double value : values)
    for (int32_t d : decimals) {
      // Large enough for the longest case: DBL_MAX with 40 decimals takes 309 digits, the point
      // and 40 more, 350 characters in all, so snprintf does not cut the reference text itself.
      char expected[400];
      std::snprintf(expected, sizeof expected, "%.*f", static_cast<int>(d), value);
      // The string keeps at most 191 characters, so the reference is cut to the same length before
      // comparing.
      const std::string cut = std::string(expected).substr(0, 191);
      EXPECT_EQ(ZR_String::FormatDouble(value, d).GetText(), cut) << value << " with " << d << " decimals";
    }
}

TEST(ZR_String, AdditionsLookAtCharactersAndParts) {
  const ZR_String code("01.002");
  EXPECT_EQ(code.CharAt(2), '.');
  // Index 6 is the length of the text. There, before the start and in no text, CharAt returns
  // character 0 instead of reading outside.
  EXPECT_EQ(code.CharAt(6), '\0');
  EXPECT_EQ(code.CharAt(-1), '\0');
  EXPECT_EQ(ZR_String().CharAt(0), '\0');
  EXPECT_TRUE(code.ContainsAt("01", 0));
  EXPECT_TRUE(code.ContainsAt("002", 3));
  EXPECT_FALSE(ZR_String("0").ContainsAt("01", 0));  // the text ends first
  EXPECT_FALSE(code.ContainsAt("2", 6));
  // An empty or null part matches nowhere, so a true result means that at least one character was
  // compared.
  EXPECT_FALSE(code.ContainsAt("", 0));
  EXPECT_FALSE(code.ContainsAt(nullptr, 0));
  EXPECT_FALSE(ZR_String("").ContainsAt("a", 0));
  EXPECT_EQ(ZR_String("a.b.c").FindLast("."), 3);
  EXPECT_EQ(ZR_String("a.b.c").FindLast("x"), -1);
  EXPECT_EQ(ZR_String("").FindLast("."), -1);
  EXPECT_EQ(ZR_String("abc").FindLast(nullptr), -1);
  // Despite the name, the terminator is not counted: "abc" gives 3.
  EXPECT_EQ(ZR_String("abc").GetLengthOfBuffer(), 3);
  ZR_String copy = code.GetCopy();
  EXPECT_STREQ(copy.GetText(), "01.002");
  EXPECT_NE(copy.GetText(), code.GetText());
  ZR_String::FreeBuffer(nullptr);
  ZR_String::FreeBuffer(ZR_AllocBuffer(4));
  // Only the last path part counts, without regard to case, and it has to match as a whole: a
  // folder named rfs further up or a name that merely begins with it does not qualify.
  EXPECT_TRUE(ZR_IsRfsName(ZR_String("C:\\lib\\RFS")));
  EXPECT_TRUE(ZR_IsRfsName(ZR_String("rfs")));
  EXPECT_FALSE(ZR_IsRfsName(ZR_String("C:\\rfs\\x")));
  EXPECT_FALSE(ZR_IsRfsName(ZR_String("C:\\rfsx")));
}

TEST(ZR_String, ExactDoublesReadBackToTheSameValue) {
  // Six digits where six suffice, in the bytes the files have always held.
  const std::pair<double, const char*> shortOnes[] = {
      {12.5, "12.5"}, {0.0, "0"}, {2500000.0, "2.5e+006"}, {1e-8, "1e-008"}, {-3.75, "-3.75"}, {1234.57, "1234.57"}};
  for (const auto& [value, text] : shortOnes)
    EXPECT_STREQ(ZR_String::FromDoubleExact(value).GetText(), text);
  // These include values that six digits cannot hold, and the ends of the range: 5e-324 is the
  // smallest positive double and 2.2250738585072014e-308 the smallest normal one.
  const double values[] = {1234.567, 0.1, 1.0 / 3.0, 123456789.125, 9.87654321e-12, 1e300, 5e-324, 2.2250738585072014e-308};
  for (double value : values) {
    ZR_String text = ZR_String::FromDoubleExact(value);
    EXPECT_EQ(ZR_String::ToDouble(text.GetText()), value) << text.GetText();
  }
  // Six digits would give 1234.57, which reads back as another value. Seven are enough, and no
  // longer tail of digits may appear.
  EXPECT_STREQ(ZR_String::FromDoubleExact(1234.567).GetText(), "1234.567");
}
