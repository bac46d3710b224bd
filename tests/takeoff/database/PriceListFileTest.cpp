/*
 * Checks how price lists travel between text files and the take-off model, by comparing whole
 * files byte for byte and records field by field. Most tests go through the fixture's Save, which
 * composes lines and then writes them, and Load, which reads lines and then parses them; the
 * others call these steps of CPriceList themselves to look at the lines in between or to make the
 * disk fail. The origin is shared through the global TakeoffDatabaseOrigin: reading sets it and
 * writing takes the first line from it. The fixture sets it to OriginOwn before each test.
 */
#include <string>
#include <vector>

#include "host/io/IOErrors.h"
#include "tests/takeoff/database/PriceListFixture.h"

namespace {

using PriceListFile = PriceListFixture;

// The small price list of the golden file, as a model.
void FillSmallModel(TakeoffData& model) {
  // Neither list is in code order: "09" stands before "01", and "00.1" after "01.02.001". Reading
  // back finds the records in this same order, so the file keeps the order of the model and does
  // not sort.
  model.chapters.Insert(CFather("09", "Demolition"), -1);
  model.chapters.Insert(CFather("01", "General works"), -1);
  model.chapters.Insert(CFather("01.02", "Slabs\r\nand floors"), -1);
  model.components.Insert(Comp("01.02.001", "Concrete slab\r\n20 cm thick\r\nC25/30", "Slab", "mq", 12.5), -1);
  Comp placeholder("01.05.001", "stands for an empty chapter", "", "", 0.0);
  // Five components go in but only four come back; this one leaves no record, so "00.1" moves up
  // to index 1.
  placeholder.placeholder = 1;
  model.components.Insert(placeholder, -1);
  model.components.Insert(Comp("00.1", "Primer coat", "Primer", "kg", 1234.567), -1);
  model.components.Insert(Comp("01.02.002", "Screed", "Screed", "mq", 2500000.0), -1);
  // A component with nothing but a code still has to come back as a component and not turn into a
  // chapter.
  model.components.Insert(Comp("01.03", "", "", "", 0.0), -1);
}

TEST_F(PriceListFile, TheSmallPriceListIsWrittenByteForByteAndReadsBackTheSame) {
  TakeoffData model;
  FillSmallModel(model);
  const std::string golden = SourceFile("tests/takeoff/database/data/small_pricelist.txt");
  // SourceFile answers an empty string when the file cannot be opened, for instance when
  // SELVO_SOURCE_DIR is not set and the tests run from another folder. Stopping here tells that
  // apart from a writer that differs.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Save(model), golden);

  TakeoffData again;
  // Reads the saved.txt that the Save above has just left in the test folder.
  ASSERT_TRUE(Load(PathOf("saved.txt"), again));
  ASSERT_EQ(again.chapters.GetCount(), 3);
  ASSERT_EQ(again.components.GetCount(), 4);
  EXPECT_STREQ(again.chapters[2].description.GetText(), "Slabs\r\nand floors");
  EXPECT_STREQ(again.components[0].description.GetText(), "Concrete slab\r\n20 cm thick\r\nC25/30");
  EXPECT_EQ(again.components[1].price, 1234.567);
  EXPECT_EQ(again.components[2].price, 2500000.0);
  EXPECT_STREQ(again.components[3].code.GetText(), "01.03");
  // A second pass must change nothing: the model that was read gives the same bytes as the one
  // built by hand.
  EXPECT_EQ(Save(again, "again.txt"), golden);
}

TEST_F(PriceListFile, LineEndsOfEveryKindReadTheSame) {
  const std::string crlf = SourceFile("tests/takeoff/database/data/small_pricelist.txt");
  std::string cr, lf;
  // Makes two more files from the golden one: "a\r\nb" becomes "a\rb" without its line feeds and
  // "a\nb" without its carriage returns.
  for (char c : crlf) {
    if (c != '\n')
      cr += c;
    if (c != '\r')
      lf += c;
  }
  std::vector<std::string> saved;
  for (const std::string& bytes : {crlf, cr, lf}) {
    TakeoffData model;
    ASSERT_TRUE(LoadBytes(bytes, model));
    EXPECT_EQ(model.chapters.GetCount(), 3);
    EXPECT_EQ(model.components.GetCount(), 4);
    saved.push_back(Save(model));
  }
  // Save writes line ends of its own, so equal bytes mean that the three models agree, down to the
  // breaks inside descriptions of several lines.
  EXPECT_EQ(saved[1], saved[0]);
  EXPECT_EQ(saved[2], saved[0]);
}

TEST_F(PriceListFile, TheOriginLineIsExactAndWrittenBackAsRead) {
  struct Case {
    const char* first;
    int32_t origin;
    int32_t records;  // the first line counts as a record when it is no origin line
  } cases[] = {
      {"Created By Mensurix", OriginOwn, 1},       {"Imported By STR", OriginStr, 1},
      {"Imported By ACCA", OriginAcca, 1},         {"Imported By MASTRO2k", OriginMastro, 1},
      {"created by mensurix", OriginOwn, 2},       {"Created By Mensurix ", OriginOwn, 2},
  };
  for (const Case& c : cases) {
    // A value that none of the cases expects, so an origin that reading failed to set would show.
    TakeoffDatabaseOrigin = 99;
    TakeoffData model;
    ASSERT_TRUE(LoadBytes(std::string(c.first) + "\r\n01\tChapter\t\t\t\r\n", model));
    // An unrecognised first line also gives OriginOwn. It is then read as data: "created by
    // mensurix" has no tab and becomes a chapter titled with its own code, which with chapter 01
    // makes two records.
    EXPECT_EQ(TakeoffDatabaseOrigin, c.origin) << c.first;
    EXPECT_EQ(model.chapters.GetCount() + model.components.GetCount(), c.records) << c.first;
  }
  TakeoffData model;
  ASSERT_TRUE(LoadBytes("Imported By MASTRO2k\r\n01\tChapter\t\t\t\r\n", model));
  // The new document inside Save knows nothing of the file that was read; the origin reaches it
  // only through the global.
  EXPECT_EQ(Save(model), "Imported By MASTRO2k\r\n01\tChapter\t\t\t\r\n");
}

// The files have no origin line, so the first line is the record itself. Every case fills at least
// one of brief, unit and price, because a line with only code and description would be read as a
// chapter. A blank brief takes the description, and a brief of 40 characters is cut to 31.
TEST_F(PriceListFile, FieldsAreCleanedAsTheyAreRead) {
  struct Case {
    const char* line;
    const char* code;
    const char* description;
    const char* brief;
    const char* unit;
    double price;
  } cases[] = {
      {"002.001\tSoletta\t\tmq\t", "002.001", "Soletta", "Soletta", "mq", 0.0},
      {"1\tItem\t\t\t12,50", "1", "Item", "Item", "", 12.5},
      {"1\tItem\tB\tu\t   ", "1", "Item", "B", "u", 0.0},
      {"1\tItem\tB\tu\tn/a", "1", "Item", "B", "u", 0.0},  // no digit: a price of 0, not the largest double
      {"1\tItem\t\t\t0,00001", "1", "Item", "Item", "", 1e-5},
      // The unit is read whole, as the writer wrote it.
      {"1\tItem\tB\tabcdefghijkl\t1", "1", "Item", "B", "abcdefghijkl", 1.0},
      {"1\tItem\t0123456789012345678901234567890123456789\t\t1", "1", "Item",
       "0123456789012345678901234567890", "", 1.0},
      {"\"7.1\"\t\"Quoted\"\t\"Q\"\t\"kg\"\t\"3\"", "7.1", "Quoted", "Q", "kg", 3.0},
      {"1\tItem\tB\tu\t4\textra\tfields", "1", "Item", "B", "u", 4.0},
      {"1\tItem\t  \t  \t2", "1", "Item", "Item", "", 2.0},
  };
  for (const Case& c : cases) {
    TakeoffData model;
    ASSERT_TRUE(LoadBytes(std::string(c.line) + "\r\n", model));
    ASSERT_EQ(model.components.GetCount(), 1) << c.line;
    const Comp& comp = model.components[0];
    EXPECT_STREQ(comp.code.GetText(), c.code) << c.line;
    EXPECT_STREQ(comp.description.GetText(), c.description) << c.line;
    EXPECT_STREQ(comp.brief.GetText(), c.brief) << c.line;
    EXPECT_STREQ(comp.unit.GetText(), c.unit) << c.line;
    // Compared exactly, not within a tolerance: "0,00001" must give the very double that 1e-5
    // stands for.
    EXPECT_EQ(comp.price, c.price) << c.line;
  }
}

// A line with an empty first field continues the description of the record opened last. The
// ignored "003" line closes chapter 002 without opening anything, so the text after it has nowhere
// to go and 002 keeps its code as its title.
TEST_F(PriceListFile, ChaptersContinuationsAndIgnoredLines) {
  TakeoffData model;
  ASSERT_TRUE(LoadBytes("\tbefore anything\t\t\t\r\n"  // changes nothing
                        "001\tGenerale\t\t\t\r\n"
                        "\tsecond line\t\t\t\r\n"
                        "x\r\n"                       // one character: dropped, no record, no break
                        "\r\n"
                        "\tthird line\t\t\t\r\n"
                        "002\t\t\t\t\r\n"              // a chapter without title takes its code
                        "003\t\tB\t\t\r\n"             // no description, no chapter shape: ignored
                        "\tafter ignored\t\t\t\r\n"    // changes nothing
                        "004.1\ta\t\t\t1\r\n"
                        "\t\t\t\t\r\n"                 // an empty description line is skipped
                        "\tb\t\t\t\r\n",
                        model));
  ASSERT_EQ(model.chapters.GetCount(), 2);
  // The one-character line and the empty line between them do not end the record, so "third line"
  // still joins chapter 001.
  EXPECT_STREQ(model.chapters[0].description.GetText(), "Generale\r\nsecond line\r\nthird line");
  EXPECT_STREQ(model.chapters[1].description.GetText(), "002");
  ASSERT_EQ(model.components.GetCount(), 1);
  EXPECT_STREQ(model.components[0].description.GetText(), "a\r\nb");
  // The brief is taken from the first description line alone; "b" is not part of it.
  EXPECT_STREQ(model.components[0].brief.GetText(), "a");
}

TEST_F(PriceListFile, ReadLinesKeepsLongLinesOnlyAndStopsAtTheAskedCount) {
  std::string bytes;
  // Writes 100 lines, every second one a single "a". Even numbers end in "\r\n" and odd ones in
  // "\n", so both kinds of line end are mixed in one file.
  for (int i = 0; i < 50; ++i)
    bytes += "line " + std::to_string(i) + (i % 2 == 0 ? "\r\n" : "\n") + "a\r\n";
  CPriceList document(ZR_String(Write("lines.txt", bytes).c_str()), KindOwnFile);
  ASSERT_TRUE(document.ReadLines(35, true));
  ASSERT_EQ(document.lines.GetCount(), 35);
  // The second argument keeps the line ends, and they come out as "\r\n" even for odd lines, which
  // have a bare "\n" in the file.
  for (int32_t i = 0; i < 35; ++i)
    EXPECT_EQ(std::string(document.lines[i].GetText()), "line " + std::to_string(i) + "\r\n");
  // Zero is a valid count: it succeeds and leaves an empty list, also dropping the 35 lines of the
  // call before.
  EXPECT_TRUE(document.ReadLines(0, false));
  EXPECT_EQ(document.lines.GetCount(), 0);
  // A count of -1 reads to the end of the file: 50 of the 100 lines are long enough to keep.
  ASSERT_TRUE(document.ReadLines(-1, false));
  EXPECT_EQ(document.lines.GetCount(), 50);
}

TEST_F(PriceListFile, AFileThatCannotBeReadGivesFalseAndNoLines) {
  CPriceList missing(ZR_String(PathOf("missing.txt").c_str()), KindOwnFile);
  // A line put in beforehand shows that a failed read also empties the list, so a caller cannot
  // take old lines for the file's content.
  missing.lines.Insert(ZR_String("stale"), -1);
  EXPECT_FALSE(missing.ReadLines(-1, false));
  EXPECT_EQ(missing.lines.GetCount(), 0);
  EXPECT_FALSE(std::ifstream(PathOf("missing.txt")).good());  // reading creates nothing

  CPriceList unreadable(ZR_String(Write("present.txt", "01\tChapter\t\t\t\r\n").c_str()), KindOwnFile);
  {
    // The file exists, but asking for its length fails. The braces end the failure before the
    // checks that follow.
    IOTesting::Failure failure(IOTesting::Operation::GetLength, IO::ErrIO);
    EXPECT_FALSE(unreadable.ReadLines(-1, false));
  }
  EXPECT_EQ(unreadable.lines.GetCount(), 0);
}

TEST_F(PriceListFile, AFailedWriteLeavesTheOldFileUntouched) {
  const std::string old = "Created By Mensurix\r\n01\tOld chapter\t\t\t\r\n";
  const std::string path = Write("db.txt", old);
  TakeoffData model;
  FillSmallModel(model);
  CPriceList document(ZR_String(path.c_str()), KindOwnFile);
  document.targetComponents = &model.components;
  document.targetChapters = &model.chapters;
  // The lines are composed once and serve all three writes below, so a failed write must leave
  // them usable for the next attempt.
  document.ComposeDatabaseLines();
  {
    IOTesting::Failure failure(IOTesting::Operation::Write, IO::ErrIO);
    EXPECT_FALSE(document.WriteLines(true));
  }
  EXPECT_EQ(Bytes(path), old);
  // A write that stores less than it was given must count as a failure too, just like one that
  // reports an error.
  IOTesting::ShortenNext(IOTesting::Operation::Write, 2);
  EXPECT_FALSE(document.WriteLines(true));
  EXPECT_EQ(Bytes(path), old);
  // Needed before the last attempt, which has to run on a disk that works again.
  IOTesting::StopFailing();
  EXPECT_TRUE(document.WriteLines(true));
  EXPECT_EQ(Bytes(path), SourceFile("tests/takeoff/database/data/small_pricelist.txt"));
  EXPECT_FALSE(std::ifstream(path + ".part~").good());  // no temporary file is left behind
}

TEST_F(PriceListFile, WritingValidatesOnlyWhenAsked) {
  CPriceList document(KindOwnFile);
  // The code ends in a dot, which IsValidCode refuses, so with validation on the chapter gives no
  // line.
  CFather bad("01.", "Bad");
  CFather untitled("02", "");
  Comp noDescription("03.1", "", "", "mq", 1.0);
  Comp noBrief("03.2", "First line\r\nsecond", "", "mq", 1.0);
  document.AddChapterLines(bad, true);
  document.AddComponentLines(noDescription, true);
  EXPECT_EQ(document.lines.GetCount(), 0);
  // Validation also repairs: it writes the missing title or brief into the caller's record before
  // composing the line, which is why untitled and noBrief are checked after the calls.
  document.AddChapterLines(untitled, true);
  document.AddComponentLines(noBrief, true);
  EXPECT_STREQ(untitled.description.GetText(), "02");
  EXPECT_STREQ(noBrief.brief.GetText(), "First line");
  ASSERT_EQ(document.lines.GetCount(), 3);
  EXPECT_STREQ(document.lines[0].GetText(), "02\t02\t\t\t\r\n");
  // Only the first description line shares the line with brief, unit and price. Each further one
  // gets a line with an empty code, the form that reading takes as a continuation.
  EXPECT_STREQ(document.lines[1].GetText(), "03.2\tFirst line\tFirst line\tmq\t1\r\n");
  EXPECT_STREQ(document.lines[2].GetText(), "\tsecond\t\t\t\r\n");
}

// Here the first line depends on the kind of the document, not on the global origin, and the
// records come from the document's own lists instead of the target lists.
TEST_F(PriceListFile, OriginLineOfAnImportFollowsTheDocumentKind) {
  const std::pair<int32_t, const char*> kinds[] = {{KindOwnFile, "Created By Mensurix\r\n"},
                                                   {KindArchiCadComponents, "Created By Mensurix\r\n"},
                                                   {KindExternalList, "Created By Mensurix\r\n"},
                                                   {KindStr, "Imported By STR\r\n"},
                                                   {KindAcca, "Imported By ACCA\r\n"},
                                                   {KindMastro, "Imported By MASTRO2k\r\n"},
                                                   {KindTabExport, nullptr}};
  for (const auto& [kind, text] : kinds) {
    CPriceList document(kind);
    document.ownChapters.Insert(CFather("1", "One"), -1);
    document.ownComponents.Insert(Comp("1.1", "Item", "Item", "m", 2.0), -1);
    document.ComposeImportedLines();
    // A kind with an origin line gives three lines, with the chapter at index 1; KindTabExport
    // gives two, with the chapter at index 0.
    const int32_t offset = text != nullptr ? 1 : 0;
    ASSERT_EQ(document.lines.GetCount(), 2 + offset) << kind;
    if (text != nullptr) {
      EXPECT_STREQ(document.lines[0].GetText(), text);
    }
    EXPECT_STREQ(document.lines[offset].GetText(), "1\tOne\t\t\t\r\n");
  }
}

TEST_F(PriceListFile, PricesThatNeedMoreDigitsKeepThemAll) {
  // Six significant digits would not do: 1234.567 would come back as 1234.57 and 123456.789 as
  // 123457. One third needs sixteen digits to return to the same double.
  for (double price : {1234.567, 0.1, 19.99, 1.0 / 3.0, 1e-5, 123456.789}) {
    TakeoffData model;
    model.components.Insert(Comp("1", "Item", "Item", "m", price), -1);
    // The bytes it answers are not needed here; the call is made for the saved.txt that Load opens
    // next.
    Save(model);
    TakeoffData again;
    ASSERT_TRUE(Load(PathOf("saved.txt"), again));
    EXPECT_EQ(again.components[0].price, price);
  }
}

}  // namespace
