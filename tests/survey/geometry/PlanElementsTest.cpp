// The survey's operations on the host: cursor forms, messages of the string lists, layers by name,
// deleting lines in one step, and counting the perimeter fills.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Attributes.h"
#include "survey/geometry/PlanElements.h"
#include "tests/survey/SurveySession.h"

namespace {

// The tests call the plan operations against the test host and check their effect on its elements,
// layers and journal. Some first create what they need: Fill makes a unit square on a given story
// and layer and returns its index, which the counting test compares with the index it gets back.
// Effects without a return value, such as reports and undo steps, are read from the journal.
class PlanElements : public SurveySession {
protected:
  // A fill on the story and layer; marked as the perimeter fill when asked.
  static int32_t Fill(int16_t story, int16_t layer, bool marked) {
    API_Element fill{};
    fill.header.typeID = APIElem::Fill;
    fill.header.story = story;
    fill.header.layer = layer;
    // The mark is carried by the contour pen; a fill with pen 1 is an ordinary one.
    fill.hatch.contPen = marked ? PerimeterFillMark : 1;
    API_ElementMemo memo{};
    // Coordinates count from 1: entry 0 is unused and the last one repeats the first corner to
    // close the outline. That makes nCoords 5 for four corners, and the outline ends at index 5.
    API_Coord square[] = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(sizeof square, 0, 0));
    std::copy(std::begin(square), std::end(square), *memo.coords);
    memo.pends = reinterpret_cast<int32_t**>(BMAllocateHandle(2 * sizeof(int32_t), 0, 0));
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = 5;
    fill.hatch.poly.nCoords = 5;
    fill.hatch.poly.nSubPolys = 1;
    EXPECT_EQ(HostElementCreate(&fill, &memo), NoError);
    // The handles were allocated here, so they are released here once the element has been
    // created.
    HostElementMemoFree(&memo);
    return fill.header.index;
  }
};

TEST_F(PlanElements, InputCursorFormsByKind) {
  struct Case {
    int32_t kind;
    int32_t forms[8];
  } cases[] = {
      {2, {12, 14, 14, 14, 14, 14, 14, 14}}, {3, {36, 36, 36, 36, 36, 36, 36, 36}},
      {4, {1, 1, 1, 1, 1, 1, 18, 19}},       {5, {37, 15, 15, 15, 15, 15, 15, 15}},
      {6, {12, 12, 12, 12, 12, 12, 12, 12}}, {0, {1, 1, 1, 1, 1, 1, 1, 1}},
      {7, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    API_GetPointType record{};
    // Filled with a value no kind uses, so a cursor slot left unset shows up as a difference.
    // Kinds 0 and 7 must still write form 1 in all eight slots.
    std::fill(std::begin(record.cursorSet), std::end(record.cursorSet), -1);
    SetInputCursor(record, c.kind);
    EXPECT_TRUE(std::equal(std::begin(c.forms), std::end(c.forms), record.cursorSet)) << "kind " << c.kind;
  }
}

TEST_F(PlanElements, ListMessagesGoToTheReportWindowInTheLanguageInForce) {
  // The list number is a base plus a language offset: the first call follows the language in
  // force, while the fixed offsets 0 and 3 below bring the Italian and German texts.
  ReportListMessage(SurveyMessageList + ZR_LanguageOffset, SurveyMessage::TooManyPerimeters);
  EXPECT_TRUE(HostCore::JournalContains("report \"Too many perimeters on Floor Plan\" with alert"));
  ReportListMessage(SurveyMessageList + 0, SurveyMessage::ObjectParameters);
  EXPECT_TRUE(HostCore::JournalContains(
      "report \"Errore nel determinare i parametri dell'oggetto. Reinstallare LIBORVEN.Lib\" with alert"));
  ReportListMessage(SurveyMessageList + 3, SurveyMessage::NoMemory);
  EXPECT_TRUE(HostCore::JournalContains("report \"Speicher kann nicht zugewiesen werden.\" with alert"));
}

TEST_F(PlanElements, CreateNamedLayerAnswersTheLayerAndKeepsTheStatus) {
  const int16_t layer = CreateNamedLayer("Orvenna_entities");
  // The return value is the layer, so success or failure is read from lastStatus.
  EXPECT_EQ(Survey.lastStatus, NoError);
  EXPECT_GT(layer, 0);
  int16_t found = 0;
  ASSERT_EQ(ZR_FindAttributeByName("Orvenna_entities", 2, &found), NoError);
  EXPECT_EQ(found, layer);
  EXPECT_EQ(CreateNamedLayer("Orvenna_entities"), layer) << "the layer of that name is taken again";
}

TEST_F(PlanElements, DeleteLinesByGuidDeletesInOneNamedStep) {
  API_Guid guids[2]{};
  for (int i = 0; i < 2; ++i) {
    API_Element line{};
    line.header.typeID = APIElem::Line;
    line.line.endC = API_Coord{1.0 + i, 0.0};
    ASSERT_EQ(HostElementCreate(&line, nullptr), NoError);
    guids[i] = line.header.guid;
  }
  // Taken after the lines were created, so the undo steps counted below belong to the deletion.
  // Two lines must give one step, which a single undo can take back.
  const std::size_t start = JournalSize();
  EXPECT_EQ(DeleteLinesByGuid(2, guids), NoError);
  const std::vector<std::string> lines = JournalFrom(start);
  EXPECT_EQ(CountWith(lines, "undo open \"External command\""), 1);
  EXPECT_EQ(CountWith(lines, "undo close"), 1);
  for (const API_Guid& guid : guids) {
    API_Element line{};
    EXPECT_NE(ZR_GetElementByGuid(&line, guid, APIElem::Line), NoError);
  }
}

TEST_F(PlanElements, CountPerimeterFillsPrefersTheSelectedOnes) {
  const int32_t first = Fill(0, 1, true);
  const int32_t second = Fill(0, 1, true);
  Fill(0, 1, false);  // not marked
  int16_t other = 0;
  ASSERT_EQ(ZR_CreateLayer("other", 0, 1, &other, nullptr), NoError);
  Fill(0, other, true);  // another layer
  int32_t index = 0;
  // Both marked fills on this layer count; the unmarked one and the one on the other layer do not.
  // With several matches the index is that of the last, here the second.
  EXPECT_EQ(CountPerimeterFills(0, 1, &index), 2);
  EXPECT_EQ(index, second);

  API_Element chosen{};
  ASSERT_EQ(ZR_GetElementByIndex(&chosen, APIElem::Fill, first), NoError);
  ASSERT_TRUE(ZR_SelectElement(chosen, true));
  // Cleared so that the index from the call before cannot pass for a fresh answer. With one of the
  // two fills selected, the unselected one no longer counts.
  index = 0;
  EXPECT_EQ(CountPerimeterFills(0, 1, &index), 1);
  EXPECT_EQ(index, first);

  // The selected fill lies on layer 1, so it does not stop the unselected fill on this layer from
  // being counted.
  EXPECT_EQ(CountPerimeterFills(0, other, &index), 1);
  EXPECT_EQ(CountPerimeterFills(1, 1, &index), 0) << "another story";
}

}  // namespace
