/*
 * Edits one printed header or footer band in a modal dialog. Run puts a copy of the band in block,
 * Init fills the items from it, and the handler passes clicks, changes and pen tracking to methods
 * that write back into block. The preview is drawn from block, not from the items, so block is
 * updated before Redraw is called. The list rows hold order and check marks as text and icons,
 * which ReadRows turns back into ids and flags.
 */
#include "takeoff/lists/dialogs/HeaderFooterDialog.h"

#include <algorithm>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/dialogs/ZR_ItemPainter.h"
#include "host/dg/WinGDI.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/lists/dialogs/FontSizeUnit.h"
#include "takeoff/lists/dialogs/ListDialogHandler.h"

namespace {

constexpr int16_t kWidth = 530;
constexpr int16_t kHeight = 301;
constexpr int16_t kRowHeight = 20;
constexpr int16_t kTextColumn = 1;
constexpr int16_t kMarkColumn = 2;
constexpr DGListTabData kTabs[2] = {{5, 185}, {186, 205}};
constexpr int32_t kItemNameEntry = 55;  // entries 55..60 name items 0..5
constexpr int16_t kPreviewFontHeight = 13;
constexpr int16_t kPreviewMargin = 5;

using namespace HeaderFooterItem;

struct HeaderFooterHandler : ZR_DialogHandler<HeaderFooterHandler, CDlgHeaderFooter> {
  void OnInit() { OpenListDialog(dialog, dialId); }
  int16_t OnClick() { return dialog.Click(item, item == Items ? MessageData<DGListClickData>() : nullptr); }
  void OnChange() { dialog.Change(item, msgData); }
  void OnTrack() { dialog.Track(item, msgData); }
  int16_t OnMouseMove() { return dialog.ListPointerQuery(item, MessageData<DGListClickData>()); }
  void OnUpdate() {
    if (item == Preview)
      dialog.DrawPreview(MessageData<DGUserUpdateData>());
  }
  void OnClose() { CloseListDialog(dialog, item); }
};

void SetMain(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
}

}  // namespace

// The name is also the key by which Click and ReadRows recognise a row, since the list is given
// text and no id. Id 3, for example, reads entry 58.
ZR_String HeaderItemName(int32_t id) {
  if (id < 0 || id >= HeaderFooterItemCount)
    return ZR_String("");
  return TakeoffString(TakeoffMainList, kItemNameEntry + id);
}

