#pragma once
// The column titles dialog (32508): the nine column titles of a list and whether each custom title is
// used. It works on a copy of the settings; the caller takes the copy back on OK.
#include <cstdint>

#include "takeoff/shell/TakeoffSettings.h"

constexpr int16_t ColumnTitlesDialogId = 32508;

class CDlgColumnTitles {
public:
  CDlgColumnTitles() : settings(CTakeoffSettings::StaticData{}) {}

  // Copies the settings and runs the dialog; true on OK (the edited copy is then in `settings`).
  bool Run(const CTakeoffSettings& current);
  void Init();
  void Change(int16_t item);
  void Store();

  int16_t dialogId = 0;
  CTakeoffSettings settings;
};

// One row of the dialog: its label, check box and field items, the column it edits and the main-list
// entries of its label and of the column's default title.
struct ColumnTitleRow {
  int16_t label, check, field;
  int32_t column;
  int32_t labelEntry, defaultEntry;
};
extern const ColumnTitleRow ColumnTitleRows[ColumnCount];
