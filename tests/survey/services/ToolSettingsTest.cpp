// The survey's common-library variants: the tool settings dialog with the selection put aside and put
// back, the choice of a library part through it, the selection-type conversion, the UTF-16 copy and the
// element read by type and GUID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/services/SurveyServices.h"
#include "host/api/APISelection.h"
#include "tests/common/ParamList.h"
#include "tests/survey/SurveySession.h"

namespace {

// The fixture loads a small library and selects two lines, so each test starts with known parts
// and a known selection. A test queues the user's answer with Script before the call that opens
// the dialog, then judges the outcome by the returned code, the tool's defaults and the order of
// journal lines. Defaults persist between calls within a test, so later steps build on what
// earlier ones left.
class ToolSettings : public SurveySession {
protected:
  void SetUp() override {
    SurveySession::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so without this check the setup
    // would go on in a session that did not start.
    if (HasFatalFailure())
      return;
    AddParts({{"Door 90.gsm", Part("Door 90", "door", 0.9, 2.1)},
              {"Door 120.gsm", Part("Door 120", "door", 1.2, 2.1)},
              {"Window 60.gsm", Part("Window 60", "window", 0.6, 1.2)},
              {"Table.gsm", Part("Table", "object", 1.6, 0.8)},
              {"Shelf.gsm", Part("Shelf", "object", 2.0, 0.4)}});
    // Looked up once the parts are loaded, since the tests compare these indices with what the
    // dialog returns. The ASSERTs below stop a test whose part was not found.
    door90 = ZR_FindLibPart("Door 90", API_LibType_Door);
    door120 = ZR_FindLibPart("Door 120", API_LibType_Door);
    table = ZR_FindLibPart("Table", ZR_LibPartTypeObject);
    shelf = ZR_FindLibPart("Shelf", ZR_LibPartTypeObject);
    ASSERT_GT(door90, 0);
    ASSERT_GT(door120, 0);
    ASSERT_GT(table, 0);
    ASSERT_GT(shelf, 0);
    // Two lines selected, as a command finds them.
    for (int i = 0; i < 2; ++i) {
      API_Element line{};
      line.header.typeID = APIElem::Line;
      // The lines end at (1,1) and (1,2), so a later read can tell the second from the first.
      line.line.endC = API_Coord{1.0, 1.0 + i};
      ASSERT_EQ(HostElementCreate(&line, nullptr), NoError);
      ASSERT_TRUE(ZR_SelectElement(line, true));
      lines.push_back(line.header.guid);
    }
  }
  // Both sizes are written twice, as the part's own A and B and as its parameters, from the same
  // arguments so that the two cannot disagree.
  static std::string Part(const char* name, const char* type, double a, double b) {
    return std::string(R"({"name": ")") + name + R"(", "type": ")" + type + R"(", "A": )" + std::to_string(a) +
           R"(, "B": )" + std::to_string(b) + R"(, "parameters": [{"name": "A", "type": "length", "value": )" +
           std::to_string(a) + R"(}, {"name": "B", "type": "length", "value": )" + std::to_string(b) + "}]}";
  }
  static API_Element Defaults(int32_t type) {
    API_Element element{};
    element.header.typeID = type;
    EXPECT_EQ(HostElementGetDefaults(&element, nullptr), NoError);
    return element;
  }
  // Reads the current defaults first and changes two fields, so the rest are written back as they
  // were. Doors also keep their part and size in the object member here. A failed ASSERT ends only
  // this helper, not the calling test.
  static void SetDefaultPart(int32_t type, int32_t part, double a) {
    API_Element element = Defaults(type);
    element.object.libInd = part;
    element.object.xRatio = a;
    ASSERT_EQ(HostElementChangeDefaults(&element, nullptr, nullptr), NoError);
  }
  // A missing fragment yields lines.size(). Callers rely on this: a result equal to the size means
  // absent, a smaller one means found.
  static std::size_t Position(const std::vector<std::string>& lines, const std::string& fragment) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(fragment) != std::string::npos)
        return i;
    return lines.size();
  }
  // The GUIDs selected now.
  static std::vector<API_Guid> Selected() {
    ZR_ElementSelection selection;
    EXPECT_TRUE(selection.Collect(true, 0, false, false, 0));
    std::vector<API_Guid> out;
    for (int32_t i = 0; i < selection.heads.GetCount(); ++i)
      out.push_back(selection.heads[i].guid);
    return out;
  }
  // Order does not matter. Equal counts plus finding each of the two distinct GUIDs is enough to
  // show the same set.
  bool SameSelection() const {
    std::vector<API_Guid> now = Selected();
    if (now.size() != lines.size())
      return false;
    for (const API_Guid& guid : lines)
      if (std::find(now.begin(), now.end(), guid) == now.end())
        return false;
    return true;
  }

  int32_t door90 = 0, door120 = 0, table = 0, shelf = 0;
  std::vector<API_Guid> lines;
};

