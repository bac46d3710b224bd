#pragma once
// The list settings dialog (32504): which elements a list takes (the selection, or element kinds filtered
// by layers and stories, plus chosen section and elevation windows), the kind of result, the page, the
// list font, two switches, and through its buttons the contents and order, named list settings loaded
// from library parts and the current items saved as such a part.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "host/api/APIDatabase.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/lists/dialogs/FontSizeUnit.h"

constexpr int16_t ListSettingsDialogId = 32504;

namespace ListItem {
constexpr int16_t SelectionOnly = 3;
constexpr int16_t FirstKind = 4;  // kinds 0..22 on items 4..26
constexpr int16_t LastKind = 26;
constexpr int16_t AllKinds = 27;
constexpr int16_t LayerFilter = 29;
constexpr int16_t Layers = 30;
constexpr int16_t PageSize = 34;
constexpr int16_t PortraitIcon = 35;
constexpr int16_t Portrait = 36;
constexpr int16_t LandscapeIcon = 37;
constexpr int16_t Landscape = 38;
constexpr int16_t Font = 40;
constexpr int16_t TextSize = 42;
constexpr int16_t SizeUnit = 43;
constexpr int16_t Pen = 45;
constexpr int16_t PenControl = 46;
constexpr int16_t KindName = 49;
constexpr int16_t ColumnList = 51;
constexpr int16_t FormattedList = 52;
constexpr int16_t ContentsOrder = 53;
constexpr int16_t FormattedText = 54;
constexpr int16_t LoadNamed = 55;
constexpr int16_t SaveNamed = 56;
constexpr int16_t AllStories = 58;
constexpr int16_t Sections = 59;
constexpr int16_t Stories = 60;
constexpr int16_t MarginLeft = 63;
constexpr int16_t MarginRight = 65;
constexpr int16_t MarginTop = 67;
constexpr int16_t MarginBottom = 69;
constexpr int16_t MissingComponents = 72;
constexpr int16_t TabbedText = 74;
constexpr int16_t MepKind = 76;  // kind 23
}  // namespace ListItem


class CDlgListSettings {
public:
  // The item groups switched on and off together: A (everything a formatted text ignores), B (the page,
  // font and margins a tabbed text ignores), C (the filters the selection makes useless).
  enum Group : int32_t { GroupA = 0, GroupB = 1, GroupC = 2 };

  CDlgListSettings() : settings(CTakeoffSettings::StaticData{}), backup(CTakeoffSettings::StaticData{}) {}

  // Copies `current` and runs the dialog; true on OK, the edited copy then in `settings`.
  bool Run(const CTakeoffSettings& current);
  // full: texts, pen control and both lists as well; else only the items read from the settings (after
  // named settings were loaded).
  void Init(bool full);
  int16_t Click(int16_t item, int16_t row, int16_t x);
  void Change(int16_t item);
  void Track(int16_t item);
  // The items into the settings copy; the story and layer choices only withLists.
  void Store(bool withLists);
  void EnableItems(Group group, bool on);
  void FillStoryList();
  void FillLayerList();

  // Button 56: the current items into a new library part made from "Mensurix_LIST_DEFAULT" at a place the
  // user chooses; the settings copy is left as it was.
  void SaveListDefaultsAs();
  // The save chooser for the new part; cancelled tells a cancel. Always true.
  static bool ChooseListDefaultsFile(ZR_Location& location, bool& cancelled);
  void BackupDialogSettings();
  void RestoreDialogSettings();

  int16_t dialogId = 0;
  CTakeoffSettings settings;
  CTakeoffSettings backup;
  ZR_List<API_StoryType> stories;

private:
  bool KindsAllChecked() const;
  void SyncLayerFilter();
  void ShowKind(int16_t kind);
};
