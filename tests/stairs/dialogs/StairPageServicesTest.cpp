// The services the settings pages share: the settings writers on one stair and on several, the railing
// writers by side and by segment, the text-lines writer, the size unit, and the accessory list.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/files/ZR_Location.h"
#include "host/api/APIWorkingUnits.h"
#include "host/core/HostCore.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/UniString.h"
#include "tests/stairs/dialogs/StairDialogSession.h"

namespace {

// Calls the shared writers directly and compares the parameter lists with expected cells. With one
// stair the writers work on the list attached to StairDialogState.StairSettingsAccessor. Once
// SelectSeveral has filled memoLists and several and pointed multi_selection at them, the same
// calls go to those lists instead. Tests then read the lists back through Of, TextCells or
// WideCells, so they see what was stored and not only what the writer answered.
class StairPageServices : public StairDialogSession {
protected:
  // The handles in several are the same as those in memoLists, so they are freed once, through
  // memoLists. multi_selection points into this fixture and must be cleared before the fixture
  // goes.
  void TearDown() override {
    for (GSHandle& list : memoLists)
      HostLibPartParamsFree(&list);
    memoLists.clear();
    StairDialogState.multi_selection = nullptr;
    StairDialogSession::TearDown();
  }

  // Several selected stairs: each a copy of the part's defaults; `without` takes a parameter out of the
  // list of that stair (renamed, so the writers find nothing by that name).
  void SelectSeveral(int32_t count, int32_t without = -1, const char* missing = nullptr) {
    // A failed ASSERT here leaves only this helper; the calling test runs on with fewer lists.
    for (int32_t i = 0; i < count; ++i) {
      GSHandle list = nullptr;
      ASSERT_EQ(HostLibPartGetParams(part, nullptr, nullptr, nullptr, &list), NoError);
      if (i == without) {
        ZR_ParamAccessor accessor(list, true, true);
        const int32_t index = accessor.Find(missing);
        ASSERT_GE(index, 0);
        // Only the name changes. The values stay in the list, so a test can still read them under
        // "renamed" and see that no writer touched them.
        std::strcpy(accessor.RecordAt(index)->name, "renamed");
      }
      // From here memoLists owns the handle, while the memo put into several merely refers to it.
      memoLists.push_back(list);
      API_ElementMemo memo{};
      memo.params = list;
      several.Insert(memo, -1);
    }
    StairDialogState.multi_selection = &several;
  }
  static ZR_ParamAccessor Of(GSHandle list) { return ZR_ParamAccessor(list, true, true); }

  // Cells are read by one flat index over both dimensions, so a 2 by 1 array gives two strings.
  // The texts come back in the code page; WideCells shows the stored characters.
  static std::vector<std::string> TextCells(ZR_ParamAccessor accessor, const char* name) {
    std::vector<std::string> cells;
    int32_t dim1 = 0, dim2 = 0;
    accessor.GetDimensions(name, &dim1, &dim2);
    for (int32_t cell = 0; cell < dim1 * dim2; ++cell) {
      ZR_String text;
      accessor.GetArrayStringCell(text, name, cell);
      cells.push_back(text.GetText());
    }
    return cells;
  }

  // The cells as the host keeps them, in UTF-16.
  static std::vector<std::u16string> WideCells(ZR_ParamAccessor accessor, const char* name) {
    std::vector<std::u16string> cells;
    const API_AddParType* record = accessor.RecordAt(accessor.Find(name));
    if (record == nullptr || record->value.array == nullptr)
      return cells;
    const auto* units = reinterpret_cast<const char16_t*>(*record->value.array);
    // The handle size is in bytes, so dividing by the size of a unit gives the number of UTF-16
    // units, terminators included.
    const std::size_t count = static_cast<std::size_t>(BMGetHandleSize(record->value.array)) / sizeof(char16_t);
    std::u16string cell;
    // The cells lie one after another, each ended by a zero. The units a, 0, 0, b, 0 give "a", ""
    // and "b"; an empty cell therefore still counts.
    for (std::size_t i = 0; i < count; ++i) {
      if (units[i] == u'\0') {
        cells.push_back(cell);
        cell.clear();
      } else {
        cell.push_back(units[i]);
      }
    }
    return cells;
  }

