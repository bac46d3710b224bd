// The covering input dialogs, played by the scripted user against the host's dialog manager.
#include "tests/panels/PanelsSession.h"

#include <nlohmann/json.hpp>

#include "host/core/library/Library.h"
#include "panels/dialogs/CoveringInputDialogs.h"
#include "host/core/project/LibraryJson.h"

namespace {

using InputDialogs = PanelsSession;

// An inset of 0.00000005 counts as zero, and a zero inset clears and disables the holes box.
// Typing 0.5 afterwards enables the box again without restoring its tick, so includeHoles ends as
// 0 although the script ticked it first.
TEST_F(InputDialogs, AVanishingInsetShowsZeroAndTakesTheHolesBoxWithIt) {
  // The box is switched on while the inset stands, then the inset is typed away and back again.
  Script("dialog 32524 click 13 set 12 0.00000005 set 12 0.5 set 16 0.25 click 7 click 1\n");
  std::vector<std::pair<double, bool>> seen;  // (inset shown, box enabled) after each step
  DGHost::SetStepObserver([&](int16_t dialId) {
    // The observer receives a dialog id, not a resource number, so the open dialog is looked up
    // first and steps outside 32524 add nothing to the list.
    if (auto s = DGHost::FindDialog(dialId); s && s->resId == 32524)
      seen.push_back({s->Item(12).real, s->Item(13).enabled});
  });
  CoverOptionsDlg record;
  record.floor = 1;
  record.inset = 0.1;
  record.minimumArea = 0.001;
  record.includeHoles = 0;
  ASSERT_EQ(CoverOptionsDlg::Run(record), 1);
  // This check is fatal because the lines below index the list and would read past its end if it
  // were shorter.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::pair<double, bool>{0.1, true}));
  EXPECT_EQ(seen[1], (std::pair<double, bool>{0.0, false}));
  EXPECT_EQ(seen[2], (std::pair<double, bool>{0.5, true}));
  EXPECT_EQ(record.inset, 0.5);
  EXPECT_EQ(record.includeHoles, 0);  // switched off with the vanishing inset, and kept off
  EXPECT_EQ(record.minimumArea, 0.25);
  EXPECT_EQ(record.floor, 0);         // item 7 is the ceiling

  const DGHost::DialogState closed = *DGHost::LastClosedDialog(32524);
  EXPECT_EQ(closed.title, "Select");
  EXPECT_EQ(closed.Item(2).text, "Cancel");
  EXPECT_EQ(closed.Item(8).text, "Floor");
  EXPECT_EQ(closed.Item(11).text, "Inset:");
  EXPECT_EQ(closed.Item(13).text, "Include holes");
  EXPECT_EQ(closed.width, 302);
  EXPECT_EQ(closed.height, 317);
}

// The holes setting goes in as 1, but the opening offset counts as zero and switches the box off.
// Typing 0.5 does not tick it again, so the record gets 0.
TEST_F(InputDialogs, AnInsetBelowTheThresholdOpensAsZeroWithTheBoxOffAndDisabled) {
  Script("dialog 32527 set 7 0.5 click 1\n");
  OuterOffsetDlg record;
  ASSERT_EQ(OuterOffsetDlg::Run(record, 0.00000005, 0.01, 1), 1);
  EXPECT_EQ(record.offset, 0.5);
  EXPECT_EQ(record.includeHoles, 0);
  EXPECT_EQ(record.minimumArea, 0.01);

  // The box keeps its state when the offset stays: holes on comes back on.
  Script("dialog 32527 set 7 0.75 click 1\n");
  // The record still holds includeHoles 0 from the first run, so the 1 read back comes from the
  // last argument.
  ASSERT_EQ(OuterOffsetDlg::Run(record, 0.25, 0.01, 1), 1);
  EXPECT_EQ(record.includeHoles, 1);
  EXPECT_EQ(DGHost::LastClosedDialog(32527)->title, "Settings");
}

// Run returns 0 for Cancel and 1 for OK. The 3 typed into item 12 is dropped, leaving the values
// the record was constructed with.
TEST_F(InputDialogs, CancelKeepsTheRecordAsItWas) {
  Script("dialog 32524 set 12 3 click 2\n");
  CoverOptionsDlg record;
  EXPECT_EQ(CoverOptionsDlg::Run(record), 0);
  EXPECT_EQ(record.inset, 0.0);
  EXPECT_EQ(record.minimumArea, 0.001);
}

TEST_F(InputDialogs, CreationDialogsKeepWidthAndDepthAndCanForbidOk) {
  Script("dialog 32502 set 16 0.03 click 8 click 1\n");
  PanelCreationDlg panel;
  panel.thickness = 0.02;
  panel.material = 12;
  panel.floor = 0;
  // Width and depth come from the arguments, not from the record or the user, and their fields are
  // disabled. The last argument decides whether OK is disabled.
  ASSERT_EQ(PanelCreationDlg::Run(panel, 0.6, 0.4, false), 1);
  EXPECT_EQ(panel.width, 0.6);
  EXPECT_EQ(panel.depth, 0.4);
  EXPECT_EQ(panel.thickness, 0.03);
  EXPECT_EQ(panel.material, 12);
  EXPECT_EQ(panel.floor, 1);
  DGHost::DialogState shown = *DGHost::LastClosedDialog(32502);
  EXPECT_EQ(shown.title, "Panel Creation");
  EXPECT_FALSE(shown.Item(12).enabled);
  EXPECT_FALSE(shown.Item(14).enabled);
  EXPECT_EQ(shown.Item(18).attributeControl, 11);
  // \x92 is the right single quote in Windows-1252, so the text must stay in that encoding to
  // match. The escape ends before the s, which is not a hex digit.
  EXPECT_EQ(shown.Item(20).text, "Attention:\r\nFor a correct preview of the object, remember to disable the option "
                                 "\"Keep zoomed detail on Rebuild\" in ArchiCAD\x92s \"Imaging and Calculation\" dialog.");

  // With OK disabled only Cancel can close it.
  Script("dialog 32502 click 2\n");
  EXPECT_EQ(PanelCreationDlg::Run(panel, 1.0, 2.0, true), 0);
  shown = *DGHost::LastClosedDialog(32502);
  EXPECT_FALSE(shown.Item(1).enabled);
  EXPECT_EQ(panel.okDisabled, 1);
  Script("dialog 32502 click 1\n");
  // A click on the disabled OK does not make Run return: the host ends the script with an
  // exception, which is what proves the button is dead.
  EXPECT_THROW(PanelCreationDlg::Run(panel, 1.0, 2.0, true), HostCore::ScriptStop);

  Script("dialog 32525 set 11 0.05 click 1\n");
  ModuleCreationDlg module;
  ASSERT_EQ(ModuleCreationDlg::Run(module, 1.2, 0.6, false), 1);
  EXPECT_EQ(module.width, 1.2);
  EXPECT_EQ(module.depth, 0.6);
  EXPECT_EQ(module.thickness, 0.05);
  shown = *DGHost::LastClosedDialog(32525);
  EXPECT_EQ(shown.title, "Module Creation");
  EXPECT_FALSE(shown.Item(7).enabled);
  EXPECT_EQ(shown.Item(6).text, "X:");
}

// The material cells start as 9 so that a cell left unwritten shows up against the expected 0. The
// caller owns the returned handle and must dispose of it.
GSHandle NewPartParameters(bool withSecondArray) {
  std::string json = R"([{"name": "A", "type": "length", "value": 1.0},
    {"name": "B", "type": "length", "value": 1.0},
    {"name": "ZZYZX", "type": "length", "value": 1.0},
    {"name": "enne_materiali", "type": "integer", "value": 0},
    {"name": "materiali", "type": "material", "dim": [21, 1], "value": [9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9]})";
  if (withSecondArray)
    json += R"(, {"name": "materiali2", "type": "material", "dim": [21, 1],
      "value": [9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9]})";
  json += "]";
  std::string error;
  return HostCore::ParametersFromJson(nlohmann::json::parse(json), error);
}

