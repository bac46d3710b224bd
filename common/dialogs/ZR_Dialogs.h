#pragma once
// The dialog functions every add-on's dialogs share: the modal run with the add-on's resources, the
// one-button alert, message texts, small item helpers, attribute controls, the check of a chosen layer
// and the open-file dialog.
#include <cstdint>

#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "host/dg/DG.h"

// Runs modal dialog resId with the add-on's resource module active for the run; stores the closing item
// through result when given. True only when the dialog closed with item 1 (OK).
bool ZR_ModalDialog(int16_t resId, DGDialCallBack callback, DGUserData userData, int16_t* result);

// The host's alert with the one button "OK"; answers the host's answer.
int16_t ZR_Alert(int16_t kind, const char* title, const char* largeText, const char* smallText);

// The alert shown when an add-on's preferences part cannot be found: titled with the add-on's name,
// entries 38 and 39 of the common list with "NOMEADDON" and "NOMEOGGETTO" replaced, one button "OK".
void ZR_AlertDamagedPreferences(const char* addOnName, const char* objectName);

// value when its low 16 bits are 1 or 2, else 0: only items 1 and 2 close a dialog that filters its clicks.
int32_t ZR_FilterDialogResult(int32_t value);

// "Error" (or "Warning" when isError is false) of the common list, the separator, then the text with its
// first character lowered (lowerFirst) or raised. An empty text for a null text or separator.
ZR_String ZR_BuildMessage(const char* text, bool isError, const char* separator, bool lowerFirst);

void ZR_CopyItemValLong(int16_t dialId, int16_t fromItem, int16_t toItem);
void ZR_SetItemPairValLong(int16_t dialId, int16_t item1, int16_t item2, int32_t value);
// The text (at most 10000 characters) of entry index of a pop-up, 0 meaning the selected entry; empty
// when that is not an entry.
ZR_String ZR_GetPopUpItemText(int16_t dialId, int16_t item, int16_t index);
// The item's text, at most 10000 characters.
ZR_String ZR_GetItemText(int16_t dialId, int16_t item);
// The text of a column of a list box row (row 0: the selected row); "" when there is no such row. At
// most 10000 characters.
ZR_String ZR_GetListTabItemText(int16_t dialId, int16_t item, int16_t column, int16_t row);
// Sets the help index of items 1..12 of the dialog to the language offset + 1; nothing for dialog 0.
void ZR_SetItemsHelpIndex(int16_t dialId);

// Asks the host to make the item one of its attribute controls ("SUCC"): 0 pen, 12 layer ...
GSErrCode ZR_HostSetupItem(int16_t dialId, int16_t item, int32_t type);

// Whether a tool may use the layer: false (with a message) when it no longer exists; true when it is
// visible and unlocked; otherwise the user may show and unlock it (true when the host accepts).
bool ZR_CheckLayerUsable(int16_t layerIndex);

// The host's open-file dialog for one file of one type, starting at start when it is given and not
// empty. When a file is chosen: start (when given) becomes the file's folder, chosen its path, true.
bool ZR_GetOpenFile(ZR_Location& chosen, const char* title, const char* filterName, const char* extension,
                    int32_t fileType, ZR_Location* start);
