#pragma once
// The header and footer dialog (32509): one printed band of the list page (whether it is printed, which
// of six items it shows in which order, their font, size, pen, style and alignment, and a custom text),
// with a one-line preview. It works on a copy of the band; the caller takes the copy back on OK.
#include <cstdint>

#include "common/text/ZR_String.h"
#include "host/dg/DG.h"
#include "takeoff/shell/TakeoffSettings.h"

constexpr int16_t HeaderFooterDialogId = 32509;

namespace HeaderFooterItem {
constexpr int16_t Enabled = 3;
constexpr int16_t Items = 5;
constexpr int16_t Font = 7;
constexpr int16_t Size = 9;
constexpr int16_t SizeUnit = 10;
constexpr int16_t Pen = 12;
constexpr int16_t PenControl = 13;
constexpr int16_t Bold = 14;
constexpr int16_t Italic = 15;
constexpr int16_t Underlined = 16;
constexpr int16_t Left = 17;
constexpr int16_t Centred = 18;
constexpr int16_t Right = 19;
constexpr int16_t CustomText = 20;
constexpr int16_t Preview = 22;
}  // namespace HeaderFooterItem

// The item ids of a band and their names: 0 date, 1 time, 2 page number, 3 "Page X of Y", 4 project file
// name, 5 custom text.
constexpr int16_t HeaderFooterItemCount = 6;
constexpr int16_t HeaderItemCustomText = 5;
// The item's name in the current language; "" for an id outside 0..5.
ZR_String HeaderItemName(int32_t id);

class CDlgHeaderFooter {
public:
  // Runs the dialog on a copy of the band (as header when isHeader); true on OK, the edited copy then in
  // `block`.
  bool Run(bool isHeader, const CHeaderFooter& band);
  void Init();
  // Answers the item that closes the dialog, or 0.
  int16_t Click(int16_t item, const DGListClickData* click);
  void Change(int16_t item, DGMessageData data);
  void Track(int16_t item, DGMessageData data);
  // Answers 1 when the pointer lies on a row's drag handle in the text column of the item list.
  int16_t ListPointerQuery(int16_t item, const DGListClickData* pointer) const;
  void Store();
  void DrawPreview(const DGUserUpdateData* update) const;

  int16_t dialogId = 0;
  bool header = true;
  CHeaderFooter block;

private:
  bool AnyRowMarked() const;
  bool RowMarked(int16_t row) const;
  void ReadRows();
  void Redraw() const;
};
