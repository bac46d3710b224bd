// The layout dialog of an outside tab-separated price list, scripted: the grid, its sideways scroll,
// the row buttons, the field pop-ups served row by row with their marks, the skip count; and the
// file-management dialog's import of such a list end to end.
#include <filesystem>
#include <string>
#include <vector>

#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "host/dg/UC.h"
#include "takeoff/exchange/FileManagementDialog.h"
#include "takeoff/database/ImportTemplateDialog.h"
#include "tests/takeoff/exchange/ExchangeFixture.h"

namespace {

class ImportTemplateDialogTest : public ExchangeFixture {
protected:
  // The document with the first 35 lines of the file read and the rows set up, as the command leaves it.
  std::unique_ptr<CPriceList> Preview(const std::string& bytes) {
    auto document = std::make_unique<CPriceList>(ZR_String(Write("esterno.txt", bytes).c_str()), KindExternalList);
    EXPECT_TRUE(document->ReadLines(35, false));
    document->SetupImportTemplate(0);
    return document;
  }
  int16_t Run(CPriceList& document, const std::string& steps, ImportTemplateData& data) {
    data.document = &document;
    Script("dialog 32523 " + steps + "\n");
    return ImportTemplateDialog(data);
  }
  static std::string Line(int32_t cells, const char* tag) {
    std::string line;
    for (int32_t c = 0; c < cells; ++c)
      line += (c > 0 ? "\t" : "") + std::string(tag) + std::to_string(c);
    return line + "\r\n";
  }
};

TEST_F(ImportTemplateDialogTest, ScrollShowsFurtherCellsAndPopupsSetTheirKinds) {
  auto document = Preview(Line(8, "a") + Line(3, "b") + Line(2, "c"));
  int32_t scrollMax = -1;
  std::string shownAfterScroll;
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == 32523) {
      scrollMax = state->Item(20).maxLong;
      shownAfterScroll = state->Item(31).text;
    }
  });
  ImportTemplateData data;
  EXPECT_EQ(Run(*document, "click 21 set 20 2 set 131 3 click 1", data), 1);
  EXPECT_EQ(scrollMax, 3);
  EXPECT_EQ(shownAfterScroll, "a2");
  const CImportTemplate& t = document->importTemplate;
  EXPECT_EQ(t.CellKind(0, 2), CellDescription);
  EXPECT_EQ(t.CellKind(0, 0), CellSkipped);
  EXPECT_EQ(t.RowCount(), 1);
  auto closed = DGHost::LastClosedDialog(32523);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->Item(81).icon, 32623) << "the first visible column shows cell 2, now a description";
  EXPECT_EQ(closed->Item(81).visible, true);
  EXPECT_EQ(closed->Item(24).enabled, false) << "row 3 has no cell: its button is disabled";
  EXPECT_EQ(closed->Item(23).enabled, true);
  EXPECT_EQ(UCPopupSetupValues(closed->dialId, 131), (std::vector<int32_t>{6, 18}));
}

TEST_F(ImportTemplateDialogTest, CellTextsMakeRoomForShownPopupsAndMappedCellsAreBold) {
  auto document = Preview(Line(8, "a") + Line(3, "b") + Line(2, "c"));
  ImportTemplateData data;
  // Row 1 shows five pop-ups, row 2 three; row 2 is then released again. Cell a1 becomes a description.
  EXPECT_EQ(Run(*document, "click 21 click 22 set 131 3 click 22 click 1", data), 1);
  auto closed = DGHost::LastClosedDialog(32523);
  ASSERT_TRUE(closed.has_value());
  const struct {
    int16_t item;
    int16_t width;
    int16_t font;
  } cases[] = {
      {31, 113, DG_IS_SMALL | DG_IS_BOLD},  // pop-up shown, a price-list field
      {32, 113, DG_IS_SMALL},                // pop-up shown, not imported
      {35, 113, DG_IS_SMALL},
      {36, 168, DG_IS_SMALL},                // row 2 released: wide again
      {39, 168, DG_IS_SMALL},
      {41, 168, DG_IS_SMALL},                // a row never pressed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(closed->Item(c.item).definition.width, c.width) << "cell text " << c.item;
    EXPECT_EQ(closed->Item(c.item).font, c.font) << "cell text " << c.item;
  }
}

TEST_F(ImportTemplateDialogTest, RowButtonThreeAloneMakesRecordsOfThreeLines) {
  auto document = Preview(Line(2, "a") + Line(2, "b") + Line(2, "c") + Line(2, "d"));
  ImportTemplateData data;
  EXPECT_EQ(Run(*document, "click 23 set 141 2 click 1", data), 1);
  const CImportTemplate& t = document->importTemplate;
  EXPECT_EQ(t.RowCount(), 3);
  EXPECT_FALSE(t.rowUsed[0]);
  EXPECT_FALSE(t.rowUsed[1]);
  EXPECT_TRUE(t.rowUsed[2]);
  EXPECT_EQ(t.CellKind(2, 0), CellCode);
  EXPECT_FALSE(document->HasNoUsedRow());
  EXPECT_FALSE(t.HasNoMappedCell());

  // Releasing the button forgets the row's kinds.
  EXPECT_EQ(Run(*document, "click 23 click 23 click 1", data), 1);
  EXPECT_TRUE(document->HasNoUsedRow());
  EXPECT_EQ(document->importTemplate.CellKind(2, 0), CellSkipped);
}

