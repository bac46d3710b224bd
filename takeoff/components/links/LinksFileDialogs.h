#pragma once
// The name a page's links are saved under: a "Mensur_" file beside the add-on.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "host/api/APIElements.h"
#include "takeoff/quantities/ComponentLinks.h"

struct LinksNameDialogData {
  int16_t dialogId = 0;
  ZR_String name{""};  // with OK: the name with its "Mensur_" prefix, without extension
};

constexpr int16_t LinksNameDialogId = 32503;

// True when closed with OK; the name then holds what was typed, prefixed with "Mensur_" when it does not
// begin with it. An empty name or one with a folder separator is refused and the dialog stays open.
bool LinksNameDialog(LinksNameDialogData& data);

// The links file of a name: beside the add-on file, the name with ".txt".
ZR_String LinksFilePath(const ZR_String& name);

// The links files offered for loading, and the one chosen.
struct LinksFileChooserData {
  int16_t dialogId = 0;
  ZR_List<ZR_String> fileNames;  // "Mensur_*.txt" beside the add-on, in the folder's order
  ZR_Location chosenFile;
  bool chosen = false;
  int16_t lastRow = 0;           // the file whose links the second list shows
  API_Elem_Head elementHead{};   // its type (and variation) selects the links that fit
};

constexpr int16_t LinksFileChooserId = 32506;

// True when closed with OK; chosen and chosenFile then tell the file.
bool LinksFileChooser(LinksFileChooserData& data, const API_Elem_Head& elementHead);

// The links of a links file saved from an element of the kind the key names, in file order; false when
// the file cannot be read.
bool ReadLinksFile(const ZR_String& path, const ZR_String& key, ZR_List<CUData>& links);

// Writes the links, each under the element kind's key, to the links file: an existing file is replaced
// only when the user agrees. False when the user declines or the file cannot be written (message 10).
bool SaveLinksFile(const ZR_String& path, const ZR_String& key, const ZR_List<CUData>& links);
