// The add-on drawing windows: opened and closed by slot, the callback's closing message, elements
// drawn into the window in front and journalled, the drawing scale per database, the project's file,
// and the window's SVG with texts laid out by the host's metric.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/core/plan/DrawingWindows.h"
#include "host/core/HostCore.h"
#include "host/io/Location.h"
#include "tests/host/core/ElementFixture.h"

namespace {

// The list lives in a function-local static because the callback is a plain function with no
// object to write to. It outlasts each test, so SetUp has to clear it.
std::vector<std::pair<int32_t, int32_t>>& Heard() {
  static std::vector<std::pair<int32_t, int32_t>> heard;
  return heard;
}

// Records the slot and the message in the order they arrive. The tests compare the whole list, so
// a message too many fails them just as a missing one does.
GSErrCode Callback(int32_t slot, int32_t message) {
  Heard().emplace_back(slot, message);
  return NoError;
}

// Copies the terminating zero as well, at two bytes a character: "List" takes (4 + 1) * 2 = 10
// bytes. No length is checked here, so the text and its zero must fit the destination array.
void Copy(char16_t* to, const std::u16string& text) { std::memcpy(to, text.c_str(), (text.size() + 1) * 2); }

// The helpers speak to the host through the four-letter requests an add-on would send, and look
// into the element database directly only to count what a slot holds.
class DrawingWindows : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    // Without this, closings heard in an earlier test of the same process would show up in this
    // test's exact comparison.
    Heard().clear();
  }

  // The slot goes in as userRefCon. The host gives the same number back as the index of the
  // current database and as the first argument of the callback. The error is returned unchecked,
  // so tests can also expect a refusal.
  static GSErrCode Open(int16_t slot, const std::u16string& title = u"List") {
    API_NewWindowPars pars{};
    pars.typeID = APIWind::AddOnDrawing;
    pars.userRefCon = slot;
    pars.reserved = -1;
    Copy(pars.wTitle, title);
    Copy(pars.wFileName, u"Mensurix");
    // The callback travels in the untyped second argument, hence the cast from a function pointer
    // to void*.
    return HostDatabaseRequest(HostOps::FourCC("NWIN"), &pars, reinterpret_cast<void*>(&Callback));
  }

  // Closing names the window by kind and slot through the database record, where the slot is the
  // index and not userRefCon as in Open.
  static GSErrCode Close(int32_t slot) {
    API_DatabaseInfo info{};
    info.typeID = APIWind::AddOnDrawing;
    info.index = slot;
    return HostDatabaseRequest(HostOps::FourCC("CWIN"), &info, nullptr);
  }

  // Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
  // that returns one. After a failure the caller gets the zeroed record.
  static API_DatabaseInfo Current() {
    API_DatabaseInfo info{};
    EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("GDAT"), &info, nullptr), NoError);
    return info;
  }

  // Counts by database key, not by what is in front, so it also answers for a slot whose window is
  // closed.
  static std::size_t Live(int32_t slot) {
    return HostCore::ElementDatabase::Instance().LiveElements(HostCore::DatabaseKey{APIWind::AddOnDrawing, slot, 0, 0}).size();
  }

  // Asks for the scale of whichever database is current, so what it answers changes with every
  // switch between plan and window.
  static double Scale() {
    double scale = 0;
    EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("GSCL"), &scale, nullptr), NoError);
    return scale;
  }

  // Draws into the current database. The size and the width are in millimetres on paper while x
  // and y are in drawing units, which is why the scale matters to the layout.
  static void Text(const char* content, double x, double y, int16_t just, double width, int16_t face = 0) {
    API_Element e{};
    e.header.typeID = APIElem::Text;
    e.text.pen = 1;
    e.text.faceBits = face;
    e.text.just = just;
    e.text.size = 2.5;
    e.text.anchor = 6;
    e.text.loc = {x, y};
    e.text.width = width;
    API_ElementMemo memo{};
    // One byte more than the content, for the terminating zero that the memcpy below brings along.
    GSHandle text = BMAllocateHandle(static_cast<GSSize>(std::strlen(content) + 1), ALLCLEAR, 0);
    std::memcpy(*text, content, std::strlen(content) + 1);
    memo.textContent = reinterpret_cast<char**>(text);
    EXPECT_EQ(HostElementCreate(&e, &memo), NoError);
    // The handle goes as soon as the element is created, so a drawing made later shows that the
    // host kept its own copy of the text.
    BMKillHandle(&text);
  }
};

