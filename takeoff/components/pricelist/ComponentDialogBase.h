#pragma once
// The common frame of the dialogs that show the current price list as a tree of chapters and
// components: one level of the tree at a time in a list, the caption naming the chapter path, and the
// detail items of the selected component. The dialogs work on the take-off model itself.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/dg/DG.h"
#include "takeoff/database/PriceList.h"

class TakeoffData;

// Items both tree dialogs share.
namespace CmpsItem {
enum : int16_t {
  Accept = 1, Cancel = 2, Top = 3, Up = 4, Caption = 5, List = 6, DetailFrame = 7, UnitLabel = 8, Unit = 9,
  PriceLabel = 10, Price = 11, BriefLabel = 12, Brief = 13, DescriptionLabel = 14, Description = 15,
  CodeLabel = 16, Code = 17
};
}

// Icons of the tree dialogs.
namespace CmpsIcon {
enum : int16_t {
  Chapter = 32511, Component = 32520, Up = 32512, UpAtTop = 32620, Top = 32565, TopInactive = 32618
};
}

class CDlgCmpsBase {
public:
  CDlgCmpsBase();
  virtual ~CDlgCmpsBase();
  CDlgCmpsBase(const CDlgCmpsBase&) = delete;
  CDlgCmpsBase& operator=(const CDlgCmpsBase&) = delete;

  // Attaches the model; the derived dialogs then run their own dialog.
  virtual int16_t Run();
  virtual void InitDialog();
  virtual void OnOk();
  // The own code (the text after the last ".") of the row's full code; "" for row 0.
  virtual ZR_String GetRowCode(int32_t row);
  // The row's node in the current level, its chapter and its component; -1 when any step finds none.
  virtual int32_t FindRowNode(int32_t row);
  virtual int32_t FindRowChapter(int32_t row);
  virtual int32_t FindRowComponent(int32_t row);
  // The selected row's chapter: false without a row, node or chapter.
  virtual bool GetSelectedChapter(int32_t& index);
  // Whether the selected row is a component node; index (when given) its component, possibly -1.
  virtual bool IsSelectedComponent(int32_t* index);
  virtual void BuildCaption();
  // The component's fields into the detail items; -1 empties them.
  virtual void ShowDetails(int32_t index);
  virtual void FillList();
  // Down into the selected chapter or one level up; true when the view changed.
  virtual bool Navigate(bool down);
  virtual void GoToTop();
  // Answers the item that closes the dialog, 0 to keep it open.
  virtual int16_t OnClick(int16_t item);
  virtual void OnChange(int16_t item, DGMessageData data);

  int32_t dialogId = 0;
  TakeoffData* model = nullptr;
  ZR_List<CFather>* chapters = nullptr;
  int32_t selectedRow = 0;
  ZR_String parentCode{""};
  ZR_String caption{""};
  ZR_List<ZR_String> path;
  int32_t level = 0;
  uint8_t mode = 1;  // 1: every node listed; 0: chapter nodes only
  int16_t dialogWidth = 0, dialogHeight = 0;  // set by the dialog that runs

protected:
  // The modal dialog of the resource with the tree dialogs' callback, at the given size.
  int16_t RunDialog(int16_t resId, int16_t width, int16_t height);
  // Sorts the tree level's nodes by full code when the level exists.
  void SortLevel(int32_t treeLevel);
  // Item 4's icon for the level.
  void SetUpIcon();
  ZR_String ItemText(int16_t item) const;
};

int16_t CDlgCmpsDialogProc(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                           DGMessageData msgData);