TEST_F(InputDialogs, NewPartSizesFillBothMaterialArrays) {
  GSHandle params = NewPartParameters(true);
  ASSERT_NE(params, nullptr);
  ZR_ParamAccessor accessor(params, true, true);
  ZR_List<int16_t> materials;
  materials.Insert(66, -1);
  materials.Insert(71, -1);
  const double size[3] = {0.6, 0.3, 0.02};
  ASSERT_TRUE(WriteNewPartSizes(accessor, size, materials));
  EXPECT_EQ(accessor.GetDouble("A"), 0.6);
  EXPECT_EQ(accessor.GetDouble("B"), 0.3);
  EXPECT_EQ(accessor.GetDouble("ZZYZX"), 0.02);
  EXPECT_EQ(accessor.GetDouble("enne_materiali"), 2.0);
  // The two listed materials fill cells 0 and 1 in list order, and the remaining 19 cells must
  // have been overwritten with 0.
  for (const char* name : {"materiali", "materiali2"})
    for (int32_t cell = 0; cell < 21; ++cell)
      EXPECT_EQ(accessor.GetArrayDouble(name, cell, -1), cell == 0 ? 66.0 : cell == 1 ? 71.0 : 0.0) << name << cell;
  HostCore::DisposeParameters(params);

  params = NewPartParameters(false);
  // The accessor still refers to the disposed handle, so it has to be attached to the new one
  // before its next use.
  accessor.Attach(params, true, true);
  // A part that lacks materiali2 makes the write report failure, even though the sizes and the
  // first array are there.
  EXPECT_FALSE(WriteNewPartSizes(accessor, size, materials));
  HostCore::DisposeParameters(params);
}

}  // namespace
