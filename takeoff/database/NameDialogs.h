#pragma once
// The small dialogs of the database files: a new file's name, a new name for a file, the name of an
// imported price list with the switch that makes it current, and the choice of an import's price column.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

struct NameDialogData {
  int16_t dialogId = 0;
  ZR_String name{""};
  ZR_List<ZR_String> existing;  // base names of the data folder's database files
  ZR_String GetName() const { return name; }
};

struct RenameDialogData {
  int16_t dialogId = 0;
  ZR_String newName{""};
  ZR_String previousName{""};
  ZR_List<ZR_String> existing;
};

struct ImportedNameDialogData {
  int16_t dialogId = 0;
  ZR_String name{""};
  ZR_List<ZR_String> existing;
  bool useImported = false;
};

constexpr int16_t NewNameDialogId = 32518;
constexpr int16_t RenameDialogId = 32519;
constexpr int16_t ImportedNameDialogId = 32530;
constexpr int16_t TakeoffTitleList = 32530;   // + language offset
constexpr int16_t TakeoffItalianList = 32555; // Italian texts, whatever the language

// Dialog results: 1 OK, 2 Cancel.
int16_t NewNameDialog(NameDialogData& data);
int16_t RenameDialog(RenameDialogData& data, const ZR_String& previousName);
int16_t ImportedNameDialog(ImportedNameDialogData& data);

// Which dialog checks a name: the rename dialog neither refuses the current database's name nor asks
// about the file being renamed.
enum class NameCheckKind { NewName, Rename, Imported };

// The name check on OK: the typed text cut at its first "." must not be empty (error 19), hold a folder
// separator (11), be a default database's name (18), or, outside renaming, the current database's base
// name (22). A name an existing file has (ignoring case: on a file system that tells letter case apart,
// "LISTINO" beside "Listino.txt" would be a second file the add-on cannot tell from the first) asks
// whether to go on; "Yes" takes the existing file's spelling, and when renaming deletes that file first.
// True with the name to use; false keeps the dialog open.
bool CheckDatabaseName(NameCheckKind kind, const ZR_String& typed, const ZR_List<ZR_String>& existing,
                       const ZR_String& previousName, ZR_String& name);

// The price column an import takes when a file has several: chosen index 0-based.
struct PriceChoiceData {
  int16_t dialogId = 0;
  int16_t chosen = 0;
  const ZR_List<ZR_String>* prices = nullptr;  // the caller's
};

constexpr int16_t PriceChoiceDialogId = 32527;

// Dialog 32527 over the price names (the first preselected); 1 OK with the chosen index set, 2 Cancel.
int16_t ChoosePriceDialog(PriceChoiceData& data, const ZR_List<ZR_String>& prices);
