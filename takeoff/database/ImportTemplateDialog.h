#pragma once
// Dialog 32523: how the lines of an outside tab-separated price list map onto components. Ten lines of
// the file (after the lines skipped) are shown as a grid, five cells at a time; a row button makes its
// line part of a record, and a field pop-up under each cell says which field of a component it fills.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/dg/UC.h"

class CPriceList;

constexpr int16_t ImportTemplateDialogId = 32523;

struct ImportTemplateData {
  int16_t dialogId = 0;
  CPriceList* document = nullptr;
  int16_t skipCount = 0;
};

// One field pop-up: its item, the six choices with their icons, and which choices some cell holds.
struct FieldPopupEntry {
  int16_t dialogId = 0;
  int16_t itemId = 0;
  ZR_List<ZR_String> texts;
  ZR_List<short> icons;
  ZR_List<bool> marks;
};
constexpr int32_t FieldPopupCount = 50;
extern FieldPopupEntry FieldPopupTable[FieldPopupCount];
extern int32_t FieldPopupServed;

// Runs the dialog on the document's template (its first lines read, its rows set up with skip 0);
// 1 OK (the skip count stored), 2 Cancel.
int16_t ImportTemplateDialog(ImportTemplateData& data);

// Makes the entry's item the host's pop-up fed row by row by FieldPopupCallback.
void FieldPopupInit(FieldPopupEntry& entry);
intptr_t FieldPopupCallback(UCRowMessage* message);
