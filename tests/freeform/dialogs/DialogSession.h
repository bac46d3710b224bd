#pragma once
// The free-form add-on's dialogs run against the host in this process: a fresh home folder and session,
// English texts, the add-on's records and dialog globals as after loading, one object type's records set
// to their built-in defaults, and helpers to play a dialog and look at what it showed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/files/ZR_Location.h"
#include "freeform/dialogs/FreeFormMessages.h"
#include "freeform/dialogs/PolylineSettingsDialog.h"
#include "freeform/dialogs/SmallDialogs.h"
#include "freeform/dialogs/ToolSettingsDialog.h"
#include "freeform/dialogs/pages/ToolSettingsPages.h"
#include "freeform/model/ShapePolyline.h"
#include "freeform/model/ShapeSettings.h"
#include "freeform/polylines/ShapePolylineOps.h"
#include "host/api/APIDatabase.h"
#include "host/core/plan/Views.h"
#include "host/dg/DGHost.h"
#include "tests/support/InProcessAddon.h"

class DialogSession : public InProcessAddon {
protected:
  DialogSession() : InProcessAddon("freeform-dialogs", ZR_AddOnConfig{"Quorvale", "Quorvale_20"}) {}

  void SetUp() override {
    InProcessAddon::SetUp();
    if (HasFatalFailure())
      return;
    std::memset(&CurrentShapeSettings, 0, sizeof(CurrentShapeSettings));
    std::memset(&WorkingShapeSettings, 0, sizeof(WorkingShapeSettings));
    for (ShapePolyline& line : ShapePolylines)
      ClearShapePolyline(line);
    CurrentTool = 0;
    SelectedElementCount = 0;
    SelectedShapeCount = 0;
    RegularPyramidCount = 0;
    DeleteSourceSwitch = false;
    ToolSettingsRecord = nullptr;
    ResetToolSettingsPageIds();
    ResetPolylineSettingsPageIds();
    std::memset(HoleTable, 0, sizeof(HoleTable));
    std::memset(CutPlaneTable, 0, sizeof(CutPlaneTable));
    RotationState = RotationInput{};
  }
  void TearDown() override {
    DGHost::SetStepObserver(nullptr);
    InProcessAddon::TearDown();
  }

  // The tool's built-in defaults as its current and working records, the shared record's defaults.
  static void UseTool(int16_t tool) {
    CurrentTool = tool;
    InitCommonSettings(nullptr);
    SetBuiltInShapeDefaults(tool, CurrentShapeSettings.types[tool]);
    CopyToolSettings(false);
  }
  static ShapeSettings& Working() { return WorkingShapeSettings.types[CurrentTool]; }
  static ShapeSettings& Current() { return CurrentShapeSettings.types[CurrentTool]; }

  // The front window, by its kind (APIWind).
  static void Window(int32_t kind) {
    API_WindowInfo window{};
    window.typeID = kind;
    HostCore::Views::SetFrontWindow(window);
  }

  // Plays the tool settings dialog with the steps given (one script line each, "alert N" lines
  // included); answers the closing item.
  static int16_t RunToolSettings(const std::string& lines) { return Run(kToolSettingsDialog, ToolSettingsCallback, 0, lines); }
  static int16_t RunPolylineSettings(const std::string& lines) {
    return Run(kPolylineSettingsDialog, PolylineSettingsCallback, 0, lines);
  }
  static int16_t Run(int16_t resId, DGDialCallBack callback, DGUserData userData, const std::string& lines) {
    Script(lines);
    int16_t result = 0;
    ZR_ModalDialog(resId, callback, userData, &result);
    return result;
  }

  // A dialog or page as it was when it closed.
  static DGHost::DialogState Closed(int16_t resId) {
    std::optional<DGHost::DialogState> state = DGHost::LastClosedDialog(resId);
    EXPECT_TRUE(state.has_value()) << "dialog " << resId << " never closed";
    return state.value_or(DGHost::DialogState{});
  }

  // Every state of a dialog (its resource's) after each step of the user.
  void Watch(int16_t resId) {
    seen_.clear();
    DGHost::SetStepObserver([this, resId](int16_t) {
      if (int16_t id = DGHost::FindOpenDialogOfResource(resId); id != 0)
        seen_.push_back(*DGHost::FindDialog(id));
    });
  }
  const std::vector<DGHost::DialogState>& Seen() const { return seen_; }

  // The manual beside the add-on file.
  static void PutManual() {
    ZR_Location manual = ZR_GetAddOnLocation(false);
    manual.SetFileName("Quorvale.pdf");
    std::filesystem::create_directories(std::filesystem::path(manual.GetPath().GetText()).parent_path());
    std::ofstream(manual.GetPath().GetText()) << "%PDF-1.4\n";
  }

private:
  std::vector<DGHost::DialogState> seen_;
};