TEST_F(DrawingWindows, OpenDrawCloseBySlot) {
  // Opening also makes the window's database the current one, which the next two checks and the
  // line drawn further down depend on.
  ASSERT_EQ(Open(1, u"Mensurix1"), NoError);
  EXPECT_EQ(Current().typeID, APIWind::AddOnDrawing);
  EXPECT_EQ(Current().index, 1);
  EXPECT_TRUE(HostCore::JournalContains("drawing window 1 \"Mensurix1\" opened"));

  // Refused: an open slot again, another kind, no record.
  EXPECT_NE(Open(1), NoError);
  API_NewWindowPars plan{};
  plan.typeID = APIWind::FloorPlan;
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("NWIN"), &plan, nullptr), APIERR_BADPARS);
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("NWIN"), nullptr, nullptr), APIERR_BADPARS);

  // No window is named here: the line lands in slot 1 because that window is in front.
  Create(Line(0, 0, 2, 1));
  EXPECT_TRUE(HostCore::JournalContains("drawn in window 1: line pen 0 from 0,0 to 2,1"));
  EXPECT_EQ(Live(1), 1u);

  // Slot 2 was never opened. Its refusal must leave slot 1 open and send no message, which the
  // list of one pair below confirms.
  EXPECT_EQ(Close(2), APIERR_BADDATABASE);
  ASSERT_EQ(Close(1), NoError);
  // Exactly one message, 3 for slot 1. Neither the refused second opening nor the refused closing
  // of slot 2 reached the callback.
  EXPECT_EQ(Heard(), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
  EXPECT_EQ(Current().typeID, APIWind::FloorPlan);
  EXPECT_EQ(Live(1), 1u);  // kept while no window shows it
  EXPECT_TRUE(HostCore::DrawingWindows::OpenWindows().empty());

  // A new window in the slot starts empty.
  ASSERT_EQ(Open(1), NoError);
  // The line drawn before the closing was still counted at that point, so it is the new opening
  // that empties the database.
  EXPECT_EQ(Live(1), 0u);
}

TEST_F(DrawingWindows, TheUserClosesAWindowByItsTitle) {
  ASSERT_EQ(Open(0, u"Mensurix0"), NoError);
  ASSERT_EQ(Open(2, u"Mensurix2"), NoError);
  // The window opened last is in front, which leaves slot 0 behind it for the closing below.
  EXPECT_EQ(Current().index, 2);
  // No open window has this title, so the answer is false, and the callback list further down
  // holds nothing for slot 1.
  EXPECT_FALSE(HostCore::DrawingWindows::CloseByUser("Mensurix1"));
  EXPECT_TRUE(HostCore::DrawingWindows::CloseByUser("Mensurix0"));
  // A closing by the user sends the same message 3 as a closing requested by the add-on.
  EXPECT_EQ(Heard(), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
  EXPECT_EQ(Current().index, 2);  // the window in front stays
  // An ASSERT, since the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(HostCore::DrawingWindows::OpenWindows().size(), 1u);
  EXPECT_EQ(HostCore::DrawingWindows::OpenWindows()[0].title, "Mensurix2");
  EXPECT_TRUE(HostCore::JournalContains("drawing window 0 \"Mensurix0\" closed by the user"));
}

TEST_F(DrawingWindows, DrawingScalePerDatabase) {
  // With no window open this is the plan's scale, 1:100 in a fresh session.
  EXPECT_EQ(Scale(), 100.0);
  ASSERT_EQ(Open(3), NoError);
  double fifty = 50;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDRS"), &fifty, nullptr), NoError);
  EXPECT_EQ(Scale(), 50.0);
  // NaN needs its own case: it compares false with everything, so a test such as "scale <= 0"
  // alone would let it through.
  for (double bad : {0.0, -1.0, std::nan("")})
    EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("CDRS"), &bad, nullptr), APIERR_BADPARS);
  API_DatabaseInfo plan{};
  plan.typeID = APIWind::FloorPlan;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &plan, nullptr), NoError);
  // Still 100, although 50 was set a moment ago: that change went to the window's database alone.
  EXPECT_EQ(Scale(), 100.0);
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("RDAT"), nullptr, nullptr), NoError);
  EXPECT_TRUE(HostCore::JournalContains("database reset requested, kind 1"));
}

