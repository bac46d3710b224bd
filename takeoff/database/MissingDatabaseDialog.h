#pragma once
// The dialog a project opening runs when the database file the project names is not in the data folder:
// the user picks another database file or creates an empty one in the missing file's place.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

struct MissingDatabaseData {
  int16_t dialogId = 0;   // while open
  ZR_List<ZR_String> files;
  ZR_String path{""};     // the missing file on entry; the file to open on return
};

constexpr int16_t MissingDatabaseDialogId = 32520;
constexpr int16_t MissingDatabaseTexts = 32515;  // + language offset

// Runs the dialog on the record with that path; afterwards the record's path names the file to open.
int16_t MissingDatabaseDialog(MissingDatabaseData& data, const ZR_String& missingPath);
