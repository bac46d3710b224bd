// The user's own edits of the selection: each is one series of notifications to the observer (with
// the element before the edit and the transformation), copies carry the original's user data, and the
// steps an observer opens while reacting join the user's step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/script/Script.h"
#include "tests/host/core/ElementFixture.h"

namespace {

// One call of the observer, captured while it ran: the parent element and the transformation are
// asked of the host inside the notification, and the tests look at them only after the edit is
// over.
struct Notice {
  int32_t code;
  API_Guid guid;
  bool hasParent;
  API_ActTranPars transform;
};
// Global because Observer is a plain function with no user pointer. SetUp empties it last, so a
// count of three means one edit's begin, edit and end.
std::vector<Notice> notices;

// Records the notice first and reacts afterwards. A null head leaves the guid zeroed. The line
// drawn in the reaction adds no notice of its own, as the tests still count three per edit.
GSErrCode Observer(int32_t code, const API_Elem_Head* head) {
  Notice n{code, head != nullptr ? head->guid : API_Guid{}, false, {}};
  API_Element parent{};
  n.hasParent = HostNotifyGetParentElement(&parent, nullptr, 0) == NoError;
  HostNotifyGetTransform(&n.transform);
  notices.push_back(n);
  // A reaction in a step of its own, as an add-on's monitor does.
  if (code == APINotifyElement::SeriesEnd && HostUndoOpen("Reaction") == NoError) {
    // Drawn at the end of the series, so one edit adds one line, which the undo test counts.
    API_Element line{};
    line.header.typeID = APIElem::Line;
    line.header.layer = 1;
    line.line.endC = {51, 51};
    HostElementCreate(&line, nullptr);
    HostUndoClose();
  }
  return NoError;
}

class UserEdits : public ElementTest {
protected:
  // EachEditIsOneSeriesWithItsTransformation calls this again before each case, so it makes a new
  // line and replaces the whole selection. The step is closed before the test begins, which keeps
  // the setup out of the user's step, and the notices of the setup are dropped at the end.
  void SetUp() override {
    ElementTest::SetUp();
    notices.clear();
    line = Create(Line(0, 0, 2, 0));
    // The first byte, 42, is the mark the copy test looks for. The handle is killed right after
    // the call, so the element has to hold bytes of its own.
    API_ElementUserData data{1, 0x5757, 0, 0, BMAllocateHandle(4, ALLCLEAR, 0)};
    (*data.dataHdl)[0] = 42;
    ASSERT_EQ(HostElementUserDataSet(&line.header, &data), NoError);
    BMKillHandle(&data.dataHdl);
    ASSERT_EQ(HostNotifyElementObserver(&Observer), NoError);
    ASSERT_EQ(HostElementObserve(&line.header, 0), NoError);
    HostCore::ElementDatabase::Instance().CloseAnyStep();
    HostCore::ElementDatabase::Instance().Selection() = {API_Neig{APINeig::FromElemType(APIElem::Line), line.header.guid, 1, {}}};
    notices.clear();
  }
  void TearDown() override { HostNotifyElementObserver(nullptr); }

  // Plays line by line until the script has none left. A ScriptStop leaves the loop and reaches
  // the caller, which BadEditsStopTheSession relies on.
  static void Play(const std::string& text) {
    HostCore::SetScript(HostCore::ParseScript(text));
    HostCore::ScriptLine script;
    while (HostCore::NextScriptLine(script))
      HostCore::PlayScriptLine(script);
  }
  // Reads the element afresh by its guid, since the member line keeps the values from its creation
  // and does not follow the edits.
  API_Element Now() const {
    API_Element e{};
    e.header.guid = line.header.guid;
    e.header.typeID = APIElem::Line;
    EXPECT_EQ(HostElementGet(&e), NoError);
    return e;
  }