// What a list does between opening its window and closing its undo step: the plan made current with
// its own scale set to the window's and both put back, the window zoomed to fit; undoing the step takes
// the drawing away and leaves the window open.
TEST_F(DrawingWindows, AListsStepThroughThePlanAndBack) {
  auto& db = HostCore::ElementDatabase::Instance();
  // The step is opened before the window, so both the opening and the line drawn later fall inside
  // it. The undo at the end has to tell the two apart.
  ASSERT_EQ(HostUndoOpen("External command"), NoError);
  ASSERT_EQ(Open(1, u"Mensurix1"), NoError);
  double fifty = 50;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDRS"), &fifty, nullptr), NoError);
  // Taken while the window is in front. It serves as the way back from the plan, and again after
  // the closing, when the same record must be refused.
  API_DatabaseInfo window = Current();

  API_DatabaseInfo plan{};
  plan.typeID = APIWind::FloorPlan;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &plan, nullptr), NoError);
  EXPECT_EQ(Current().typeID, APIWind::FloorPlan);
  EXPECT_EQ(Scale(), 100.0);
  // The plan goes to 50 and back to 100. The window's own 50 must come through both changes, which
  // the scale read after the return checks.
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDRS"), &fifty, nullptr), NoError);
  double hundred = 100;
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDRS"), &hundred, nullptr), NoError);
  ASSERT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &window, nullptr), NoError);
  EXPECT_EQ(Current().typeID, APIWind::AddOnDrawing);
  EXPECT_EQ(Current().index, 1);
  EXPECT_EQ(Scale(), 50.0);
  EXPECT_TRUE(HostCore::JournalContains("drawing scale 1:50 in database kind 1"));
  EXPECT_TRUE(HostCore::JournalContains("drawing scale 1:100 in database kind 1"));

  Create(Line(0, 0, 2, 1));
  // The request carries no arguments and acts on what is current: the window here, the plan in the
  // last lines of the test.
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("ZOOM"), nullptr, nullptr), NoError);
  EXPECT_TRUE(HostCore::JournalContains("drawing window 1 zoomed to fit"));
  ASSERT_EQ(HostUndoClose(), NoError);
  EXPECT_EQ(Live(1), 1u);

  std::string name;
  // Undo fills in the name of the step it took back, which must be the one given to HostUndoOpen.
  ASSERT_TRUE(db.Undo(name));
  EXPECT_EQ(name, "External command");
  // The count falls from 1 to 0, while the window itself is still listed as open on the next line.
  EXPECT_EQ(Live(1), 0u);
  ASSERT_EQ(HostCore::DrawingWindows::OpenWindows().size(), 1u);

  // A closed window's database cannot be made current; the plan zooms as before.
  ASSERT_EQ(Close(1), NoError);
  EXPECT_EQ(HostDatabaseRequest(HostOps::FourCC("CDAT"), &window, nullptr), APIERR_BADDATABASE);
  EXPECT_EQ(Current().typeID, APIWind::FloorPlan);
  ASSERT_EQ(HostAutomationRequest(HostOps::FourCC("ZOOM"), nullptr, nullptr), NoError);
  EXPECT_TRUE(HostCore::JournalContains("plan zoomed to fit"));
}