// Both members are set before the modal call because Init reads them. Edits go into block as they
// happen, so after a cancel it may already differ from band.
bool CDlgHeaderFooter::Run(bool isHeader, const CHeaderFooter& band) {
  header = isHeader;
  block = band;
  int16_t result = 0;
  ZR_ModalDialog(HeaderFooterDialogId, HeaderFooterHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  return result == DG_OK;
}

void CDlgHeaderFooter::Init() {
  const int16_t id = dialogId;
  DGSetDialogSize(id, 0, kWidth, kHeight);
  DGSetFocus(id, DG_NO_ITEM);
  DGSetDialogTitle(id, TakeoffString(TakeoffTitleList, header ? 4 : 5).GetText());
  SetMain(id, DG_CANCEL, 1);
  SetMain(id, Enabled, header ? 51 : 61);
  SetMain(id, 4, 52);
  SetMain(id, 6, 53);
  SetMain(id, 21, 54);
  DGSetItemText(id, SizeUnit, GetFontSizeUnitText().GetText());

  ZR_HostSetupItem(id, PenControl, 0);
  ZR_FillFontPopUp(id, Font, block.font.GetText());
  ZR_SetItemPairValLong(id, Pen, PenControl, block.pen);
  // A flag counts as on at exactly 1; any other stored number shows as unchecked.
  DGSetItemValLong(id, Enabled, block.enabled == 1 ? 1 : 0);
  DGSetItemValLong(id, Bold, block.bold == 1 ? 1 : 0);
  DGSetItemValLong(id, Italic, block.italic == 1 ? 1 : 0);
  DGSetItemValLong(id, Underlined, block.underlined == 1 ? 1 : 0);
  DGSetItemValDouble(id, Size, block.size);
  // The alignment items have consecutive numbers, so alignment 1 selects 17 + 1 = 18, Centred. A
  // value outside 0 to 2 selects none of them here.
  if (block.alignment >= 0 && block.alignment <= 2)
    DGSetItemValLong(id, static_cast<int16_t>(Left + block.alignment), 1);
  DGSetItemText(id, CustomText, block.customText.GetText());

  DGListSetTabData(id, Items, 2, kTabs);
  DGListSetItemHeight(id, Items, kRowHeight);
  // Emptied first so that the appended rows are numbered 1 to 6 and row k + 1 matches index k of
  // the block's arrays.
  DGListDeleteItem(id, Items, DG_ALL_ITEMS);
  bool customShown = false, anyShown = false;
  for (int16_t k = 0; k < HeaderFooterItemCount; ++k) {
    const auto row = static_cast<int16_t>(k + 1);
    DGListInsertItem(id, Items, DG_LIST_BOTTOM);
    DGListSetTabItemText(id, Items, row, kTextColumn, HeaderItemName(block.itemOrder[k]).GetText());
    DGListSetTabItemIcon(id, Items, row, kTextColumn, DG_LIST_DRAGICON);
    const bool shown = block.positionShown[k] == 1;
    DGListSetTabItemIcon(id, Items, row, kMarkColumn, shown ? DG_LIST_CHECKEDICON : DG_LIST_UNCHECKEDICON);
    anyShown = anyShown || shown;
    customShown = customShown || (shown && block.itemOrder[k] == HeaderItemCustomText);
  }
  DGEnableMessage(id, Items, DG_MSG_MOUSEMOVE, 0);
  // The custom text can be edited while its row is checked; Click keeps to the same rule.
  if (customShown)
    DGEnableItem(id, CustomText);
  else
    DGDisableItem(id, CustomText);
  // A band with no checked row can't stay switched on. This changes the item; block.enabled
  // follows in Store.
  if (!anyShown)
    DGSetItemValLong(id, Enabled, 0);
}

bool CDlgHeaderFooter::RowMarked(int16_t row) const {
  return DGListGetTabItemIcon(dialogId, Items, row, kMarkColumn) == DG_LIST_CHECKEDICON;
}

bool CDlgHeaderFooter::AnyRowMarked() const {
  for (int16_t row = 1; row <= HeaderFooterItemCount; ++row)
    if (RowMarked(row))
      return true;
  return false;
}

void CDlgHeaderFooter::Redraw() const { DGRedrawItem(dialogId, Preview); }

int16_t CDlgHeaderFooter::Click(int16_t item, const DGListClickData* click) {
  if (item == DG_OK || item == DG_CANCEL)
    return item;
  if (item != Items || click == nullptr || click->row < 1 || click->row > HeaderFooterItemCount)
    return 0;
  if (DGListGetTabAt(dialogId, Items, click->h) == kMarkColumn) {
    const bool marked = !RowMarked(click->row);
    DGListSetTabItemIcon(dialogId, Items, click->row, kMarkColumn,
                         marked ? DG_LIST_CHECKEDICON : DG_LIST_UNCHECKEDICON);
    // Dragging can move the custom text to another row, so the row is recognised by its text, not
    // its number.
    if (ZR_String::Equal(ZR_GetListTabItemText(dialogId, Items, kTextColumn, click->row).GetText(),
                         HeaderItemName(HeaderItemCustomText).GetText())) {
      if (marked)
        DGEnableItem(dialogId, CustomText);
      else
        DGDisableItem(dialogId, CustomText);
    }
  }
  for (int16_t k = 0; k < HeaderFooterItemCount; ++k)
    block.positionShown[k] = RowMarked(static_cast<int16_t>(k + 1)) ? 1 : 0;
  // Unchecking the last row also switches the band off; checking a row again doesn't switch it
  // back on.
  if (!AnyRowMarked())
    DGSetItemValLong(dialogId, Enabled, 0);
  Redraw();
  return 0;
}

void CDlgHeaderFooter::ReadRows() {
  for (int16_t k = 0; k < HeaderFooterItemCount; ++k) {
    const auto row = static_cast<int16_t>(k + 1);
    const ZR_String text = ZR_GetListTabItemText(dialogId, Items, kTextColumn, row);
    // The first id whose name equals the row's text wins, so a first row showing the name of id 4
    // gives itemOrder[0] = 4. Without a match the entry keeps its earlier value.
    for (int16_t id = 0; id < HeaderFooterItemCount; ++id)
      if (ZR_String::Equal(text.GetText(), HeaderItemName(id).GetText())) {
        block.itemOrder[k] = id;
        break;
      }
    block.positionShown[k] = DGListGetTabItemIcon(dialogId, Items, row, kMarkColumn) != DG_LIST_UNCHECKEDICON ? 1 : 0;
  }
}

void CDlgHeaderFooter::Change(int16_t item, DGMessageData data) {
  switch (item) {
    case Enabled:
      // Refuses to switch the band on while no row is checked. block.enabled isn't touched before
      // Store.
      if (DGGetItemValLong(dialogId, Enabled) != 0 && !AnyRowMarked())
        DGSetItemValLong(dialogId, Enabled, 0);
      break;
    case Items:
      if (data != 0) {
        ReadRows();
        Redraw();
      }
      break;
    case Font:
      // No redraw is needed: the preview is drawn in Arial whatever font is chosen.
      block.font = ZR_GetPopUpItemText(dialogId, Font, 0);
      break;
    case Pen:
      // Pen and PenControl show the same pen, so each is brought in line when the other changes:
      // here from Pen, in Track from PenControl.
      ZR_CopyItemValLong(dialogId, Pen, PenControl);
      block.pen = static_cast<int16_t>(DGGetItemValLong(dialogId, Pen));
      Redraw();
      break;
    case Bold:
    case Italic:
    case Underlined: {
      const auto value = static_cast<int16_t>(DGGetItemValLong(dialogId, item) != 0 ? 1 : 0);
      (item == Bold ? block.bold : item == Italic ? block.italic : block.underlined) = value;
      Redraw();
      break;
    }
    case Left:
    case Centred:
    case Right:
      block.alignment = static_cast<int16_t>(item == Left ? 0 : item == Centred ? 1 : 2);
      Redraw();
      break;
    default:
      break;
  }
}

void CDlgHeaderFooter::Track(int16_t item, DGMessageData data) {
  if (item != PenControl || data != 2)
    return;
  ZR_CopyItemValLong(dialogId, PenControl, Pen);
  block.pen = static_cast<int16_t>(DGGetItemValLong(dialogId, Pen));
  Redraw();
}

int16_t CDlgHeaderFooter::ListPointerQuery(int16_t item, const DGListClickData* pointer) const {
  if (item != Items || pointer == nullptr || pointer->row < 1 || pointer->row > DGListGetItemCount(dialogId, Items))
    return 0;
  return DGListGetTabAt(dialogId, Items, pointer->h) == kTextColumn &&
                 DGListGetTabItemIcon(dialogId, Items, pointer->row, kTextColumn) == DG_LIST_DRAGICON
             ? 1
             : 0;
}

// Must run before CloseListDialog sets dialogId back to 0, since the reads need the id. The
// enabled flag, size and custom text reach block here, not while they are being edited.
void CDlgHeaderFooter::Store() {
  ReadRows();
  block.enabled = static_cast<int16_t>(DGGetItemValLong(dialogId, Enabled) != 0 ? 1 : 0);
  block.font = ZR_GetPopUpItemText(dialogId, Font, 0);
  block.size = DGGetItemValDouble(dialogId, Size);
  block.pen = static_cast<int16_t>(DGGetItemValLong(dialogId, Pen));
  block.alignment = static_cast<int16_t>(DGGetItemValLong(dialogId, Left) != 0      ? 0
                                         : DGGetItemValLong(dialogId, Centred) != 0 ? 1
                                                                                    : 2);
  block.customText = ZR_GetItemText(dialogId, CustomText);
  block.bold = static_cast<int16_t>(DGGetItemValLong(dialogId, Bold) != 0 ? 1 : 0);
  block.italic = static_cast<int16_t>(DGGetItemValLong(dialogId, Italic) != 0 ? 1 : 0);
  block.underlined = static_cast<int16_t>(DGGetItemValLong(dialogId, Underlined) != 0 ? 1 : 0);
}

void CDlgHeaderFooter::DrawPreview(const DGUserUpdateData* update) const {
  if (update == nullptr || update->drawContext == nullptr)
    return;
  ZR_String text("");
  // Names are joined in the order of itemOrder, each followed by a space that counts in the
  // measured width. The custom text appears by its name, not its content.
  for (int16_t k = 0; k < HeaderFooterItemCount; ++k)
    if (block.positionShown[k] == 1)
      text = text + HeaderItemName(block.itemOrder[k]) + ZR_String(" ");
  ZR_ItemPainter painter(update, 0);
  const ZR_Rect16 area = painter.GetLocalRect();
  const ZR_ColorBytes white{255, 255, 255};
  painter.FillPattern(area, white, white, nullptr);

  API_RGBColor color{0.0, 0.0, 0.0};
  ZR_GetPenColor(block.pen, &color);
  const ZR_ColorBytes bytes = ZR_ToColorBytes(color);
  HDC dc = static_cast<HDC>(update->drawContext);
  // A positive height asks for the cell height, so the same 13 serves to centre the line below.
  // The band's own size isn't used.
  HFONT font = CreateFontA(kPreviewFontHeight, 0, 0, 0, block.bold == 1 ? FW_BOLD : FW_NORMAL, block.italic == 1 ? 1 : 0,
                           block.underlined == 1 ? 1 : 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ previousFont = SelectObject(dc, font);
  const COLORREF previousColor = SetTextColor(dc, RGB(bytes.red, bytes.green, bytes.blue));
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const int count = std::max(text.GetLength(), 0);
  SIZE extent{0, 0};
  GetTextExtentPoint32A(dc, text.GetText(), count, &extent);
  const int width = area.right - area.left;
  // In an area 200 wide, text 80 wide starts at 5 when left, (200 - 80) / 2 = 60 when centred and
  // 200 - 5 - 80 = 115 when right. Alignments other than 0 and 1 count as right.
  const int x = block.alignment == 0   ? kPreviewMargin
                : block.alignment == 1 ? (width - extent.cx) / 2
                                       : width - kPreviewMargin - extent.cx;
  // The line sits in the middle of the item's height (our choice).
  const int y = (area.bottom - area.top - kPreviewFontHeight) / 2;
  TextOutA(dc, x, y, text.GetText(), count);
  // The draw context is borrowed, so its mode, colour and font are put back. The previous font has
  // to be selected before DeleteObject, since a GDI font must not be deleted while a context still
  // holds it.
  SetBkMode(dc, previousMode);
  SetTextColor(dc, previousColor);
  SelectObject(dc, previousFont);
  DeleteObject(font);
}
