// The general geometry page of a stair made of elements (its rows display-only, the total height
// editable) and the preferred riser dialog of the flights page.
#include <cmath>

#include "common/addon/ZR_Language.h"
#include "stairs/dialogs/StairDialogs.h"
#include "stairs/dialogs/StairPageServices.h"
#include "stairs/model/StairSettings.h"

double preferred_riser = 0.17;

namespace {

// Each row takes eight consecutive item numbers, 8 * row + 1 to 8 * row + 8, so row 9 ends at item
// 80, below the height and merge items.
constexpr int32_t kRows = 10;
constexpr int16_t kHeight = 84, kMergeBox = 87, kMergeText = 88;

ZR_String Entry(int32_t entry) {
  return ZR_GetLangString(static_cast<int16_t>(kStairDialogTextList + ZR_LanguageOffset), entry);
}

// Drops the fraction toward zero, so 2.9 gives 2. A NaN or infinity gives 0, because casting it to
// an integer is undefined.
int32_t Whole(double value) { return std::isfinite(value) ? static_cast<int32_t>(std::trunc(value)) : 0; }

// A stair that is one landing is as high as the landing is thick. Told from the stair's own
// parameters: one flight column opened by a landing.
void SingleLandingHeight(int16_t dialId) {
  ZR_ParamAccessor& params = StairDialogState.StairSettingsAccessor;
  if (Whole(params.GetDouble("flight_number")) == 1 && Whole(params.GetArrayDouble("tipo_scala", 0, -1)) == 1)
    DGSetItemValDouble(dialId, kHeight, params.GetDouble("land_thck"));
}

void InitGeneralGeometry(int16_t dialId) {
  ZR_ParamAccessor& params = StairDialogState.StairSettingsAccessor;
  const ZR_String kinds[3] = {Entry(17), Entry(18), Entry(19)};
  const ZR_String regular = Entry(20);
  for (int32_t row = 0; row < kRows; ++row) {
    const auto base = static_cast<int16_t>(8 * row);
    const auto popUp = static_cast<int16_t>(base + 3);
    // Emptied first, so that a second initialisation does not double the three kinds.
    while (DGPopUpGetItemCount(dialId, popUp) > 0)
      DGPopUpDeleteItem(dialId, popUp, 1);
    for (const ZR_String& kind : kinds) {
      DGPopUpInsertItem(dialId, popUp, DG_POPUP_BOTTOM);
      DGPopUpSetItemText(dialId, popUp, DG_POPUP_BOTTOM, kind.GetText());
    }
    DGSetItemText(dialId, static_cast<int16_t>(base + 8), regular.GetText());
  }
  DGSetItemText(dialId, kMergeText, Entry(21).GetText());
  // 0 is none of the numbered types and also not the -1 that makes a geometry page compute its
  // defaults.
  StairTypeSettings.stair_type = 0;

  const int32_t used = Whole(params.GetDouble("flight_number"));
  for (int32_t row = 0; row < kRows; ++row) {
    const auto base = static_cast<int16_t>(8 * row);
    if (row < used) {
      const int32_t kind = Whole(params.GetArrayDouble("tipo_scala", row, -1));
      // The icons come in pairs per row: row 3 shows 32648 when it is used and 32647 when it is
      // not.
      DGSetItemIcon(dialId, static_cast<int16_t>(base + 1), static_cast<int16_t>(32642 + 2 * row));
      // The pop-up counts from 1 and the kinds from 0, so kind 2 selects entry 3. A kind outside 0
      // to 2 leaves icon and pop-up alone.
      if (kind >= 0 && kind <= 2) {
        DGSetItemIcon(dialId, static_cast<int16_t>(base + 2), static_cast<int16_t>(32661 + kind));
        DGPopUpSelectItem(dialId, static_cast<int16_t>(base + 3), static_cast<int16_t>(kind + 1));
      }
      if (kind == 0) {
        // The item shows one less than the stored number, 8 for an enne of 9.
        // StairFlightsRiserUpdate reads its count back from this item, so it depends on the
        // reduced number being here.
        DGSetItemValLong(dialId, static_cast<int16_t>(base + 4), Whole(params.GetArrayDouble("enne", row, -1)) - 1);
      } else {
        // The 1 matches what StairFlightsRiserUpdate counts for a kind other than 0.
        if (kind == 1 || kind == 2)
          DGSetItemValLong(dialId, static_cast<int16_t>(base + 4), 1);
        DGDisableItem(dialId, static_cast<int16_t>(base + 4));
      }
      DGEnableItem(dialId, static_cast<int16_t>(base + 5));
      DGDisableItem(dialId, static_cast<int16_t>(base + 7));
      DGDisableItem(dialId, static_cast<int16_t>(base + 8));
    } else {
      DGSetItemIcon(dialId, static_cast<int16_t>(base + 1), static_cast<int16_t>(32641 + 2 * row));
      DGSetItemIcon(dialId, static_cast<int16_t>(base + 2), 32664);
      for (int16_t item = 3; item <= 8; ++item)
        DGDisableItem(dialId, static_cast<int16_t>(base + item));
    }
  }
  DGSetItemValLong(dialId, kMergeBox, 0);
  DGDisableItem(dialId, kMergeBox);
  DGDisableItem(dialId, kMergeText);
  StairTypeSettings.stair_height = params.GetDouble("ZZYZX");
  DGSetItemValDouble(dialId, kHeight, StairTypeSettings.stair_height);
  // Reads the height and the counts from the items, so both have to be filled in before this call.
  StairFlightsRiserUpdate(dialId, kStairGeneralGeometryPageId);
  SingleLandingHeight(dialId);
}

}  // namespace

