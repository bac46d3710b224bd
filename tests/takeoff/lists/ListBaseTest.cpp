// The list window base: the page model with the host's metric, pagination of row groups, fitting of
// texts, the header and footer line, and three pages drawn into a drawing window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/api/APIDatabase.h"
#include "host/api/HostOperations.h"
#include "host/core/plan/DrawingWindows.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/library/Library.h"
#include "host/core/HostCore.h"
#include "host/core/InProcessHost.h"
#include "host/gsroot/TimeOfDay.h"
#include "takeoff/lists/SettingsTransfer.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/lists/windows/ListBase.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs CListBase against an in-process host and checks both what it computes and what it draws. A
// test fills the global TakeoffSettings first, because Layout turns them into the page box, the
// row height and the bands. ComputeRowsPerPage then trims the box to whole rows, Paginate turns
// row groups into pages, and DrawPages draws them through DrawPage. Drawing is checked in the
// host's journal: a test notes its length, draws, and reads the lines added since. The first-page
// tests add a temporary library folder and compare the floor plan's element count before and
// after.
std::vector<int32_t> Items(const ZR_List<int32_t>& list) {
  std::vector<int32_t> items;
  for (int32_t i = 0; i < list.GetCount(); ++i) items.push_back(list[i]);
  return items;
}

// The journal lines of the texts drawn since the mark.
std::vector<std::string> TextsDrawnSince(std::size_t mark) {
  std::vector<std::string> texts;
  const auto& lines = HostCore::JournalLines();
  // The mark is the journal's length taken before drawing, so it is also the index of the first
  // line written afterwards. The + 2 below drops the colon and blank, so a result starts with
  // "text pen".
  for (std::size_t i = mark; i < lines.size(); ++i)
    if (lines[i].find(": text pen") != std::string::npos)
      texts.push_back(lines[i].substr(lines[i].find(": text pen") + 2));
  return texts;
}

class ListBaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    // The settings are one global object. They are saved before being replaced by the defaults, so
    // that TearDown can hand back what was there whatever a test changed.
    saved = TakeoffSettings;
    TakeoffSettings = CTakeoffSettings();
    // The header and footer print the current date and time, so the clock must stand still for the
    // expected "19/06/2026 12:00" to hold.
    GSRootTesting::FixTime(1781870400);  // 2026-06-19 12:00 UTC
  }
  void TearDown() override {
    TakeoffSettings = saved;
    GSRootTesting::UseSystemTime();
  }

  // Slot numbers must stay within 0 to 9: the title gets its last character by adding the slot to
  // the digit zero, so slot 1 gives "Mensurix1".
  static void OpenWindow(int16_t slot) {
    API_NewWindowPars pars{};
    pars.typeID = APIWind::AddOnDrawing;
    pars.userRefCon = slot;
    pars.reserved = -1;
    const std::u16string title = u"Mensurix" + std::u16string(1, static_cast<char16_t>(u'0' + slot));
    // The length counts UTF-16 units of two bytes each, and the one added copies the terminating
    // zero along with the title.
    std::memcpy(pars.wTitle, title.c_str(), (title.size() + 1) * 2);
    ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("NWIN"), &pars, nullptr), NoError);
  }

  // A page of `rows` rows of height 1 without bands: the box (0, 0)-(10, rows).
  static void FourRowPages(CListBase& list) {
    list.rowHeight = 1.0;
    list.pageGap = 0.01;
    // The height of 4.5 holds four whole rows and a half. Trimming drops the half, so a full page
    // is 4.0 high and, with the gap of 0.01, steps by 4.01.
    list.pageBox = API_Box{0, 0, 10, 4.5};
    ASSERT_TRUE(list.ComputeRowsPerPage(0.0));
    ASSERT_EQ(list.rowsPerPage, 4);
  }

  // The settings as they were before the test; SetUp fills it and TearDown reads it.
  CTakeoffSettings saved;
};