TEST_F(DrawingWindows, ProjectFileOnlyWhenTheProjectHasOne) {
  API_ProjectInfo info{};
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("PROJ"), &info, nullptr), NoError);
  EXPECT_TRUE(info.untitled);
  // A project never given a file has a null location, so a caller must look at it before using it.
  EXPECT_EQ(info.location, nullptr);

  HostCore::SetProjectFile("/work/projects/Villa Rossi.json");
  ASSERT_EQ(HostEnvironmentRequest(HostOps::FourCC("PROJ"), &info, nullptr), NoError);
  EXPECT_FALSE(info.untitled);
  // An ASSERT, because the location is dereferenced just below.
  ASSERT_NE(info.location, nullptr);
  std::string name;
  EXPECT_EQ(info.location->GetLastName(name), NoError);
  EXPECT_EQ(name, "Villa Rossi.json");
  // The location handed out belongs to the caller, who deletes it.
  delete info.location;
  EXPECT_EQ(HostEnvironmentRequest(HostOps::FourCC("PROJ"), nullptr, nullptr), APIERR_BADPARS);
}

// The window's drawing places each text in its box by its justification, as long as the metric says.
TEST_F(DrawingWindows, TextsAreLaidOutWithTheHostMetric) {
  // The window's database has the default scale of 1:100, so a millimetre on paper is 0.1 in the
  // drawing: 100 / 1000.
  ASSERT_EQ(Open(4, u"Mensurix4"), NoError);
  // "AB" at 10 mm: 14 mm long, 1.4 at scale 100. A box 30 mm wide is 3.0.
  Text("AB", 1, 2, 0, 30);
  // Justification 1 centres the text in its box and 2, on the next line, sets it against the right
  // edge. Each text has its own y so that the SVG can be searched for it.
  Text("AB", 1, 3, 1, 30);
  Text("AB", 1, 4, 2, 30);
  // A width of 0 gives no box to place the text in. Face 1 is bold, and the ampersand has to be
  // escaped in the SVG.
  Text("A&B", 1, 5, 0, 0, 1);
  EXPECT_TRUE(HostCore::JournalContains("drawn in window 4: text pen 1 face 0 just 2 size 2.5 at 1,4 width 30 \"AB\""));
  // The y values come out negated, because y grows downwards in SVG and upwards in the drawing.
  const std::string svg = HostCore::DrawingWindows::DrawWindowSvg(4);
  // 2.5 mm letters: "AB" is 3.5 mm, 0.35 in the window.
  EXPECT_NE(svg.find("<text x=\"1\" y=\"-2\" font-size=\"0.25\" textLength=\"0.35\""), std::string::npos) << svg;
  // The box is 3.0 wide and the text 0.35, so the centred text starts at 1 + (3.0 - 0.35) / 2 =
  // 2.325.
  EXPECT_NE(svg.find("<text x=\"2.325\" y=\"-3\""), std::string::npos) << svg;
  // Set to the right, the text starts at 1 + (3.0 - 0.35) = 3.65.
  EXPECT_NE(svg.find("<text x=\"3.65\" y=\"-4\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("font-weight=\"bold\">A&amp;B</text>"), std::string::npos) << svg;
}

TEST_F(DrawingWindows, WindowFileNamesStayInTheOutputFolder) {
  using HostCore::DrawingWindows::WindowFileName;
  EXPECT_EQ(WindowFileName("Mensurix1"), "Mensurix1.svg");
  // Each dot and slash becomes an underscore: "../" gives three and the slash between x and y one
  // more. No separator is left to lead out of the folder.
  EXPECT_EQ(WindowFileName("../x/y"), "___x_y.svg");
  // An empty title still gets a usable name instead of a bare ".svg".
  EXPECT_EQ(WindowFileName(""), "window.svg");
  // The title "plan" gets a suffix, so a window of that title never takes the name "plan.svg".
  EXPECT_EQ(WindowFileName("plan"), "planwindow.svg");
}

}  // namespace