TEST_F(ToolSettings, TheSelectionIsPutAsideForTheDialogAndBackOnEveryWayOut) {
  SetDefaultPart(APIElem::Door, door120, 1.2);
  struct Case {
    const char* what;
    std::string answer;   // script; empty: the request refused
    GSErrCode result;
    int32_t partAfter;    // the door tool's default part afterwards
  } cases[] = {
      {"a choice", "dialog SETD choose \"Door 90\"\n", NoError, 0},
      {"a cancel", "dialog SETD cancel\n", APIERR_CANCEL, 0},
      {"a refusal", "", APIERR_REFUSED, 0},
  };
  // The rows depend on their order. The first starts from Door 120 and its choice makes Door 90
  // the default; the cancel and the refusal then have to leave Door 90 in place.
  cases[0].partAfter = door90;
  cases[1].partAfter = door90;
  cases[2].partAfter = door90;
  for (const Case& c : cases) {
    // A refused request never reaches an answer, so no script is queued for it, and the check on
    // the offered parts below is skipped as well.
    if (c.answer.empty())
      HostCore::RefuseOperation("SETD", APIERR_REFUSED);
    else
      Script(c.answer);
    const std::size_t start = JournalSize();
    API_Element chosen{};
    EXPECT_EQ(ZR_RunToolSettingsDialog(&chosen, nullptr, APIElem::Door, 0, nullptr, nullptr, nullptr, false), c.result)
        << c.what;
    const std::vector<std::string> journal = JournalFrom(start);
    const std::size_t cleared = Position(journal, "selection cleared");
    const std::size_t reselected = Position(journal, "selection add 2");
    // Together with the next check this proves that both lines exist and in which order: had the
    // reselection been missing, its position would equal the journal's size.
    EXPECT_LT(cleared, reselected) << c.what;
    EXPECT_LT(reselected, journal.size()) << c.what;
    if (!c.answer.empty())
      EXPECT_LT(cleared, Position(journal, "tool settings 5 offer \"Door 90\", \"Door 120\"")) << c.what;
    EXPECT_TRUE(SameSelection()) << c.what;
    EXPECT_EQ(Defaults(APIElem::Door).object.libInd, c.partAfter) << c.what;
    if (c.result == NoError)
      EXPECT_EQ(chosen.object.libInd, door90) << c.what;
  }
}