TEST_F(ListBaseTest, PageBoxFromPaperAndMargins) {
  struct Case {
    const char* name;
    int16_t pageSize, portrait;
    // The first two margins are taken off the width and the last two off the height, ten margin
    // units to one page unit. On A4, {10, 20, 30, 40} gives 21.0 - 3.0 = 18.0 and 29.7 - 7.0 =
    // 22.7.
    double margins[4];
    bool laidOut;
    double xMax, yMax;
  };
  const Case cases[] = {
      {"A5 portrait is 14.9 wide", 5, 1, {0, 0, 0, 0}, true, 14.9, 21.0},
      {"A5 landscape", 5, 0, {0, 0, 0, 0}, true, 21.0, 14.9},
      {"A0 portrait", 0, 1, {0, 0, 0, 0}, true, 84.1, 118.9},
      {"margins shorten the top right only", 4, 1, {10, 20, 30, 40}, true, 18.0, 22.7},
      {"an unknown size has no paper", 9, 1, {0, 0, 0, 0}, false, 0.0, 0.0},
      {"margins wider than the paper", 5, 1, {100, 60, 0, 0}, false, -1.1, 21.0},
      {"margins taller than the paper", 5, 1, {0, 0, 150, 70}, false, 14.9, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakeoffSettings.pageSize = c.pageSize;
    TakeoffSettings.portrait = c.portrait;
    std::memcpy(TakeoffSettings.margins, c.margins, sizeof c.margins);
    CListBase list;
    // Not an ASSERT, because the box is checked for refused layouts too: margins of 100 and 60 on
    // A5 leave 14.9 - 16.0 = -1.1, and that negative width stays in the box.
    EXPECT_EQ(list.Layout(), c.laidOut);
    EXPECT_EQ(list.pageBox.xMin, 0.0);
    EXPECT_EQ(list.pageBox.yMin, 0.0);
    EXPECT_NEAR(list.pageBox.xMax, c.xMax, 1e-9);
    EXPECT_NEAR(list.pageBox.yMax, c.yMax, 1e-9);
  }
}

TEST_F(ListBaseTest, MetricsAndRowsPerPage) {
  TakeoffSettings.pageSize = 5;
  // The row height is a quarter of the text size, here 4.0 / 4 = 1.0. A band is three quarters of
  // its own text size, so the header of size 2.0 takes 1.5.
  TakeoffSettings.listTextSize = 4.0;
  TakeoffSettings.header.enabled = 1;
  TakeoffSettings.header.size = 2.0;
  CListBase list;
  ASSERT_TRUE(list.Layout());
  EXPECT_DOUBLE_EQ(list.rowHeight, 1.0);
  EXPECT_DOUBLE_EQ(list.textLift, 0.2);
  EXPECT_DOUBLE_EQ(list.headerHeight, 1.5);
  EXPECT_DOUBLE_EQ(list.headerLift, 0.6);
  // A band that is not switched on takes no height, which leaves its space to the rows.
  EXPECT_EQ(list.footerHeight, 0.0);
  EXPECT_EQ(list.drawingScale, 100.0);
  // 21.0 - 1.5 band - 1.0 titles leaves 18 rows; the box is trimmed to them.
  ASSERT_TRUE(list.ComputeRowsPerPage(1.0));
  EXPECT_EQ(list.rowsPerPage, 18);
  // The top edge stays and the bottom edge rises: 18 rows, the 1.5 band and the 1.0 for titles
  // make 20.5, so half a unit is cut off below. The page step adds the gap of 0.01 to that height.
  EXPECT_NEAR(list.pageBox.yMin, 21.0 - 20.5, 1e-9);
  EXPECT_NEAR(list.pageStep, 20.51, 1e-9);
}

// What the host refuses falls back: scale 1.0, hotspot pen 91; with no order set no row is built.
TEST_F(ListBaseTest, FallbacksWhenTheHostRefuses) {
  HostCore::RefuseOperation("GSCL", APIERR_REFUSED);
  HostCore::RefuseOperation("GGRI", APIERR_REFUSED);
  CListBase list;
  list.ReadScale();
  list.ChooseHotspotPen();
  EXPECT_EQ(list.drawingScale, 1.0);
  EXPECT_EQ(list.hotspotPen, 91);
  // A refusal is used up by the request it meets, so this second read gets through and replaces
  // the fallback with the host's own scale.
  list.ReadScale();
  EXPECT_EQ(list.drawingScale, 100.0);
  TakeoffSettings.orderByInternalId = TakeoffSettings.orderById = TakeoffSettings.orderByType = 0;
  TakeoffSettings.orderByCode = 0;
  // A row is put in beforehand to show that FillRows empties the list even when it answers false,
  // rather than leaving old rows behind.
  list.rows.Insert(CListInfo(), -1);
  EXPECT_FALSE(list.FillRows(false));
  EXPECT_EQ(list.rows.GetCount(), 0);
}

// A page that cannot hold one row would divide by zero: it lays out nothing.
TEST_F(ListBaseTest, APageTooSmallForOneRowIsRefused) {
  CListBase list;
  list.rowHeight = 1.0;
  list.headerHeight = 0.6;
  // The height of 1.5 less the header's 0.6 leaves 0.9, just short of one row of 1.0.
  list.pageBox = API_Box{0, 0, 10, 1.5};
  EXPECT_FALSE(list.ComputeRowsPerPage(0.0));
  EXPECT_EQ(list.rowsPerPage, 0);
  list.groupCounts.Insert(5, -1);
  // Paginate must refuse on its own account, since a caller may reach it with rowsPerPage still at
  // zero.
  EXPECT_FALSE(list.Paginate(5, list.groupCounts, 0.0));
  EXPECT_EQ(list.pageCount, 0);
}

TEST_F(ListBaseTest, PaginationOfRowGroups) {
  struct Case {
    const char* name;
    int16_t newPagePerChapter, firstPage;
    std::vector<int32_t> pages;
  };
  const Case cases[] = {
      {"new page per chapter", 1, 0, {4, 1, 2}},
      {"new page per chapter with the first page", 1, 1, {0, 4, 1, 2}},
      {"rows run on", 0, 0, {4, 3}},
      {"rows run on with the first page", 0, 1, {0, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakeoffSettings.newPagePerChapter = c.newPagePerChapter;
    TakeoffSettings.firstPage = c.firstPage;
    CListBase list;
    FourRowPages(list);
    list.groupCounts.Insert(5, -1);
    list.groupCounts.Insert(2, -1);
    // The first argument is the number of rows in all groups, 5 + 2. The group list is input and
    // output at once: afterwards it holds the rows of each page, so {5, 2} becomes {4, 1, 2}, or
    // {4, 3} when groups run on. A first page goes in front as a page of zero rows.
    ASSERT_TRUE(list.Paginate(7, list.groupCounts, 0.0));
    EXPECT_EQ(Items(list.groupCounts), c.pages);
    EXPECT_EQ(list.pageCount, static_cast<int32_t>(c.pages.size()));
    // Stops the test if the lengths differ, because the loop below reads both lists with one
    // index.
    ASSERT_EQ(list.pageSteps.GetCount(), list.pageCount);
    // A short page steps by its own height and the gap; a full (or the first) page by the page step.
    for (int32_t i = 0; i < list.pageCount; ++i) {
      const int32_t rows = c.pages[static_cast<std::size_t>(i)];
      const double step = rows == 0 || rows == 4 ? 4.01 : rows + 0.01;
      EXPECT_NEAR(list.pageSteps[i], step, 1e-9) << "page " << i + 1;
    }
  }
}

TEST_F(ListBaseTest, FitTextCutsWithTheHostMetric) {
  // Letters 10 mm high: "M" is 9 mm, 0.9 page units; bold 0.99.
  struct Case {
    const char* name;
    const char* text;
    double width;
    int16_t face;
    // The count answered is that of the characters fitting before the cut, not the length of the
    // shortened text. In a width of 4.0 four "M" take 3.6 and a fifth would need 4.5, so 4 is
    // answered although "M..." comes back.
    int32_t fitted;
    const char* result;
  };
  const Case cases[] = {
      {"fits as it is", "MMMM", 3.6, 0, 4, "MMMM"},
      {"four fit, the cut of three leaves one", "MMMMMMMMMM", 4.0, 0, 4, "M..."},
      {"bold: five fit, the cut of four leaves one", "MMMMMMMMMM", 5.0, 1, 5, "M..."},
      {"never fewer than three characters", "MMMMMiiiiiiiiii", 2.0, 0, 3, "..."},
      {"narrower than one character", "MMMMMMMMMM", 0.5, 0, 0, "..."},
      {"three characters that do not fit", "MMM", 1.0, 0, 1, "..."},
      {"grown from a short guess", "iiiiiiMMMM", 3.0, 0, 7, "iiii..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CListBase list;
    // The template's text size is what FitText measures with, so it has to be set before the call;
    // the face comes as an argument.
    list.textTemplate.text.size = 10.0;
    ZR_String text(c.text);
    EXPECT_EQ(list.FitText(c.width, text, c.face, true), c.fitted);
    EXPECT_STREQ(text.GetText(), c.result);
  }
  CListBase list;
  list.textTemplate.text.size = 10.0;
  ZR_String text("MMMMMMMMMM");
  EXPECT_EQ(list.FitText(4.0, text, 0, false), 4);
  EXPECT_STREQ(text.GetText(), "MMMMMMMMMM");  // without the ellipsis only the count is answered
}

TEST_F(ListBaseTest, CharsThatFit) {
  CListBase list;
  list.textTemplate.text.size = 10.0;  // "C" 0.7, "8" 0.55
  EXPECT_EQ(list.CharsThatFit(0.5, 0, true), 0);
  // A width of exactly one "C" still counts as none, whereas FitText above accepts a text that
  // fills its width exactly.
  EXPECT_EQ(list.CharsThatFit(0.7, 0, true), 0);
  // The last argument chooses the letter measured. With true it is "C": two take 1.4 and three
  // would need 2.1. With false it is "8": three take 1.65 and four would need 2.2.
  EXPECT_EQ(list.CharsThatFit(2.0, 0, true), 2);
  EXPECT_EQ(list.CharsThatFit(2.0, 0, false), 3);
}

TEST_F(ListBaseTest, HeaderAndFooterLines) {
  OpenWindow(1);
  CHeaderFooter& header = TakeoffSettings.header;
  header.enabled = 1;
  header.customText = "Villa Rossi";
  // Entry i names the item printed at position i, and positionShown is indexed by position, not by
  // item. Here the custom text, item 5, moves to the front, so positionShown[0] switches it on and
  // positionShown[4] switches on item 3, "Page n of m".
  const int16_t order[6] = {5, 0, 1, 2, 3, 4};
  std::memcpy(header.itemOrder, order, sizeof order);
  TakeoffSettings.footer.enabled = 1;
  // One shown position is enough to give the footer a text, which the width checks at the end of
  // the test need.
  TakeoffSettings.footer.positionShown[5] = 1;
  TakeoffSettings.pageSize = 4;
  CListBase list;
  ASSERT_TRUE(list.Layout());
  // The page numbers are set by hand because neither Paginate nor DrawPages runs here; currentPage
  // counts from 1.
  list.pageCount = 3;
  list.currentPage = 2;
  struct Case {
    const char* name;
    int16_t shown[6];
    int16_t firstPage;
    std::string text;
  };
  const Case cases[] = {
      {"the custom text alone", {1, 0, 0, 0, 0, 0}, 0, "Villa Rossi"},
      {"every item; an untitled project adds no name and no blank", {1, 1, 1, 1, 1, 1}, 0,
       "Villa Rossi 19/06/2026 12:00 Page 2 Page 2 of 3 "},
      {"the first page is not counted", {0, 0, 0, 0, 1, 0}, 1, "Page 1 of 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memcpy(header.positionShown, c.shown, sizeof c.shown);
    // Changed after Layout on purpose: the setting is read when the line is drawn. With a first
    // page, the second of three pages is numbered 1 of 2.
    TakeoffSettings.firstPage = c.firstPage;
    const std::size_t mark = HostCore::JournalLines().size();
    list.DrawHeaderFooter(list.pageBox, true);
    const auto texts = TextsDrawnSince(mark);
    ASSERT_EQ(texts.size(), 1u);
    // The quotes are part of the search, so the whole text must match; an item too many or a lost
    // trailing blank would fail.
    EXPECT_NE(texts[0].find("\"" + c.text + "\""), std::string::npos) << texts[0];
  }
  // A4 without margins: usable 21.0 - 0.1; the box is (20.9 + 0.05) * 1000 / scale millimetres.
  for (double scale : {100.0, 50.0}) {
    SCOPED_TRACE(scale);
    list.drawingScale = scale;
    const std::size_t mark = HostCore::JournalLines().size();
    // With false the footer is drawn instead of the header. The scale changes the text's width,
    // while its position is in page units and stays the same in both rounds.
    list.DrawHeaderFooter(list.pageBox, false);
    const auto texts = TextsDrawnSince(mark);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(scale == 100.0 ? "width 209.5 " : "width 419 "), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("at 0.025,0.75 "), std::string::npos) << texts[0];  // footer lift 0.3 * 2.5
  }
}

// The file name item with a project file, and none when the host's record says untitled.
TEST_F(ListBaseTest, FileNameItemFromTheProject) {
  OpenWindow(1);
  HostCore::SetProjectFile("/projects/Villa Rossi.json");
  TakeoffSettings.header.enabled = 1;
  const int16_t shown[6] = {0, 0, 0, 0, 1, 1};
  std::memcpy(TakeoffSettings.header.positionShown, shown, sizeof shown);
  CListBase list;
  ASSERT_TRUE(list.Layout());
  const std::size_t mark = HostCore::JournalLines().size();
  list.DrawHeaderFooter(list.pageBox, true);
  const auto texts = TextsDrawnSince(mark);
  ASSERT_EQ(texts.size(), 1u);
  // The project's folder is left out of the item but the extension stays, and one blank parts it
  // from the next item.
  EXPECT_NE(texts[0].find("\"Villa Rossi.json Mensurix List\""), std::string::npos) << texts[0];
}

// Three pages of a small list: a frame, the header and the footer of each page, drawn by the base's
// page loop. The window's SVG is written for a person to look at.
class FramedPages : public CListBase {
public:
  // Called by DrawPages for one page at a time, with currentPage and the page box already set for
  // it. The box is made for this page's own row count, so a short page gets a short frame.
  void DrawPage() override {
    API_Box b{};
    // Pages count from 1 and the list from 0, hence the subtraction.
    PageBoxForRows(b, groupCounts[currentPage - 1], 0.0);
    DrawLine(b.xMin, b.yMin, b.xMax, b.yMin);
    DrawLine(b.xMax, b.yMin, b.xMax, b.yMax);
    DrawLine(b.xMax, b.yMax, b.xMin, b.yMax);
    DrawLine(b.xMin, b.yMax, b.xMin, b.yMin);
    DrawHotspot(b.xMin, b.yMin);
    DrawHotspot(b.xMax, b.yMax);
    DrawHeaderFooter(b, true);
    DrawHeaderFooter(b, false);
    // Rows start below the header band. The loop lowers y before drawing, so y is the bottom edge
    // of the row and textLift raises the text from there.
    double y = b.yMax - headerHeight;
    for (int32_t i = 0; i < groupCounts[currentPage - 1]; ++i) {
      y -= rowHeight;
      textTemplate.text.size = TakeoffSettings.listTextSize;
      textTemplate.text.faceBits = 0;
      textTemplate.text.just = 0;
      textTemplate.text.width = 0;
      textTemplate.text.loc = {b.xMin + cellMargin, y + textLift};
      DrawText(ZR_String(("Row " + std::to_string(i + 1) + " of page " + std::to_string(currentPage)).c_str()));
    }
  }
};

TEST_F(ListBaseTest, ThreePagesStackedInTheWindow) {
  OpenWindow(1);
  TakeoffSettings.pageSize = 5;
  TakeoffSettings.listTextSize = 10.0;  // rows 2.5 high
  TakeoffSettings.header.enabled = 1;
  TakeoffSettings.header.size = 4.0;
  TakeoffSettings.header.alignment = 1;
  const int16_t headerShown[6] = {0, 0, 0, 0, 0, 1};
  std::memcpy(TakeoffSettings.header.positionShown, headerShown, sizeof headerShown);
  TakeoffSettings.footer.enabled = 1;
  TakeoffSettings.footer.size = 3.0;
  TakeoffSettings.footer.alignment = 2;
  const int16_t footerShown[6] = {1, 0, 0, 1, 0, 0};
  std::memcpy(TakeoffSettings.footer.positionShown, footerShown, sizeof footerShown);
  TakeoffSettings.newPagePerChapter = 1;
  FramedPages list;
  ASSERT_TRUE(list.Layout());
  ASSERT_TRUE(list.ComputeRowsPerPage(0.0));
  ASSERT_EQ(list.rowsPerPage, 6);  // (21.0 - 3.0 - 2.25) / 2.5
  // With six rows to a page and a new page per chapter, the group of 8 splits into 6 and 2 and the
  // group of 3 keeps a page to itself, which makes three pages.
  list.groupCounts.Insert(8, -1);
  list.groupCounts.Insert(3, -1);
  ASSERT_TRUE(list.Paginate(11, list.groupCounts, 0.0));
  ASSERT_EQ(list.pageCount, 3);
  // Has to be read before DrawPages, which moves the page box down as it goes.
  const double top = list.pageBox.yMax;
  // The box moves on after the last page too, so the distance checked below is the sum of all
  // three page steps. The 5.25 in it is the header's 3.0 and the footer's 2.25.
  list.DrawPages();
  EXPECT_TRUE(HostCore::JournalContains("plan redrawn"));
  EXPECT_TRUE(HostCore::JournalContains("\"19/06/2026 Page 3 of 3\""));
  // Each page lies below the one before: a full page of six rows, then pages of two and three rows, each
  // as high as its rows and bands.
  EXPECT_NEAR(list.pageBox.yMax, top - list.pageStep - (5.25 + 2 * 2.5 + 0.01) - (5.25 + 3 * 2.5 + 0.01), 1e-9);
  const std::string svg = HostCore::DrawingWindows::DrawWindowSvg(1);
  EXPECT_NE(svg.find("Row 2 of page 2"), std::string::npos);
  // The drawing is written only when the variable is set; no check depends on the file.
  if (const char* binary = std::getenv("SELVO_BINARY_DIR")) {
    std::ofstream out(std::string(binary) + "/list-three-pages.svg");
    out << svg;
  }
}


// The first page comes from the add-on's first-page object, placed for a moment at the origin of the
// floor plan; its fixed drawing holds two lines that span the logo box and five texts.
class FirstPageTest : public ListBaseTest {
protected:
  void SetUp() override {
    // The base must come first: it replaces TakeoffSettings with the defaults and would wipe out
    // the first-page settings made below.
    ListBaseTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path source = std::getenv("SELVO_SOURCE_DIR");
    fs::copy_file(source / "resources/takeoff/files/32500-Mensurix_FIRSTPAGE.gsm", folder / "Mensurix_FIRSTPAGE.gsm");
    // The copy's name without its extension is the name given as the logo setting below, which is
    // how the picture is found in the library.
    fs::copy_file(source / "resources/Mensurix.Lib/Mensurix_empty.jpg", folder / "Mensurix_Logo.jpg");
    TakeoffSettings.firstPage = 1;
    // A line break parts the lines of the page: this one setting becomes the two texts "House
    // Rossi" and "Block B".
    TakeoffSettings.projectDescription = "House Rossi\r\nBlock B";
    TakeoffSettings.officeDetails = "Studio\r\nMilano";
    TakeoffSettings.logo = "Mensurix_Logo";
  }
  void TearDown() override {
    ListBaseTest::TearDown();
    // The session still knows the library folder, so it is reset here, while the folder member
    // exists; members are destroyed after TearDown.
    HostCore::ResetSession();
  }
  // Kept out of SetUp so that a test can run without any library, or change the folder before the
  // host reads it.
  void LoadLibrary() {
    std::string error;
    ASSERT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
  }
  static std::size_t PlanElements() {
    // The default key stands for the floor plan, where the first-page object is placed for a
    // moment.
    return HostCore::ElementDatabase::Instance().LiveElements(HostCore::DatabaseKey{}).size();
  }
  TempFolder folder{"first-page"};
};

TEST_F(FirstPageTest, WithoutTheFirstPagePartNothingIsPlaced) {
  CListBase list;
  // The size of A5 portrait, set directly because these tests do not call Layout.
  list.pageBox = API_Box{0, 0, 14.9, 21.0};
  const std::size_t before = PlanElements();
  EXPECT_FALSE(list.PrepareFirstPage());
  EXPECT_EQ(PlanElements(), before);
  EXPECT_EQ(list.firstPage.texts.GetCount(), 0);
}

TEST_F(FirstPageTest, TheObjectIsPlacedWithItsParametersCollectedAndDeleted) {
  LoadLibrary();
  CListBase list;
  list.pageBox = API_Box{0, 0, 14.9, 21.0};
  const std::size_t before = PlanElements();
  ASSERT_TRUE(list.PrepareFirstPage());
  EXPECT_EQ(PlanElements(), before);  // placed, collected and deleted again
  EXPECT_EQ(list.firstPage.lines.GetCount(), 2);
  // The page shows the project's and the office's lines written into the object, nothing of the part's
  // sample lines.
  ASSERT_EQ(list.firstPage.texts.GetCount(), 4);
  EXPECT_STREQ(list.firstPage.texts[0].text, "House Rossi");
  EXPECT_STREQ(list.firstPage.texts[1].text, "Block B");
  EXPECT_STREQ(list.firstPage.texts[2].text, "Studio");
  EXPECT_STREQ(list.firstPage.texts[3].text, "Milano");
  EXPECT_EQ(list.firstPage.texts[0].prim.faceBits, 1);
  EXPECT_EQ(list.firstPage.texts[0].prim.just, 1);

  // When the host keeps the object, it shows what was written into it: the project's lines in
  // TESTO_1 and the page box in page_size.
  HostCore::RefuseOperation("HostElementDelete", APIERR_REFUSED);
  ASSERT_TRUE(list.PrepareFirstPage());  // the host's answer to the delete is not the caller's concern
  ASSERT_EQ(PlanElements(), before + 1);
  const HostCore::StoredElement* placed = nullptr;
  // The loop ends with the last live element, taken to be the one just placed; the type check
  // below would catch another kind of element.
  for (const HostCore::SlotRef& ref : HostCore::ElementDatabase::Instance().LiveElements(HostCore::DatabaseKey{}))
    placed = HostCore::ElementDatabase::Instance().Find(ref);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->record.header.typeID, APIElem::Object);
  EXPECT_EQ(placed->record.header.layer, 1);
  EXPECT_EQ(placed->record.object.pos.x, 0.0);
  EXPECT_EQ(placed->record.object.xRatio, 1.0);
  // A copy is read, so the handle belongs to the test and the stored element keeps its own
  // parameters.
  GSHandle params = placed->memo.params.Duplicate();
  ASSERT_NE(params, nullptr);
  CSettingsTransfer written;
  written.Attach(params, true, true);
  int32_t lines = 0;
  written.GetDimensions("TESTO_1", &lines, nullptr);
  EXPECT_EQ(lines, 2);
  ZR_String line;
  // Array indexes count from 0, so row 1 is the second line of the project description.
  written.GetArrayString(line, "TESTO_1", 1, 0);
  EXPECT_STREQ(line.GetText(), "Block B");
  // Row 0 of page_size holds the width in column 0 and the height in column 1.
  EXPECT_DOUBLE_EQ(written.GetArrayDouble("page_size", 0, 0), 14.9);
  EXPECT_DOUBLE_EQ(written.GetArrayDouble("page_size", 0, 1), 21.0);
  EXPECT_STREQ(written.GetString("LOGO").GetText(), "Mensurix_Logo");
  API_ElementMemo memo{};
  // The memo serves only to hand the copied handle to the host's function that frees it.
  memo.params = params;
  HostElementMemoFree(&memo);
}

TEST_F(FirstPageTest, ARefusedObjectOrParametersAnswerFalse) {
  LoadLibrary();
  const std::size_t before = PlanElements();
  // Each of these requests is needed to place the object. Whichever one fails, PrepareFirstPage
  // must answer false, leave no element in the plan and collect no texts.
  for (const char* refused : {"HostElementCreate", "HostLibPartGetParams", "HostElementGetDefaults"}) {
    SCOPED_TRACE(refused);
    CListBase list;
    list.pageBox = API_Box{0, 0, 14.9, 21.0};
    HostCore::RefuseOperation(refused, APIERR_REFUSED);
    EXPECT_FALSE(list.PrepareFirstPage());
    EXPECT_EQ(PlanElements(), before);
    EXPECT_EQ(list.firstPage.texts.GetCount(), 0);
  }
}

TEST_F(FirstPageTest, TextsAroundThePageCentreAndTheLogoInTheBoxOfTheFirstTwoLines) {
  LoadLibrary();
  CListBase list;
  list.pageBox = API_Box{0, 0, 14.9, 21.0};
  ASSERT_TRUE(list.PrepareFirstPage());
  OpenWindow(1);
  ASSERT_TRUE(list.LoadTemplates());
  const std::size_t mark = HostCore::JournalLines().size();
  list.DrawFirstPage(list.pageBox);
  // The centre is (7.45, 10.5); each text keeps its look and gets 5 mm more box.
  const std::vector<std::string> texts = TextsDrawnSince(mark);
  ASSERT_EQ(texts.size(), 4u);
  // The object's coordinates are relative to the page centre: a text at (-7, 0) lands at 7.45 - 7
  // = 0.45 and 10.5. Its box was 140 wide before the 5 mm were added.
  EXPECT_EQ(texts[0], "text pen 1 face 1 just 1 size 6 at 0.45,10.5 width 145 \"House Rossi\"");
  EXPECT_EQ(texts[3], "text pen 1 face 0 just 0 size 3 at 6.45,17 width 85 \"Milano\"");
  // The logo box stays relative to the centre, and the centre is added when the picture is drawn:
  // -7 to -3 becomes 0.45 to 4.45, and 4 to 8 becomes 14.5 to 18.5.
  EXPECT_DOUBLE_EQ(list.logoBox.xMin, -7.0);
  EXPECT_DOUBLE_EQ(list.logoBox.yMin, 4.0);
  EXPECT_DOUBLE_EQ(list.logoBox.xMax, -3.0);
  EXPECT_DOUBLE_EQ(list.logoBox.yMax, 8.0);
  EXPECT_TRUE(HostCore::JournalContains("picture kind 4 box 0.45,14.5 4.45,18.5 \"Mensurix_Logo\""));
  if (const char* binary = std::getenv("SELVO_BINARY_DIR")) {
    std::ofstream out(std::string(binary) + "/list-first-page.svg");
    out << HostCore::DrawingWindows::DrawWindowSvg(1);
  }

  // Fewer than two lines: no logo box and no picture.
  list.firstPage.lines.Delete(1);
  const std::size_t again = HostCore::JournalLines().size();
  list.DrawFirstPage(list.pageBox);
  // A left edge beyond the right one marks the box as empty. The same list had a valid box from
  // the first drawing, so this also shows that the old one is not kept.
  EXPECT_GT(list.logoBox.xMin, list.logoBox.xMax);
  bool picture = false;
  for (std::size_t i = again; i < HostCore::JournalLines().size(); ++i)
    picture = picture || HostCore::JournalLines()[i].find("picture kind") != std::string::npos;
  EXPECT_FALSE(picture);
  // Losing the logo box does not affect the texts; all four are drawn again.
  EXPECT_EQ(TextsDrawnSince(again).size(), 4u);
}

TEST_F(FirstPageTest, AMissingLogoLeavesThePageWithoutItsPicture) {
  // The file has to go before LoadLibrary, so that the library is read without the picture while
  // the setting still names it.
  std::filesystem::remove(folder / "Mensurix_Logo.jpg");
  LoadLibrary();
  CListBase list;
  list.pageBox = API_Box{0, 0, 14.9, 21.0};
  ASSERT_TRUE(list.PrepareFirstPage());
  OpenWindow(1);
  ASSERT_TRUE(list.LoadTemplates());
  const std::size_t mark = HostCore::JournalLines().size();
  list.DrawFirstPage(list.pageBox);
  EXPECT_EQ(TextsDrawnSince(mark).size(), 4u);
  for (std::size_t i = mark; i < HostCore::JournalLines().size(); ++i)
    EXPECT_EQ(HostCore::JournalLines()[i].find("picture kind"), std::string::npos);
}

}  // namespace
