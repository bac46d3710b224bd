#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/core/InProcessHost.h"
#include "host/core/script/Script.h"
#include "host/dg/DG.h"
#include "host/dg/DGHost.h"
#include "host/dg/UC.h"
#include "takeoff/lists/SettingsDialog.h"
#include "takeoff/shell/TakeoffSettings.h"

namespace {

// What the dialog shows after a step: the unit column of every row, the unit choice's position, whether
// it is shown and where its top edge lies.
struct Shown {
  std::vector<std::string> unitColumn;
  int32_t choice = 0;
  bool choiceVisible = false;
  int16_t choiceTop = 0;
};

class SettingsDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    HostCore::ResetSession();
    HostCore::InstallHostInProcess();
    ZR_LanguageOffset = ZR_EnglishOffset;
    settings.currency = "Euro";
    settings.quantityDecimals = 3;
    settings.currencyDecimals = 0;
    settings.singleWindow = 0;
    // One row per range of the unit choice, and two codes the choice does not know.
    const std::pair<const char*, int32_t> rows[] = {{"pz", 0},  {"m", 1},   {"di", 5},  {"mq", 6},  {"sqi", 10},
                                                    {"mc", 11}, {"gal", 18}, {"odd", 19}, {"neg", -1}};
    for (const auto& [name, code] : rows)
      units.Insert(CUdm(name, code), -1);
  }
  void TearDown() override {
    DGHost::SetStepObserver(nullptr);
    TheUnitPopup.rows.Clear();
  }
  bool Run(const std::string& script) {
    shown.clear();
    DGHost::SetStepObserver([this](int16_t dialId) {
      auto state = DGHost::FindDialog(dialId);
      if (!state || state->resId != SettingsDialogId)
        return;
      Shown s;
      for (const auto& row : state->Item(SettingsItem::UnitList).list.rows)
        s.unitColumn.push_back(row.size() > 1 ? row[1] : "");
      s.choice = state->Item(SettingsItem::UnitChoice).value;
      s.choiceVisible = state->Item(SettingsItem::UnitChoice).visible;
      int16_t left = 0, right = 0, bottom = 0;
      DGGetItemRect(dialId, SettingsItem::UnitChoice, &left, &s.choiceTop, &right, &bottom);
      shown.push_back(s);
    });
    HostCore::SetScript(HostCore::ParseScript(script));
    const bool ok = dialog.Run(settings, units);
    DGHost::SetStepObserver(nullptr);
    return ok;
  }

  CTakeoffSettings settings{CTakeoffSettings::StaticData{}};
  ZR_List<CUdm> units;
  CDlgSettings dialog;
  std::vector<Shown> shown;
};

TEST_F(SettingsDialogTest, OpensOnTheCopiesAndOkStoresTheFieldsItShows) {
  ASSERT_TRUE(Run("dialog 32505 text 7 \"Sterling pounds\" select 13 1 select 9 5 click 19 click 1\n"));
  const auto closed = DGHost::LastClosedDialog(SettingsDialogId);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->title, "Settings");
  EXPECT_EQ(closed->width, 320);
  EXPECT_EQ(closed->height, 470);
  EXPECT_EQ(closed->Item(6).text, "Currency");
  EXPECT_EQ(closed->Item(12).text, "Decimal points");
  EXPECT_EQ(closed->Item(21).text, "Important!\r\nMultiple windows are not updated.");
  EXPECT_EQ(closed->Item(SettingsItem::QuantityDecimals).popUp.entries,
            (std::vector<std::string>{".", ".0", ".00", ".000", ".0000"}));
  EXPECT_FALSE(closed->Item(SettingsItem::UnitChoice).visible);
  EXPECT_EQ(UCPopupRowTexts(closed->dialId, SettingsItem::UnitChoice).size(), 22u);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().unitColumn,
            (std::vector<std::string>{"none", "m (metre)", "di (decimal inches)", "sqm (square metres)",
                                      "sqi (square inches)", "cum (cubic metres)", "gal (gallons)", "none", "none"}));

  // The currency field takes six characters; the other fields as chosen.
  EXPECT_STREQ(dialog.settings.currency.GetText(), "Sterli");
  EXPECT_EQ(dialog.settings.quantityDecimals, 0);
  EXPECT_EQ(dialog.settings.currencyDecimals, 4);
  EXPECT_EQ(dialog.settings.singleWindow, 1);
  // The originals are the caller's: the dialog only changed its copies.
  EXPECT_STREQ(settings.currency.GetText(), "Euro");
}

