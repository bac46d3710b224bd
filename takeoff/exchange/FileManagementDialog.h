#pragma once
// The dialog of the database files of the data folder: the current database, the other files, and the
// buttons that make a file current, rename it, duplicate it or create an empty one.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "takeoff/database/PriceList.h"

// Draws a document's progress into a dialog: item 6 the step text, item 7 the bar.
DatabaseProgressDisplay& DialogItemsProgress();

// Its record doubles as the progress dialog of the reads and writes it starts (items 6 and 7).
struct FileManagementData : DatabaseProgressDialog {
  FileManagementData() { display = &DialogItemsProgress(); }
  ZR_List<ZR_String> names;
};

constexpr int16_t FileManagementDialogId = 32515;

int16_t FileManagementDialog(FileManagementData& data);

// The text before the last "\" or "/", with a separator appended when asked; a path without one gives ""
// (or the separator alone); an empty path gives "".
ZR_String ParentFolderText(const ZR_String& path, bool withSeparator);
// Renames the file oldName of the folder to newName; true when the host did.
bool RenameInFolder(const ZR_String& folder, const ZR_String& oldName, const ZR_String& newName);
// A new empty own database in the data folder under a name the user gives (the new-name dialog): the
// origin line only. False when cancelled or when it could not be written (error 10 shown then).
bool SaveEmptyDatabase();
