#pragma once
// The contents and order dialog (32510): what a list contains (chapter rows, unit price and total cost
// columns, components), how its rows are ordered (by internal ID, ID, type or code, with subtotals and the
// code sort options), and through its buttons the first page, the header, the column titles and the
// footer. It knows the list kind and whether the list goes out as tabbed text, and limits its choices by
// them. It works on a copy of the settings; the caller takes the copy back on OK.
#include <cstdint>

#include "takeoff/shell/TakeoffSettings.h"

constexpr int16_t ContentsOrderDialogId = 32510;

namespace ContentsOrderItem {
constexpr int16_t Chapter = 4;
constexpr int16_t UnitPrice = 5;
constexpr int16_t TotalCost = 6;
constexpr int16_t Components = 7;
constexpr int16_t ByInternalId = 10;
constexpr int16_t ById = 11;
constexpr int16_t ByType = 12;
constexpr int16_t ByCode = 13;
constexpr int16_t SubtotalInternalId = 15;
constexpr int16_t SubtotalId = 16;
constexpr int16_t SubtotalType = 17;
constexpr int16_t NoSubtotals = 18;
constexpr int16_t FirstPage = 19;
constexpr int16_t Header = 20;
constexpr int16_t Columns = 21;
constexpr int16_t Footer = 22;
constexpr int16_t NewPagePerChapter = 24;
constexpr int16_t PartialTotals = 25;
}  // namespace ContentsOrderItem

class CDlgContentsOrder {
public:
  CDlgContentsOrder() : settings(CTakeoffSettings::StaticData{}) {}

  // Copies the settings, keeps the list kind (0 list with columns, 1 formatted list, 2 formatted text)
  // and the text-output flag, and runs the dialog; true on OK (the edited copy is then in `settings`).
  bool Run(const CTakeoffSettings& current, int32_t kind, bool textOutput);
  void Init();
  // Answers the item that closes the dialog, or 0.
  int16_t Click(int16_t item);
  void Change(int16_t item);
  void Store();

  int16_t dialogId = 0;
  CTakeoffSettings settings;
  int32_t listKind = 0;
  bool textOutput = false;
  int32_t chapterState = 0;    // item 4 as last set by the user, restored when components come back
  int32_t unitPriceState = 0;  // item 5 at opening, likewise

private:
  void EnableSubtotals(bool enable);
};