TEST_F(ImportTemplateDialogTest, OneKindOnTwoCellsIsMarkedInEveryPopupAndAcceptedTwice) {
  auto document = Preview(Line(3, "a") + Line(3, "b"));
  std::vector<UCServedRow> served;
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == 32523)
      served = UCPopupRows(dialId, 180);  // a pop-up of the last row, untouched
  });
  ImportTemplateData data;
  EXPECT_EQ(Run(*document, "click 21 click 22 set 131 3 set 136 3 click 1", data), 1);
  ASSERT_EQ(served.size(), 6u);
  EXPECT_EQ(served[2].flags, 0x81030108u) << "the description choice is taken";
  EXPECT_EQ(served[2].icon, 32623);
  EXPECT_EQ(served[1].flags, 0x80030000u);
  EXPECT_EQ(served[0].flags, 0x80030000u) << "not importing is never marked";
  EXPECT_EQ(served[0].icon, 32627);
  EXPECT_EQ(served[2].text, "  Importa il dato come DESCRIZIONE");
  EXPECT_EQ(document->importTemplate.CellKind(0, 0), CellDescription);
  EXPECT_EQ(document->importTemplate.CellKind(1, 0), CellDescription);
}

TEST_F(ImportTemplateDialogTest, SkipCountRebuildsTheRowsAndOkKeepsIt) {
  std::string bytes;
  for (int32_t i = 0; i < 12; ++i)
    bytes += Line(i == 1 ? 5 : 2, ("r" + std::to_string(i) + "_").c_str());
  auto document = Preview(bytes);
  ImportTemplateData data;
  EXPECT_EQ(Run(*document, "click 21 set 131 2 set 200 1 click 1", data), 1);
  EXPECT_EQ(data.skipCount, 1);
  const CImportTemplate& t = document->importTemplate;
  EXPECT_TRUE(document->HasNoUsedRow()) << "every row button released";
  EXPECT_EQ(t.CellKind(0, 0), CellSkipped) << "the kinds forgotten";
  EXPECT_STREQ(t.CellAt(0, 4).GetText(), "r1_4");
  EXPECT_STREQ(t.CellAt(9, 0).GetText(), "r10_0");
  auto closed = DGHost::LastClosedDialog(32523);
  EXPECT_EQ(closed->Item(21).value, 0);

  // The rows follow the skip count as it is edited, so the record keeps it even when cancelled.
  ImportTemplateData again;
  EXPECT_EQ(Run(*document, "set 200 2 click 2", again), 2);
  EXPECT_EQ(again.skipCount, 2);
  EXPECT_STREQ(document->importTemplate.CellAt(0, 0).GetText(), "r2_0");
}

TEST_F(ImportTemplateDialogTest, ButtonFourteenPreviewsThirtyFiveLinesAndConvertsTheWholeFile) {
  std::string dataFolder;
  UseAddOnFolders(dataFolder);
  std::string bytes;
  for (int32_t i = 1; i <= 40; ++i)
    bytes += "01." + std::to_string(100 + i) + "\tVoce " + std::to_string(i) + "\t" + std::to_string(i) + ",5\r\n";
  const std::string file = Write("quaranta.txt", bytes);
  int32_t previewed = 0;
  DGHost::SetStepObserver([&](int16_t dialId) {
    if (auto state = DGHost::FindDialog(dialId); state && state->resId == 32523)
      previewed = 1;
  });
  Script("dialog 32515 click 14\nfile \"" + file + "\"\n"
         "dialog 32523 click 21 set 131 2 set 132 3 set 133 6 click 1\n"
         "dialog 32518 text 4 \"Esterno\" click 1\n"
         "dialog 32515 click 1\n");
  FileManagementData data;
  FileManagementDialog(data);
  EXPECT_EQ(previewed, 1);
  const std::string written = Bytes(dataFolder + "/Esterno.txt");
  EXPECT_EQ(written.rfind("Created By Mensurix\r\n01.101\tVoce 1\tVoce 1\t\t1.5\r\n", 0), 0u) << written;
  EXPECT_NE(written.find("01.140\tVoce 40\tVoce 40\t\t40.5\r\n"), std::string::npos) << "line 40 converted";

  // A file without a cell in its first lines ends before the dialog (the script has none for it).
  DGHost::Reset();
  const std::string empty = Write("vuoto.txt", "\r\n\r\n");
  Script("dialog 32515 click 14\nfile \"" + empty + "\"\ndialog 32515 click 1\n");
  FileManagementDialog(data);
  EXPECT_EQ(DGHost::Alerts().size(), 0u);
}

}  // namespace
