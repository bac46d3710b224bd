#pragma once
// Find and Select: the elements whose links need attention (linked to no component, or carrying a link
// with an empty formula), among the selection or the elements of chosen kinds on chosen layers, become
// the host's selection.
#include <cstdint>
#include <unordered_map>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "host/api/APIGuid.h"

constexpr int16_t FindSelectDialogId = 32526;
constexpr int32_t FindSelectKindCount = 24;

namespace FindItem {
constexpr int16_t EmptyFormulas = 4;
constexpr int16_t NotLinked = 5;
constexpr int16_t SelectionOnly = 6;
constexpr int16_t FirstKind = 7;   // kinds 0..22 on items 7..29
constexpr int16_t LastKind = 29;
constexpr int16_t AllKinds = 30;
constexpr int16_t LayerFilter = 32;
constexpr int16_t Layers = 33;
constexpr int16_t MepKind = 35;    // kind 23
}  // namespace FindItem

class FindSelectData {
public:
  enum Mode : int32_t { EmptyFormulas = 0, NotLinked = 1 };

  FindSelectData() { Clear(); }

  // Resets the choices (nothing but kinds off, mode "not linked") and runs the dialog; true on OK.
  bool RunDialog();
  void Clear();
  void Init();
  void FillLayers();
  int16_t Click(int16_t item, int16_t row, int16_t x);
  void Change(int16_t item);
  void Store();
  // Items 7..29 all checked (the MEP box is not one of them).
  bool AllKindsChecked() const;

  int16_t dialogId = 0;
  int32_t selectionOnly = 0;
  ZR_List<int32_t> kinds;
  int32_t mode = NotLinked;
  ZR_List<int16_t> chosenLayers;
  ZR_List<int16_t> listedLayers;

private:
  void SyncLayerFilter();
};

// The elements to search: the selection (selection only), else those of every kind switched on, on a
// visible layer among the chosen ones, each element once whichever kinds share its host type.
ZR_List<API_Element> FindSelectCandidates(const FindSelectData& data);
// Whether an element's links call for it in the mode (its user data read from the host).
bool FindSelectMatches(const API_Elem_Head& head, int32_t mode);

class TakeoffData;
// The menu's Find and Select: the dialog, then the selection replaced by what was found (cleared when
// nothing was); a cancelled dialog leaves the selection alone.
void FindAndSelectCommand(TakeoffData& model);
