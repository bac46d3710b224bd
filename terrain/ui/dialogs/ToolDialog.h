#pragma once
// The frame every tool settings dialog of the terrain add-on shares: the dialog object's head (dialog
// id and the record being edited), the one callback answering the dialog manager's messages, the texts
// of OK, Cancel and the title, the layer check on OK, and the point code fields. Each dialog fills in
// its items, rules and transfer.
#include <cstddef>
#include <cstdint>

#include "common/text/ZR_String.h"
#include "host/dg/DG.h"

class ToolDialog {
public:
  ToolDialog() = default;
  virtual ~ToolDialog() { settings = nullptr; }
  ToolDialog(const ToolDialog&) = delete;
  ToolDialog& operator=(const ToolDialog&) = delete;

  // Runs modal dialog resId with this object; true when it closed with OK.
  bool RunDialog(int16_t resId);

  uint16_t dialogId = 0;
  void* settings = nullptr;  // the record being edited; never owned

protected:
  // Title: entry of the title list; OK and Cancel get their texts unless the dialog names others.
  virtual int32_t TitleEntry() const = 0;
  virtual void Size(int16_t& width, int16_t& height) const = 0;
  virtual void FillTexts() {}
  virtual void FillValues() {}
  virtual void ApplyRules() {}
  // A click on an item other than 1 and 2; answers a closing item or 0.
  virtual int16_t Click(int16_t) { return 0; }
  virtual void Change(int16_t) {}
  virtual void Track(int16_t) {}
  // A user item to be drawn (the dialog manager's update message).
  virtual void Draw(int16_t, const DGUserUpdateData*) {}
  // The record written from the items (only on OK).
  virtual void Transfer() {}
  // The layer pop-up item whose layer must be usable before OK closes; 0: none.
  virtual int16_t LayerItem() const { return 0; }
  // A further check before OK closes, after the layer's; false keeps the dialog open.
  virtual bool AcceptOk() { return true; }
  // The text of item 1 (entry of the dialog text list; 0: "OK").
  virtual int32_t OkEntry() const { return 0; }

  // Entry of the dialog text list (32530 + language offset) into the item; "" when missing.
  void SetLabel(int16_t item, int32_t entry) const;

  // The item's value (long) or text (at most maxLength characters) into the field when it differs;
  // answers whether it did, which is what the dialogs' change flags record.
  bool TakeShort(int16_t item, int16_t& field) const;
  bool TakeText(int16_t item, ZR_String& field, std::size_t maxLength) const;
  bool TakeDouble(int16_t item, double& field) const;
  // A check box: the field becomes 1 or 0 when the box's state differs from the field being non-zero.
  bool TakeCheck(int16_t item, int16_t& field) const;

  // What came with the message being answered (a list click's DGListClickData, for one).
  DGMessageData messageData = 0;

private:
  struct MessageHandler;
  static int16_t Callback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData);
};

// The point code fields: mode 0 shows the record's number (five digits at least, zero-padded) and code,
// 1 replaces every non-digit of the number field by '0', 2 reads both back into the record.
struct PointCode {
  ZR_String code{""};
  int32_t number = 0;
};
void TransferPointCode(int16_t dialId, int16_t numberItem, int16_t codeItem, int16_t mode, PointCode& record);