TEST_F(SettingsDialogTest, OpeningShowsTheRecordAndCancelKeepsIt) {
  EXPECT_FALSE(Run("dialog 32505 text 7 \"CHF\" select 17 2 set 16 9 click 2\n"));
  const auto closed = DGHost::LastClosedDialog(SettingsDialogId);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->Item(SettingsItem::QuantityDecimals).popUp.selected, 4);
  EXPECT_EQ(closed->Item(SettingsItem::CurrencyDecimals).popUp.selected, 1);
  EXPECT_EQ(closed->Item(SettingsItem::SeveralWindows).value, 1);
  EXPECT_EQ(closed->Item(SettingsItem::OneWindow).value, 0);
  EXPECT_STREQ(settings.currency.GetText(), "Euro");
  EXPECT_EQ(units[1].code, 1);
}

// Each row: select it, then pick a position of the unit choice. The choice opens on the row's own unit;
// a separator puts it back there and leaves the unit as it was; any other position sets the code.
TEST_F(SettingsDialogTest, UnitChoicePositionsAndCodes) {
  struct Case {
    int16_t row;
    int32_t shownAt;  // the choice's position when the row is selected
    int32_t picked;
    int32_t code;     // the row's code afterwards
    const char* text;
  } cases[] = {
      {1, 1, 3, 1, "m (metre)"},          {2, 3, 1, 0, "none"},
      {3, 7, 9, 6, "sqm (square metres)"}, {4, 9, 7, 5, "di (decimal inches)"},
      {5, 13, 15, 11, "cum (cubic metres)"}, {6, 15, 13, 10, "sqi (square inches)"},
      {7, 22, 2, 18, "gal (gallons)"},     {3, 9, 8, 6, "sqm (square metres)"},
      {5, 15, 14, 11, "cum (cubic metres)"}, {6, 13, 22, 18, "gal (gallons)"},
      {8, 1, 14, 19, "none"},              {9, 1, 8, -1, "none"},
      {8, 1, 17, 13, "cucm (cubic centimetres)"},
  };
  std::string script = "dialog 32505";
  for (const Case& c : cases)
    script += " select 17 " + std::to_string(c.row) + " set 16 " + std::to_string(c.picked);
  ASSERT_TRUE(Run(script + " click 1\n"));
  // Steps: one after the selection, one after the pick, for each case.
  ASSERT_EQ(shown.size(), 2 * std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const Shown& selected = shown[2 * k];
    const Shown& picked = shown[2 * k + 1];
    EXPECT_TRUE(selected.choiceVisible) << k;
    EXPECT_EQ(selected.choice, c.shownAt) << k;
    EXPECT_EQ(selected.choiceTop - shown[0].choiceTop, (c.row - 1) * 20) << k;
    EXPECT_EQ(picked.unitColumn[c.row - 1], c.text) << k;
    const bool separator = c.picked == 2 || c.picked == 8 || c.picked == 14;
    EXPECT_EQ(picked.choice, separator ? c.shownAt : c.picked) << k;
  }
  const int32_t codes[] = {1, 0, 6, 5, 11, 18, 18, 13, -1};
  ASSERT_EQ(dialog.units.GetCount(), 9);
  for (int32_t i = 0; i < 9; ++i)
    EXPECT_EQ(dialog.units[i].code, codes[i]) << i;
}

TEST_F(SettingsDialogTest, WithNoRowSelectedAPickChangesNothing) {
  ASSERT_TRUE(Run("dialog 32505 select 17 3 select 17 0 set 16 22 click 1\n"));
  ASSERT_EQ(dialog.units.GetCount(), 9);
  for (int32_t i = 0; i < 9; ++i)
    EXPECT_EQ(dialog.units[i].code, units[i].code) << i;
  EXPECT_EQ(shown.back().unitColumn, shown.front().unitColumn);
}

}  // namespace