int16_t StairGeneralGeometryPage(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT:
      InitGeneralGeometry(dialId);
      return 0;
    case DG_MSG_CHANGE:
      // The forced landing height comes first, since the riser is computed from whatever the
      // height item holds.
      SingleLandingHeight(dialId);
      StairFlightsRiserUpdate(dialId, kStairGeneralGeometryPageId);
      return 0;
    case DG_MSG_CLOSE:
      if (item == DG_OK)
        StairDialogState.StairSettingsAccessor.SetDouble("ZZYZX", DGGetItemValDouble(dialId, kHeight));
      return 0;
    default:
      return 0;
  }
}

// --- The preferred riser dialog -----------------------------------------------------------------------

namespace {
// The dialog id of the open frame, 0 while there is none.
int16_t RiserFrame = 0;
}  // namespace

int16_t StairPreferredRiserDialog(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  // The frame is told from its tab page by the pages in tab control item 3. Later messages from
  // another dialog id are answered with 0. The riser value sits on the tab page, not on the frame.
  if (message == DG_MSG_INIT && DGTabControlGetPageCount(dialId, 3) > 0) {
    RiserFrame = dialId;
    DGSetDialogTitle(dialId, Entry(75).GetText());
    DGSetItemText(dialId, DG_OK, Entry(1).GetText());
    DGSetItemText(dialId, DG_CANCEL, Entry(2).GetText());
    const int16_t page = DGTabControlGetTabPageId(dialId, 3, 1);
    DGSetItemText(page, 3, Entry(76).GetText());
    DGSetItemValDouble(page, 4, preferred_riser);
    return 0;
  }
  if (dialId != RiserFrame)
    return 0;
  switch (message) {
    case DG_MSG_CLICK:
      return item == DG_OK || item == DG_CANCEL ? item : 0;
    case DG_MSG_CLOSE:
      if (item == DG_OK)
        preferred_riser = DGGetItemValDouble(DGTabControlGetTabPageId(dialId, 3, 1), 4);
      RiserFrame = 0;
      return item;
    default:
      return 0;
  }
}
