#pragma once
// What the editor tests share: a price list in the data folder made current, the editor run on a
// script, the file's contents after every step that changed it, and the alerts shown.
#include <filesystem>
#include <string>
#include <vector>

#include "common/dialogs/ZR_Dialogs.h"
#include "host/core/library/Library.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/glue/AddonResources.h"
#include "host/io/FileSystem.h"
#include "takeoff/components/pricelist/PriceListEditor.h"
#include "takeoff/components/pricelist/ReplaceDialogs.h"
#include "takeoff/database/CurrentDatabase.h"
#include "tests/takeoff/database/PriceListFixture.h"

// Chapters 002 Walls, 002.001 Plaster and the empty 003 Floors; two plasters in 002.001 and a brick wall
// directly in 002, in the order the file is written in.
inline const std::string kChapterLines =
    "002\tWalls\t\t\t\r\n"
    "002.001\tPlaster\t\t\t\r\n"
    "003\tFloors\t\t\t\r\n";
inline const std::string kComponentLines =
    "002.001.001\tLime plaster on brick WALL\tLime plaster\tm2\t12.5\r\n"
    "002.001.002\tCement plaster\tCement plaster\tm2\t10\r\n"
    "002.002\tBrick wall\tBrick wall\tm2\t40\r\n";
inline const std::string kOwnOrigin = "Created By Mensurix\r\n";
inline const std::string kFixture = kOwnOrigin + kChapterLines + kComponentLines;

class EditorFixture : public PriceListFixture {
protected:
  void SetUp() override {
    PriceListFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(UseAddOnFolders(dataFolder));
    Open(kFixture);
  }
  void TearDown() override {
    DGHost::SetStepObserver(nullptr);
    TakeoffModel = TakeoffData();
    PriceListFixture::TearDown();
  }
  // The bytes as Listino.txt of the data folder, made current.
  void Open(const std::string& bytes) {
    listPath = dataFolder + "/Listino.txt";
    std::ofstream(listPath, std::ios::binary) << bytes;
    TakeoffModel = TakeoffData();
    const ZR_String path(listPath.c_str());
    TakeoffModel.OpenDatabase(&path, nullptr);
  }
  // Runs the editor on the script; records the file after every step that changed it and the editor's
  // state after every step.
  void Run(const std::string& script, const std::string& watched = "") {
    const std::string file = watched.empty() ? listPath : watched;
    states.clear();
    steps.clear();
    selectedCodes.clear();
    std::string last = Bytes(file);
    DGHost::SetStepObserver([&, file](int16_t dialId) {
      const std::string now = Bytes(file);
      if (now != last) {
        states.push_back(now);
        last = now;
      }
      if (auto state = DGHost::FindDialog(dialId); state && state->resId == PriceListEditorDialogId) {
        steps.push_back(*state);
        selectedCodes.push_back(ZR_GetListTabItemText(dialId, CmpsItem::List, 3, 0).GetText());
      }
    });
    alertsBefore = DGHost::Alerts().size();
    HostCore::SetScript(HostCore::ParseScript(script));
    RunPriceListEditor();
    DGHost::SetStepObserver(nullptr);
  }
  // The large texts of the alerts the last run showed.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> texts;
    for (std::size_t i = alertsBefore; i < DGHost::Alerts().size(); ++i)
      texts.push_back(DGHost::Alerts()[i].largeText);
    return texts;
  }
  static std::vector<std::string> Column(const DGHost::DialogState& state, std::size_t column) {
    std::vector<std::string> cells;
    for (const auto& row : state.Item(6).list.rows)
      cells.push_back(row.size() > column ? row[column] : "");
    return cells;
  }
  static DGHost::DialogState Closed() { return *DGHost::LastClosedDialog(PriceListEditorDialogId); }

  std::string dataFolder;
  std::string listPath;
  std::vector<std::string> states;
  std::vector<DGHost::DialogState> steps;
  std::vector<std::string> selectedCodes;  // per step: the code column of the selected row ("" for none)
  std::size_t alertsBefore = 0;
};

// Messages of the error list.
inline const std::string kIsChapter = "The code entered corresponds to a chapter!";
inline const std::string kIsComponent = "The code entered corresponds to a component!";
inline const std::string kIncorrectValue = "Incorrect value!";
inline const std::string kNoInformation = "Unable to obtain information!";
inline const std::string kDeleteQuestion = "Are you sure you want to delete the element?";