  API_Element line{};
};

TEST_F(UserEdits, EachEditIsOneSeriesWithItsTransformation) {
  using HostOps::FourCC;
  struct Case {
    const char* script;
    const char* code;
    double endX, endY;  // the line's end afterwards
  };
  // The line runs from (0,0) to (2,0). Moving by (1,2) puts its end at (3,2), a quarter turn about
  // the origin at (0,2), the mirror on the y axis at (-2,0) and doubling at (4,0). Elevating
  // leaves the plan coordinates alone.
  const Case cases[] = {{"edit move 1 2", "DRAG", 3, 2},       {"edit rotate 0 0 90", "ROTZ", 0, 2},
                        {"edit mirror 0 0 0 1", "MIRR", -2, 0}, {"edit resize 0 0 2", "RSIZ", 4, 0},
                        {"edit stretch 0 0 1 0", "STRE", 3, 0},  {"edit elevate 3", "ELEV", 2, 0}};
  for (const Case& c : cases) {
    SetUp();
    Play(std::string(c.script) + "\n");
    ASSERT_EQ(notices.size(), 3u) << c.script;
    EXPECT_EQ(notices[0].code, APINotifyElement::SeriesBegin);
    EXPECT_EQ(notices[1].code, APINotifyElement::Edit);
    EXPECT_TRUE(notices[1].hasParent) << c.script;
    // FourCC takes a reference to an array of five characters, while the table holds a pointer;
    // the cast gives the array type back. It needs codes of four letters and the closing zero.
    EXPECT_EQ(notices[1].transform.typeID, FourCC(reinterpret_cast<const char(&)[5]>(*c.code))) << c.script;
    EXPECT_EQ(notices[2].code, APINotifyElement::SeriesEnd);
    EXPECT_NEAR(Now().line.endC.x, c.endX, 1e-9) << c.script;
    EXPECT_NEAR(Now().line.endC.y, c.endY, 1e-9) << c.script;
  }
  // The notices are still those of the last case, "edit elevate 3", so that case has to stay at
  // the end of the table.
  EXPECT_NEAR(notices[1].transform.theDispZ, 3.0, 1e-12);
  SetUp();
  Play("edit resize 1 1 2.5\n");
  EXPECT_NEAR(notices[1].transform.theRatio, 2.5, 1e-12);
  EXPECT_NEAR(notices[1].transform.theOrigo.x, 1.0, 1e-12);
  SetUp();
  Play("edit rotate 0 0 90\n");
  // The y part is the sine, 1 for 90 degrees.
  EXPECT_NEAR(notices[1].transform.theCosSin.y, 1.0, 1e-12);
}

TEST_F(UserEdits, ACopyCarriesUserDataAChangeItsParentADeletionItsCode) {
  Play("edit copy 5 0\n");
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[1].code, APINotifyElement::Copy);
  // The notice names the new element, not the selected one, and its guid is how the test finds the
  // copy.
  EXPECT_NE(notices[1].guid, line.header.guid);
  API_Elem_Head copy{};
  copy.guid = notices[1].guid;
  API_ElementUserData data{};
  ASSERT_EQ(HostElementUserDataGet(&copy, &data), NoError);
  EXPECT_EQ((*data.dataHdl)[0], 42);
  BMKillHandle(&data.dataHdl);

  notices.clear();
  Play("edit set pen 5\n");
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[1].code, APINotifyElement::Change);
  EXPECT_TRUE(notices[1].hasParent);
  EXPECT_EQ(Now().line.pen, 5);

  notices.clear();
  Play("edit delete\n");
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[1].code, APINotifyElement::Delete);
}

TEST_F(UserEdits, OneUndoTakesBackTheEditAndTheReactionsToIt) {
  // The move adds no line, the reaction adds one. A single undo removes that line and brings the
  // moved end from 3 back to 2.
  const int32_t lines = Count(APIElem::Line);
  Play("edit move 1 0\n");
  EXPECT_EQ(Count(APIElem::Line), lines + 1);  // the reaction's line
  EXPECT_TRUE(HostCore::JournalContains("undo open \"Reaction\" joins \"User move\""));
  Play("undo\n");
  EXPECT_EQ(Count(APIElem::Line), lines);
  EXPECT_NEAR(Now().line.endC.x, 2.0, 1e-12);
}

TEST_F(UserEdits, BadEditsStopTheSession) {
  // In turn: no verb, a missing number, an unknown verb, a ratio of zero, a mirror axis whose two
  // points coincide and so give no direction, an unknown field, and a word where a number belongs.
  for (const char* bad : {"edit\n", "edit move 1\n", "edit spin 1\n", "edit resize 0 0 0\n",
                          "edit mirror 1 1 1 1\n", "edit set nosuchfield 1\n", "edit move x 1\n"}) {
    EXPECT_THROW(Play(bad), HostCore::ScriptStop) << bad;
    // The stop breaks off the edit, so a step it may have left open is closed before the next
    // case.
    HostCore::ElementDatabase::Instance().CloseAnyStep();
  }
  // The same line worked in an earlier test; here it stops because nothing is selected.
  HostCore::ElementDatabase::Instance().Selection().clear();
  EXPECT_THROW(Play("edit delete\n"), HostCore::ScriptStop);
}

}  // namespace