TEST_F(ToolSettings, TheRestoreFlagPutsTheDefaultsBack) {
  SetDefaultPart(APIElem::Door, door120, 1.2);
  // Each pass must end with Door 120 as the default, which also gives the second pass the same
  // start as the first.
  for (const char* answer : {"dialog SETD choose \"Door 90\"\n", "dialog SETD cancel\n"}) {
    Script(answer);
    API_Element chosen{};
    API_ElementMemo memo{};
    const GSErrCode result = ZR_RunToolSettingsDialog(&chosen, &memo, APIElem::Door, 0, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(Defaults(APIElem::Door).object.libInd, door120) << answer;
    EXPECT_DOUBLE_EQ(Defaults(APIElem::Door).object.xRatio, 1.2) << answer;
    // On success the caller gets the choice although the defaults are back: chosen names Door 90
    // with A = 0.9, while the tool still has Door 120 at 1.2. The memo then belongs to the caller,
    // who frees it.
    if (result == NoError) {
      EXPECT_EQ(chosen.object.libInd, door90);
      EXPECT_DOUBLE_EQ(ZR_ParamAccessor(memo.params, true, true).GetDouble("A"), 0.9) << "the chosen part's parameters";
      HostElementMemoFree(&memo);
    }
  }
}

TEST_F(ToolSettings, ChoosingAPartOpensOnItOrOnTheToolsOwnDefaults) {
  SetDefaultPart(APIElem::Door, door120, 1.2);
  // Index -1: the dialog shows the tool's defaults as they are.
  Script("dialog SETD choose \"Door 90\"\n");
  int32_t index = -1;
  std::size_t start = JournalSize();
  EXPECT_EQ(ZR_ChooseLibPartFromSettings(&index, nullptr, APIElem::Door, 0, false), NoError);
  EXPECT_EQ(index, door90);
  const std::vector<std::string> journal = JournalFrom(start);
  // A position equal to the size means that no such line was written.
  EXPECT_EQ(Position(journal, "defaults changed"), journal.size()) << "nothing is put into the dialog";

  // A cancel leaves the index; the door tool opened on the part alone.
  SetDefaultPart(APIElem::Door, door120, 0.75);
  Script("dialog SETD cancel\n");
  index = door90;
  EXPECT_EQ(ZR_ChooseLibPartFromSettings(&index, nullptr, APIElem::Door, 0, false), APIERR_CANCEL);
  EXPECT_EQ(index, door90);
  EXPECT_EQ(Defaults(APIElem::Door).object.libInd, door90) << "the dialog opened on the part";
  // The width 0.75 belongs to neither door (0.9 and 1.2), so it would change if the size were
  // taken from the part. The part itself stays in the defaults despite the cancel, because the
  // dialog is run without restoring them.
  EXPECT_DOUBLE_EQ(Defaults(APIElem::Door).object.xRatio, 0.75) << "a door gets the part only";

  // An object also gets the sizes from the parameters handed over, which are taken over.
  param_list::Params given;
  // Shelf measures 2.0 by 0.4, so 2.5 and 3.5 in the defaults can have come only from these
  // parameters.
  given.Number("A", 2.5).Number("B", 3.5);
  // The call takes the handle over and sets it to null even on a cancel, so it is given a
  // duplicate and the caller must not free it afterwards.
  GSHandle handle = HostCore::DuplicateParameters(given.Handle());
  Script("dialog SETD cancel\n");
  index = shelf;
  EXPECT_EQ(ZR_ChooseLibPartFromSettings(&index, &handle, APIElem::Object, 0, false), APIERR_CANCEL);
  EXPECT_EQ(handle, nullptr) << "taken over";
  EXPECT_EQ(Defaults(APIElem::Object).object.libInd, shelf);
  EXPECT_DOUBLE_EQ(Defaults(APIElem::Object).object.xRatio, 2.5);
  EXPECT_DOUBLE_EQ(Defaults(APIElem::Object).object.yRatio, 3.5);

  // A choice gives the part and its parameters to the caller.
  Script("dialog SETD choose \"Table\"\n");
  // The index still names Shelf and the handle is null on entry; both are replaced by the choice.
  // The returned parameters are the caller's to free, and A = 1.6 identifies them as Table's.
  EXPECT_EQ(ZR_ChooseLibPartFromSettings(&index, &handle, APIElem::Object, 0, false), NoError);
  EXPECT_EQ(index, table);
  ASSERT_NE(handle, nullptr);
  EXPECT_DOUBLE_EQ(ZR_ParamAccessor(handle, true, true).GetDouble("A"), 1.6);
  HostLibPartParamsFree(&handle);
  EXPECT_TRUE(SameSelection());

  // A part whose parameters cannot be read opens no dialog and is no success.
  index = 999;
  // No answer is queued, because the call has to end before any dialog. The index keeps its value,
  // as it does on a cancel.
  EXPECT_EQ(ZR_ChooseLibPartFromSettings(&index, nullptr, APIElem::Door, 0, false), -7003);
  EXPECT_EQ(index, 999);
}

TEST_F(ToolSettings, TheDialogOffersTheToolsPartsAndStopsAScriptThatDoesNotFit) {
  Script("dialog SETD choose \"Window 60\"\n");
  // The element and memo may be null when the caller wants only the result code.
  EXPECT_EQ(ZR_RunToolSettingsDialog(nullptr, nullptr, APIElem::Window, 0, nullptr, nullptr, nullptr, false), NoError);
  EXPECT_TRUE(HostCore::JournalContains("tool settings 4 offer \"Window 60\""));
  Script("dialog SETD choose \"Window 60\"\n");
  // An answer the dialog cannot carry out ends in an exception, not in an error code, so a
  // mistaken script cannot pass for a cancel or a refusal.
  EXPECT_THROW(ZR_RunToolSettingsDialog(nullptr, nullptr, APIElem::Door, 0, nullptr, nullptr, nullptr, false),
               HostCore::ScriptStop)
      << "a window is not offered for a door";
  Script("dialog SETD ok\n");
  EXPECT_THROW(ZR_RunToolSettingsDialog(nullptr, nullptr, APIElem::Door, 0, nullptr, nullptr, nullptr, false),
               HostCore::ScriptStop);
}

TEST_F(ToolSettings, SmallConversionsAndReads) {
  EXPECT_EQ(NeigTypeToElemType(APINeig::FromElemType(APIElem::Door)), APIElem::Door);
  // When the host refuses the conversion the function returns 0, so callers have to test for that
  // value.
  HostCore::RefuseOperation("HostNeigToElemType", APIERR_REFUSED);
  EXPECT_EQ(NeigTypeToElemType(APINeig::FromElemType(APIElem::Door)), 0);

  // Left uninitialised, so the zero found at index 5, after the five letters, must have been
  // written by the call. The single byte E0 becomes one UTF-16 unit with the same value.
  char16_t buffer[16];
  TextToUniChars(buffer, 16, "Citt\xE0");
  EXPECT_EQ(std::u16string(buffer), u"Citt\u00E0");
  EXPECT_EQ(buffer[5], u'\0');
  // The size includes the terminator: of three units two hold letters, and the text is cut to
  // "Ci".
  char16_t small[3];
  TextToUniChars(small, 3, "Citt\xE0");
  EXPECT_EQ(std::u16string(small), u"Ci");

  API_Element line{};
  ASSERT_EQ(ZR_GetElementByTypeGuid(&line, APIElem::Line, lines[1]), NoError);
  // The second line was created with i = 1, so its end lies at y = 1.0 + 1.
  EXPECT_DOUBLE_EQ(line.line.endC.y, 2.0);
  EXPECT_NE(ZR_GetElementByTypeGuid(&line, APIElem::Line, API_Guid{}), NoError);
}

}  // namespace
