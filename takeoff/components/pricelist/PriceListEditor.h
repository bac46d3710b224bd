#pragma once
// The price-list editor: the current price list as a tree, with a chapter mode and a component mode, in
// which chapters and components are added, changed and deleted one at a time. Every accepted change is
// written to the database file at once; closing the editor writes nothing.
#include <cstdint>

#include "takeoff/components/pricelist/ComponentDialogBase.h"
#include "takeoff/database/Units.h"

constexpr int16_t PriceListEditorDialogId = 32501;

// Items of the editor beyond the shared ones.
namespace EditorItem {
enum : int16_t {
  Picture = 18, EditFrame = 19, CodeLabel = 20, Code = 21, DescriptionLabel = 22, Description = 23,
  BriefLabel = 24, Brief = 25, Custom = 26, UnitLabel = 27, Unit = 28, UnitPopup = 29, PriceLabel = 30,
  Price = 31, New = 32, Modify = 33, Delete = 34, Help = 35, CancelEditing = 36, Save = 37,
  ChapterMode = 38, ComponentMode = 39, ChapterDescription = 40, Enter = 41
};
}

// Icon buttons show their usable look (the first) or their disabled look (the second); a click on the
// disabled look does nothing.
namespace EditorIcon {
enum : int16_t {
  New = 32580, NewOff = 32581, Modify = 32582, ModifyOff = 32583, Delete = 32584, DeleteOff = 32585,
  Help = 32566, Cancel = 32586, CancelOff = 32587, Save = 32588, SaveOff = 32589, Enter = 32617,
  EnterOff = 32619
};
}

class CDlgCmpsHdl : public CDlgCmpsBase {
public:
  CDlgCmpsHdl() = default;

  int16_t Run() override;
  void InitDialog() override;
  void ShowDetails(int32_t index) override;
  bool Navigate(bool down) override;
  void GoToTop() override;
  int16_t OnClick(int16_t item) override;
  void OnChange(int16_t item, DGMessageData data) override;

  // --- The editing rules: each answers whether the list should show the entry's level ---------------
  bool SaveNewEntry(const ZR_List<ZR_String>& parts, const Comp& entry);
  bool SaveComponent(const ZR_List<ZR_String>& parts, const Comp& entry);
  bool SaveChapter(const ZR_List<ZR_String>& parts, const Comp& entry);
  bool SaveChangedComponent(const ZR_List<ZR_String>& parts, const Comp& entry);
  bool SaveChangedChapter(const ZR_List<ZR_String>& parts, const Comp& entry);
  // The selected row's chapter or component, after the question.
  void DeleteEntry();
  // A price list imported from MASTRO2k asks before a change is stored; false when the user refuses
  // (the editing is then cancelled).
  bool ConfirmMastroChange();
  // A default database is never written: the first change asks for a new file in the data folder,
  // which becomes current. False when no own file could be set up.
  bool EnsureOwnDatabaseFile();
  void RefreshUnits(const ZR_String& unit);

  uint8_t modifying = 0;
  uint8_t adding = 0;
  int32_t modifiedRow = 0;
  ZR_List<CUdm>* units = nullptr;

private:
  int16_t Id() const { return static_cast<int16_t>(dialogId); }
  bool HasUsableLook(int16_t item, int16_t usableIcon) const;
  void ClearFields(bool withDetails);
  void EnableEditFields(bool enable);
  void LeaveAdding();
  void LeaveModifying();
  void BriefFromDescription();
  void ApplySaveRule();
  void UpdateButtons();
  void FillUnitPopup();
  void StartNew();
  void StartModify();
  void CancelEditing();
  void Save();
  void SelectionChanged();
  void SwitchMode(uint8_t newMode);
  // The editing ends: fields cleared and disabled, neither adding nor modifying.
  bool Done();
  // An own file set up, then the fields cleared and disabled; false when there is no own file.
  bool StartStoring();
  // The list deselected and the detail items emptied.
  void Deselect();
  // The tree's nodes of every placeholder component (an empty chapter stays visible).
  void ShowPlaceholdersInTree();
  // The description typed in the mode's field, its line ends made LF.
  ZR_String TypedDescription() const;
};

// The take-off palette's button 2: the editor on the current price list.
void RunPriceListEditor();
