#pragma once
// The settings selection dialog (32512): the named list settings, library parts made from the list
// defaults, shown with their previews in a list view of three sizes; the one chosen is loaded by the
// list settings dialog.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/dg/DG.h"

constexpr int16_t SettingsSelectionDialogId = 32512;

// One named list setting: its library part.
class CSettingsObj {
public:
  CSettingsObj() = default;
  CSettingsObj(int32_t partIndex, int32_t partCode, const ZR_String& partName)
      : index(partIndex), code(partCode), name(partName) {}
  CSettingsObj(const CSettingsObj& other) = default;
  CSettingsObj& operator=(const CSettingsObj& other) = default;
  ~CSettingsObj() {
    index = 0;
    code = 0;
  }

  int32_t index = 0;
  int32_t code = 0;  // always 'GSYM'
  ZR_String name{""};
};

class CDlgSettingsSelection {
public:
  // True on OK; chosen and chosenIndex then tell what was picked.
  bool Run();
  void Init();
  void Change(int16_t item);
  void DrawEntry(const DGListViewDrawData& data);
  void Store();

  int16_t dialogId = 0;
  ZR_List<CSettingsObj> entries;
  int32_t chosenIndex = 0;
  bool chosen = false;
};

// Draws library part *index fitted into the list-view item being drawn: its preview, or with fromFile its
// own file as a picture. False for part 0, no drawing context or a picture that cannot be loaded.
bool DrawLibPartPicture(const DGListViewDrawData& data, const int32_t* index, bool fromFile);
