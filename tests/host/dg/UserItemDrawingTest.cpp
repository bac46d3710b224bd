/*
 * Checks what drawing calls and a colour call leave behind in the host's own records. The first
 * test runs a modal dialog whose callback passes DG_MSG_UPDATE to DrawSwatch, then reads the
 * recorded lines from the closed dialog. The second works on a bare recording context, and the
 * third calls the user control function table on a modeless dialog. An object has to be taken out
 * of its context before it is deleted, or the count of live objects would not return to its start.
 */
#include <gtest/gtest.h>

#include "host/dg/UC.h"
#include "host/dg/WinGDI.h"
#include "tests/host/dg/DialogTestSupport.h"

namespace {

using namespace DialogTestSupport;

// Draws a framed red swatch with a pattern, restoring the context's pen and brush, as user items do.
void DrawSwatch(const DGUserUpdateData& data) {
  HDC dc = static_cast<HDC>(data.drawContext);
  // CreateBitmap expects rows padded to 16 bits, so each row of 8 pixels takes two bytes. The
  // recorded pattern shows only the first of each pair.
  const uint8_t rows[16] = {0x0F, 0, 0xF0, 0, 0x0F, 0, 0xF0, 0, 0x0F, 0, 0xF0, 0, 0x0F, 0, 0xF0, 0};
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH pattern = CreatePatternBrush(bitmap);
  // A one-bit pattern takes its colours from the context when it is drawn, so the text colour has
  // to be set before FillRect.
  SetTextColor(dc, RGB(255, 0, 0));
  // The context starts at the item's own corner, so 150-190 by 40-80 in the dialog becomes 0 0 40
  // 40.
  RECT rect{0, 0, data.right - data.left, data.bottom - data.top};
  FillRect(dc, &rect, pattern);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  POINT before{};
  MoveToEx(dc, 0, 0, &before);
  LineTo(dc, 40, 0);
  // With the blue pen out, Rectangle uses the default black one, and the blue pen can be deleted
  // below.
  SelectObject(dc, oldPen);
  Rectangle(dc, 0, 0, 40, 40);
  DeleteObject(pen);
  DeleteObject(pattern);
  DeleteObject(bitmap);
}

TEST(UserItemDrawing, AUserItemsUpdateIsRecordedOnTheItem) {
  HostCore::ResetSession();
  const int32_t module = RS::RegisterModule("/test/dialogs.so", TestDialogs());
  RS::SetCurrentModule(module);
  const int64_t liveBefore = WinStandIn::LiveObjectCount();
  Recorder r;
  r.react = [](int16_t message, int16_t dialId, int16_t item, DGMessageData data) -> int16_t {
    if (message == DG_MSG_UPDATE) {
      const auto* update = reinterpret_cast<const DGUserUpdateData*>(data);
      EXPECT_EQ(update->item, 11);
      EXPECT_EQ(update->left, 150);
      EXPECT_EQ(update->bottom, 80);
      DrawSwatch(*update);
    }
    return CloseOnOkOrCancel(message, dialId, item, data);
  };
  Script("dialog 100 click 1\n");
  DGModalDialog(100, RecordingCallback, r.UserData());
  EXPECT_EQ(DGHost::LastClosedDialog(100)->Item(11).drawing,
            (std::vector<std::string>{
                "fill 0 0 40 40 brush=pattern/0FF00FF00FF00FF0/text=#FF0000/bk=#FFFFFF",
                "line 0 0 40 0 pen=solid/2/#0000FF",
                "rectangle 0 0 40 40 pen=solid/1/#000000 brush=solid/#FFFFFF",
            }));
  EXPECT_EQ(WinStandIn::LiveObjectCount(), liveBefore);
  RS::UnregisterModule(module);
}

TEST(UserItemDrawing, AnObjectStillSelectedCannotBeDeleted) {
  HDC dc = WinStandIn::CreateRecordingDC();
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(dc, brush);
  EXPECT_EQ(DeleteObject(brush), 0);
  SelectObject(dc, old);
  EXPECT_EQ(DeleteObject(brush), 1);
  WinStandIn::DeleteRecordingDC(dc);
}

TEST(UserItemDrawing, TheUserControlLibrarysColourEntryColoursTheItem) {
  HostCore::ResetSession();
  const int32_t module = RS::RegisterModule("/test/dialogs.so", TestDialogs());
  RS::SetCurrentModule(module);
  Recorder r;
  const int16_t dialId = DGModelessInit(200, RecordingCallback, r.UserData());
  int32_t count = 0;
  const UCFunction* table = UCGetFunctionTable(&count);
  // The table may be indexed only below count, so this has to hold before the entry is called.
  ASSERT_GT(count, UCSetColorEntry);
  reinterpret_cast<UCSetColorProc>(table[UCSetColorEntry])(dialId, 2, 1, 255, 128, 0);
  const DGHost::ItemState item = DGHost::FindDialog(dialId)->Item(2);
  EXPECT_EQ(item.colorStyle, 1);
  EXPECT_EQ(item.colorRed, 255);
  EXPECT_EQ(item.colorGreen, 128);
  EXPECT_EQ(item.colorBlue, 0);
  DGModelessClose(dialId);
  RS::UnregisterModule(module);
}

}  // namespace