  ZR_List<API_ElementMemo> several;
  std::vector<GSHandle> memoLists;
};

// Even cells belong to the left side and odd ones to the right. Outside segment editing a flagged
// cell is added to those of the side, so left with 5 flagged writes 0, 2, 4, 5, 6 and so on. In
// segment editing only the flags count, even with the sides linked.
TEST_F(StairPageServices, SegmentWritersWriteTheCellsOfTheSidesInForce) {
  struct Case {
    const char* name;
    int16_t side, link;
    bool segmentEdit;
    std::vector<int32_t> flagged;
    std::vector<int32_t> written;
  } const cases[] = {
      {"left", 0, 0, false, {}, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},
      {"right", 1, 0, false, {}, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}},
      {"both linked", 1, 1, false, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {"left and a flagged right cell", 0, 0, false, {5}, {0, 2, 4, 5, 6, 8, 10, 12, 14, 16, 18}},
      {"segment editing: only the flagged", 1, 1, true, {3, 8}, {3, 8}},
      {"segment editing: nothing flagged", 0, 0, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from new defaults, so a cell that should stay unwritten reads 0.08 or
    // "post_01" and not the result of the case before. The writers reach this list through the
    // attached accessor.
    ZR_ParamAccessor fresh = Defaults(part);
    StairDialogState.StairSettingsAccessor.Attach(fresh.params, true, false);
    railing_side = c.side;
    railing_link = c.link;
    StairDialogState.segment_edit = c.segmentEdit;
    // The flags are shared state and would otherwise carry over from the previous case.
    for (int32_t s = 0; s < 20; ++s)
      StairDialogState.selected_segments[s] = false;
    for (int32_t s : c.flagged)
      StairDialogState.selected_segments[s] = true;
    StairSetSegmentNumber("hand_width", 0.05);
    // The literal is split because a hex escape takes in every hex digit that follows, so the 9
    // would become part of it.
    StairSetSegmentText("post_type", "post_\x80" "9");  // the euro sign in the add-ons' code page
    const std::vector<std::u16string> texts = WideCells(fresh, "post_type");
    // Must stop the test on a wrong count, since the loop below indexes texts by cell.
    ASSERT_EQ(texts.size(), 20u);
    for (int32_t cell = 0; cell < 20; ++cell) {
      const bool written = std::find(c.written.begin(), c.written.end(), cell) != c.written.end();
      EXPECT_DOUBLE_EQ(fresh.GetArrayDouble("hand_width", cell, -1), written ? 0.05 : 0.08) << cell;
      EXPECT_TRUE(texts[static_cast<std::size_t>(cell)] == (written ? u"post_€9" : u"post_01")) << cell;
    }
  }
  // The last cases switch segment editing on, and the flag is shared state.
  StairDialogState.segment_edit = false;
}

// The railing writers pass over a stair that lacks the parameter and go on to the next. That
// differs from the general writers, which then write to no stair at all.
TEST_F(StairPageServices, SideCellsAndSegmentsReachEveryStairThatHasTheParameter) {
  SelectSeveral(3, 1, "hand_width");
  StairSetSideCells("hand_width", 1, 0.06);
  for (int32_t stair : {0, 2})
    for (int32_t cell = 0; cell < 20; ++cell)
      EXPECT_DOUBLE_EQ(Of(memoLists[stair]).GetArrayDouble("hand_width", cell, -1), cell % 2 == 1 ? 0.06 : 0.08)
          << stair << " " << cell;
  EXPECT_DOUBLE_EQ(Of(memoLists[1]).GetArrayDouble("renamed", 1, -1), 0.08) << "the list without it unchanged";
  // Linked sides put every cell in force, so cell 0 is written whichever side is current.
  railing_link = 1;
  StairSetSegmentNumber("hand_width", 0.04);
  EXPECT_DOUBLE_EQ(Of(memoLists[2]).GetArrayDouble("hand_width", 0, -1), 0.04) << "past the list without it";
}

// A stair without the parameter must stop the write on the others too. The case with the last
// stair lacking it is the strict one: stairs 0 and 1 come first and must still hold their
// defaults, so the writer has to look at all lists before it changes one.
TEST_F(StairPageServices, OnSeveralStairsAValueReachesAllOrNone) {
  struct Case {
    const char* name;
    int32_t without;  // the stair lacking the parameter, -1 for none
    bool written;
  } const cases[] = {{"every stair has it", -1, true}, {"the second lacks it", 1, false}, {"the last lacks it", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One parameter for each writer: number, array number, text and text array.
    for (const char* name : {"land_thck", "hand_offset", "gs_list_note", "BOM_desc"}) {
      SCOPED_TRACE(name);
      // Frees the lists of the previous round. several still holds the same handles, so it is
      // emptied as well before SelectSeveral fills both again.
      for (GSHandle& list : memoLists)
        HostLibPartParamsFree(&list);
      memoLists.clear();
      several.Clear();
      SelectSeveral(3, c.without, name);
      const std::size_t alerts = AlertsSince(0).size();
      int32_t answer = 0;
      if (std::strcmp(name, "land_thck") == 0)
        answer = StairSetNumber(name, 0.35);
      else if (std::strcmp(name, "hand_offset") == 0)
        answer = StairSetArrayNumber(name, 7, 0.35);
      else if (std::strcmp(name, "gs_list_note") == 0)
        answer = StairSetText(name, "n\x80w");
      else
        answer = StairSetArrayText(name, 80, "n\x80w");
      // With several stairs the answer is -1 even when the value was written, as no single index
      // fits all lists. Success shows only in the alert count and the lists.
      EXPECT_EQ(answer, -1);
      EXPECT_EQ(AlertsSince(0).size(), alerts + (c.written ? 0 : 1)) << "message 23 once";
      for (std::size_t stair = 0; stair < memoLists.size(); ++stair) {
        if (static_cast<int32_t>(stair) == c.without)
          continue;
        ZR_ParamAccessor list = Of(memoLists[stair]);
        if (std::strcmp(name, "land_thck") == 0)
          EXPECT_DOUBLE_EQ(list.GetDouble(name), c.written ? 0.35 : 0.2) << stair;
        else if (std::strcmp(name, "hand_offset") == 0)
          EXPECT_DOUBLE_EQ(list.GetArrayDouble(name, 7, -1), c.written ? 0.35 : 0.0) << stair;
        else if (std::strcmp(name, "gs_list_note") == 0)
          EXPECT_EQ(std::string(list.GetString(name).GetText()), c.written ? "n\x80w" : "") << stair;
        else
          EXPECT_EQ(TextCells(list, name).at(0), c.written ? "n\x80w" : "Stair object made using Tremalto.") << stair;
      }
    }
  }
}

// On one stair the answer is the parameter's index in the list, and -1 when nothing could be
// written.
TEST_F(StairPageServices, OnOneStairTheWritersAnswerTheParametersIndex) {
  EXPECT_EQ(StairSetNumber("land_thck", 0.3), settings.Find("land_thck"));
  EXPECT_DOUBLE_EQ(settings.GetDouble("land_thck"), 0.3);
  EXPECT_EQ(StairSetNumber("no_such", 0.3), -1);
  EXPECT_EQ(StairSetArrayNumber("hand_offset", 19, 0.1), settings.Find("hand_offset"));
  // hand_offset has 20 cells, so 19 is the last valid index and 20 the first refused.
  EXPECT_EQ(StairSetArrayNumber("hand_offset", 20, 0.1), -1);
  EXPECT_EQ(StairSetText("gs_list_note", "\x93quoted\x94"), settings.Find("gs_list_note"));
  EXPECT_TRUE(std::u16string(settings.RecordAt(settings.Find("gs_list_note"))->value.uStr) == u"“quoted”");
  EXPECT_EQ(StairSetArrayText("land_thck", 80, "x"), -1) << "not a text array";
  EXPECT_EQ(StairSetArrayText("BOM_desc", 80, nullptr), -1);
  // The answer -1 does not tell the reasons apart; the accessor's error does.
  EXPECT_EQ(StairDialogState.StairSettingsAccessor.error, ZR_ParamAccessor::NullText);
}

TEST_F(StairPageServices, TextLinesBreakAtLineEndsAndBeforeAWordCrossingTheWidth) {
  // With the space, 76 columns are taken, and a word of eight letters would end in column 84. The
  // break at width 80 comes before the word, and the space stays on the first line. Five letters
  // directly after the 75 fill the line exactly, so the following space opens the next line.
  const std::string seventyFive(75, 'x');
  struct Case {
    const char* name;
    std::string text;
    int32_t width;
    std::vector<std::string> lines;
  } const cases[] = {
      {"one letter, CR LF, one letter", "a\r\nb", 80, {"a", "b"}},
      {"a lone CR and a lone LF", "a\rb\nc", 80, {"a", "b", "c"}},
      {"a word crossing column 80", seventyFive + " abcdefgh", 80, {seventyFive + " ", "abcdefgh"}},
      {"a full line before a space", seventyFive + "abcde fg", 80, {seventyFive + "abcde", " fg"}},
      {"a word longer than the width", std::string(12, 'y'), 5, {"yyyyy", "yyyyy", "yy"}},
      {"a space as the first character only", " abcdef", 4, {" abc", "def"}},
      {"an empty text", "", 80, {""}},
      {"a blank line kept", "a\r\n\r\nb", 80, {"a", "", "b"}},
  };
  // A word is cut only when there is no useful break: twelve letters at width 5 give 5, 5 and 2.
  // Breaking after a leading space would leave a line with just that space, so " abcdef" at width
  // 4 is cut after " abc".
  for (const Case& c : cases)
    EXPECT_EQ(StairSplitTextLines(c.text.c_str(), c.width), c.lines) << c.name;

  // Stored as the cells of a one-column array, through the code page.
  EXPECT_EQ(StairSetArrayText("BOM_desc", 80, "\x80 one\r\n\x84two\x93"), settings.Find("BOM_desc"));
  // The array takes its size from the text: two lines make two rows of one column, and the line
  // end itself is not stored.
  int32_t dim1 = 0, dim2 = 0;
  settings.GetDimensions("BOM_desc", &dim1, &dim2);
  EXPECT_EQ(dim1, 2);
  EXPECT_EQ(dim2, 1);
  EXPECT_TRUE(WideCells(settings, "BOM_desc") == (std::vector<std::u16string>{u"€ one", u"„two“"}));
}

TEST_F(StairPageServices, WithoutMemoryTheTextArrayKeepsItsValue) {
  // Taken before the failure is set up, as the value to compare with afterwards.
  const std::vector<std::string> before = TextCells(settings, "BOM_desc");
  int32_t answer = 0;
  {
    // The inner block limits the failure to the writer's call, so the checks below read the array
    // under normal conditions.
    GSRootTesting::AllocationFailure failing(0, 1);
    answer = StairSetArrayText("BOM_desc", 80, "new text");
  }
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(StairDialogState.StairSettingsAccessor.error, ZR_ParamAccessor::NoMemory);
  // The old array must survive, so the writer may not give it up before the new one has its
  // memory.
  EXPECT_EQ(TextCells(settings, "BOM_desc"), before);
}

}  // namespace
