// The parameter chooser of the formula dialog: which parameters it offers, and what OK and Cancel answer.
#include <cstring>
#include <string>
#include <vector>

#include "host/api/APIParameters.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/components/formula/ParameterChooser.h"
#include "tests/takeoff/database/PriceListFixture.h"

namespace {

// Runs the parameter chooser from scripted dialog steps and checks both its answer and the dialog
// as it stood when it closed. SetUp fills one handle with six parameter records, and Run passes
// that handle to the chooser through its data, so the expected rows, icons and names all trace
// back to that one table. The fixture owns the handle: the data objects only borrow it, and it
// stays valid until TearDown frees it.
class ParameterChooser : public PriceListFixture {
protected:
  void SetUp() override {
    PriceListFixture::SetUp();
    struct PartParameter {
      const char* name;
      const char16_t* description;
      API_AddParID type;
      int32_t flags;
    };
    // Offered: integer, length without a description, real number. Not offered: an angle, a real
    // number with a flag set, a text.
    const std::vector<PartParameter> partParameters = {
        {"A", u"Width", API_ParT_Integer, 0}, {"B", u"", API_ParT_Length, 0},       {"C", u"Slope", API_ParT_Angle, 0},
        {"D", u"Hidden", API_ParT_RealNum, 1}, {"E", u"Ratio", API_ParT_RealNum, 0}, {"F", u"Label", API_ParT_CString, 0}};
    parameters = BMAllocateHandle(static_cast<GSSize>(partParameters.size() * sizeof(API_AddParType)), ALLCLEAR, 0);
    auto* records = reinterpret_cast<API_AddParType*>(*parameters);
    for (std::size_t i = 0; i < partParameters.size(); ++i) {
      records[i].index = static_cast<int32_t>(i);
      records[i].typeID = partParameters[i].type;
      records[i].flags = partParameters[i].flags;
      std::strcpy(records[i].name, partParameters[i].name);
      // The length leaves out the terminator, so "Width" copies five characters and ends only
      // because the handle was allocated cleared. For B nothing is copied and its description
      // stays empty.
      std::char_traits<char16_t>::copy(records[i].uDescname, partParameters[i].description,
                                       std::char_traits<char16_t>::length(partParameters[i].description));
    }
  }
  void TearDown() override {
    BMKillHandle(&parameters);
    PriceListFixture::TearDown();
  }

  bool Run(const std::string& script, CParameterChooser& data) {
    // The script has to be in place before the chooser opens, because the dialog takes its
    // selections and clicks from it.
    HostCore::SetScript(HostCore::ParseScript(script));
    data.parameters = parameters;
    return RunParameterChooser(data);
  }

  GSHandle parameters = nullptr;
};

TEST_F(ParameterChooser, OffersNumericParametersByDescription) {
  CParameterChooser data;
  // Selects row 2 of the list in item 3, then clicks Enter. Rows count offered parameters only, so
  // row 2 is B.
  EXPECT_TRUE(Run("dialog 32513 select 3 2 click 1\n", data));
  EXPECT_TRUE(data.chosen);
  EXPECT_STREQ(data.chosenName.GetText(), "B");
  const auto shown = DGHost::LastClosedDialog(ParameterChooserDialogId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->title, "Parameters");
  EXPECT_EQ(shown->Item(1).text, "Enter");
  EXPECT_EQ(shown->Item(2).text, "Cancel");
  const auto& list = shown->Item(3).list;
  ASSERT_EQ(list.rows.size(), 3u);
  // B has no description, so its row falls back to its name.
  EXPECT_EQ((std::vector<std::string>{list.rows[0][0], list.rows[1][0], list.rows[2][0]}),
            (std::vector<std::string>{"Width", "B", "Ratio"}));
  EXPECT_EQ(list.tabIcons, (std::vector<std::vector<int16_t>>{{32616}, {32614}, {32615}}));
  EXPECT_EQ(list.rowHeight, 20);
  EXPECT_EQ(list.tabs, (std::vector<std::pair<int16_t, int16_t>>{{5, 250}}));
  EXPECT_EQ(data.rowParameters.GetCount(), 3);
  // A list row is mapped back to its place among all the records: C and D are skipped, so the
  // third row is E, record 4 counted from zero.
  EXPECT_EQ(data.rowParameters[2], 4);
}

TEST_F(ParameterChooser, OkWaitsForARowAndCancelChoosesNothing) {
  CParameterChooser data;
  EXPECT_FALSE(Run("dialog 32513 click 2\n", data));
  EXPECT_FALSE(data.chosen);
  EXPECT_STREQ(data.chosenName.GetText(), "");
  const auto shown = DGHost::LastClosedDialog(ParameterChooserDialogId);
  ASSERT_TRUE(shown.has_value());
  EXPECT_FALSE(shown->Item(1).enabled);
  // Without a selected row Enter is disabled, so a scripted click on it cannot be carried out and
  // ends the script with an exception.
  EXPECT_THROW(Run("dialog 32513 click 1\n", data), HostCore::ScriptStop);
}

}  // namespace
