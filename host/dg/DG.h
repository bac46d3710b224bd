#pragma once
// The host's dialog manager as the add-ons call it: modal and modeless dialogs built from the dialog
// definitions ("DLG " resources) of the current resource module, their items, alerts and the colour and
// file pickers. Everything a person would do in a dialog comes from the host's scripted user.
#include <cstdint>

#include "host/io/Location.h"

using DGUserData = intptr_t;
using DGMessageData = intptr_t;
// A dialog's callback: answers the item that closes the dialog, or 0.
using DGDialCallBack = int16_t (*)(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                   DGMessageData msgData);

// Messages a dialog's callback receives.
constexpr int16_t DG_MSG_INIT = 1;    // the dialog was built; item 0
constexpr int16_t DG_MSG_CLOSE = 3;   // the dialog closes; item = the closing item
constexpr int16_t DG_MSG_CLICK = 4;   // a button, icon button, picture or the close box was clicked
constexpr int16_t DG_MSG_CHANGE = 6;  // a value changed; msgData: the radio selected before, or a
                                      // pointer to the previous double of a number field
constexpr int16_t DG_MSG_TRACK = 7;   // a value is being dragged (scroll bar)
// The pointer is over an item that reports pointer moves (switched on with DGEnableMessage). Over a list
// box msgData points to DGListClickData (the row under the pointer, 0 below the last, and the position);
// answering 1 tells the host the user may grab the row there and drag it to another place.
constexpr int16_t DG_MSG_MOUSEMOVE = 8;
constexpr int16_t DG_MSG_UPDATE = 16; // a user item is to be drawn; msgData points to DGUserUpdateData
constexpr int16_t DG_MSG_IDLE = 17;   // nothing happens; item 0, msgData 0. Sent only to a dialog that
                                      // switched it on with DGEnableMessage(dialId, DG_ALL_ITEMS, DG_MSG_IDLE, 0)
constexpr int16_t DG_MSG_LISTITEMUPDATE = 32;  // a cell of a user-drawn list column is to be drawn;
                                               // msgData points to DGListItemUpdateData
// A character is typed into a text field that filters them (definition option "filter"); msgData the
// character (Windows-1252); a non-zero answer refuses it. The number is the stand-in's own.
constexpr int16_t DG_MSG_FILTERCHAR = 20;

constexpr int16_t DG_ALL_ITEMS = 0;
constexpr int16_t DG_CLOSEBOX = -1;   // the window's close box (0xFFFF)
constexpr int16_t DG_NO_ITEM = -1;    // DGSetFocus: no item has the focus
constexpr int16_t DG_OK = 1;
constexpr int16_t DG_CANCEL = 2;

// Alert kinds.
constexpr int16_t DG_ALERT_ERROR = -1;
constexpr int16_t DG_ALERT_QUESTION = -2;

// Modifier flags of DGMousePosData.
constexpr int32_t DG_MOD_OPTION = 4;

// What DG_MSG_UPDATE hands over: the item's drawing context (an HDC of the Windows stand-in) and its
// rectangle in dialog coordinates.
struct DGUserUpdateData {
  int16_t dialog;
  int16_t item;
  void* drawContext;
  int16_t left, top, right, bottom;
};

// The pointer's state at the last click: the item, its position and the modifier keys held.
struct DGMousePosData {
  int16_t dialog;
  int16_t item;
  int16_t h, v;
  int32_t modifiers;
};

// --- Dialogs ------------------------------------------------------------------------------------------

// Runs modal dialog resId of the current resource module: DG_MSG_INIT, then the scripted user's steps
// until the callback answers a closing item, then DG_MSG_CLOSE. Answers the closing item; 0 when the
// dialog has no definition.
int16_t DGModalDialog(int16_t resId, DGDialCallBack callback, DGUserData userData);
// Closes an open modal dialog at once, as no item closed it: DG_MSG_CLOSE with item 0, and DGModalDialog
// answers 0. Nothing for an unknown or modeless dialog.
void DGAbortModalDialog(int16_t dialId);
// Opens modeless dialog resId of the current resource module (shown, DG_MSG_INIT sent). Answers its
// dialog id, 0 when it cannot be opened.
int16_t DGModelessInit(int16_t resId, DGDialCallBack callback, DGUserData userData, int16_t growType = 1);
// Sends DG_MSG_CLOSE (item 0) and destroys the modeless dialog; unknown ids are ignored.
void DGModelessClose(int16_t dialId);
bool DGIsDialogOpen(int16_t dialId);
// 1 when the modeless dialog is open and shown, else 0.
int16_t DGIsModelessDialogVisible(int16_t dialId);
void DGShowModelessDialog(int16_t dialId, int16_t refDialId = 0);
void DGHideModelessDialog(int16_t dialId);

void DGSetDialogTitle(int16_t dialId, const char* title);
// Writes at most size - 1 characters and a terminating zero; answers the length written.
int32_t DGGetDialogTitle(int16_t dialId, char* buffer, int32_t size);
// Sets the client size; rectType 0 is the client area.
void DGSetDialogSize(int16_t dialId, int16_t rectType, int16_t width, int16_t height, int16_t anchor = 0,
                     bool keepOld = true);
int16_t DGGetDialogWidth(int16_t dialId);
int16_t DGGetDialogHeight(int16_t dialId);
// DG_NO_ITEM clears the focus.
void DGSetFocus(int16_t dialId, int16_t item);
int16_t DGGetFocus(int16_t dialId);
// The pointer's state at the last click in the dialog.
void DGGetMousePosition(int16_t dialId, DGMousePosData* data);

// --- Items (item DG_ALL_ITEMS: every item of the dialog, for enable and disable) ------------------------

void DGEnableItem(int16_t dialId, int16_t item);
void DGDisableItem(int16_t dialId, int16_t item);
bool DGIsItemEnabled(int16_t dialId, int16_t item);
void DGShowItem(int16_t dialId, int16_t item);
void DGHideItem(int16_t dialId, int16_t item);
bool DGIsItemVisible(int16_t dialId, int16_t item);

void DGSetItemText(int16_t dialId, int16_t item, const char* text);
// How long (milliseconds) an edit field waits after a keystroke before it reports the change. The
// stand-in delivers every change at once and only keeps the value.
int32_t DGGetEditUpdateDelay();
void DGSetEditUpdateDelay(int32_t delay);
// Writes at most size - 1 characters and a terminating zero; answers the length written.
int32_t DGGetItemText(int16_t dialId, int16_t item, char* buffer, int32_t size);

// Switches on a message the dialog manager sends an item only when asked for (DG_MSG_MOUSEMOVE); the
// options are the host's and only journalled.
void DGEnableMessage(int16_t dialId, int16_t item, int16_t message, int32_t options);
bool DGIsMessageEnabled(int16_t dialId, int16_t item, int16_t message);

// Long values: check boxes and radio buttons 0/1 (setting a radio selects it and clears its group),
// pop-ups the selected entry, bars, number fields and attribute controls their value, clamped to the
// item's limits when it has them.
void DGSetItemValLong(int16_t dialId, int16_t item, int32_t value);
int32_t DGGetItemValLong(int16_t dialId, int16_t item);
void DGSetItemMinLong(int16_t dialId, int16_t item, int32_t value);
void DGSetItemMaxLong(int16_t dialId, int16_t item, int32_t value);
int32_t DGGetItemMinLong(int16_t dialId, int16_t item);
int32_t DGGetItemMaxLong(int16_t dialId, int16_t item);
void DGSetItemValDouble(int16_t dialId, int16_t item, double value);
double DGGetItemValDouble(int16_t dialId, int16_t item);
void DGSetItemMinDouble(int16_t dialId, int16_t item, double value);
void DGSetItemMaxDouble(int16_t dialId, int16_t item, double value);

// Icon of an icon item or icon button; picture of a picture item.
void DGSetItemIcon(int16_t dialId, int16_t item, int16_t iconId);
int16_t DGGetItemIcon(int16_t dialId, int16_t item);
void DGSetItemPicture(int16_t dialId, int16_t item, int16_t pictureId);
int16_t DGGetItemPicture(int16_t dialId, int16_t item);
// An item's image from a device bitmap (an HBITMAP of the Windows stand-in; null
// takes the image away). The item shows it instead of its picture; the caller keeps the bitmap and
// deletes it once the item no longer shows it. DGGetItemImage answers the bitmap the item shows.
void DGSetItemImage(int16_t dialId, int16_t item, void* bitmap);
void* DGGetItemImage(int16_t dialId, int16_t item);
// The help entry shown for the item.
void DGSetItemHelpIndex(int16_t dialId, int16_t item, int16_t helpIndex);
int16_t DGGetItemHelpIndex(int16_t dialId, int16_t item);

// Pop-ups: entries are numbered from 1. Inserting at position n (or past the end) makes a new empty entry.
constexpr int16_t DG_POPUP_BOTTOM = -1;
void DGPopUpInsertItem(int16_t dialId, int16_t item, int16_t position);
void DGPopUpDeleteItem(int16_t dialId, int16_t item, int16_t position);  // DG_ALL_ITEMS: every entry
void DGPopUpSetItemText(int16_t dialId, int16_t item, int16_t position, const char* text);
// Writes at most size - 1 characters and a terminating zero; answers the length written (0 for no entry).
int32_t DGPopUpGetItemText(int16_t dialId, int16_t item, int16_t position, char* buffer, int32_t size);
void DGPopUpSelectItem(int16_t dialId, int16_t item, int16_t position);
int16_t DGPopUpGetSelected(int16_t dialId, int16_t item);
int16_t DGPopUpGetItemCount(int16_t dialId, int16_t item);

// List boxes (single selection): rows are numbered from 1, each with tab fields from 1. Inserting at
// position n (or DG_LIST_BOTTOM, or past the end) makes a new empty row; deleting DG_ALL_ITEMS empties
// the list. Selecting row 0 selects none.
constexpr int16_t DG_LIST_BOTTOM = -1;
void DGListInsertItem(int16_t dialId, int16_t item, int16_t position);
void DGListDeleteItem(int16_t dialId, int16_t item, int16_t position);
void DGListSetTabItemText(int16_t dialId, int16_t item, int16_t position, int16_t tab, const char* text);
// The icon shown in the row's first tab field (the stand-in records its id); 0 removes it.
void DGListSetItemIcon(int16_t dialId, int16_t item, int16_t position, int16_t iconId);
// Writes at most size - 1 characters and a terminating zero; answers the length written.
int32_t DGListGetTabItemText(int16_t dialId, int16_t item, int16_t position, int16_t tab, char* buffer, int32_t size);
void DGListSelectItem(int16_t dialId, int16_t item, int16_t position);
int16_t DGListGetSelected(int16_t dialId, int16_t item);
int16_t DGListGetItemCount(int16_t dialId, int16_t item);

// List columns: tab field n of every row lies from begPos to endPos (both included), in pixels from the
// list's left edge. A tab field may show an icon instead of text; the predefined marks are below, and any
// other id is an icon of the host or the add-on (the host's layer shown and hidden: 32003, 32004).
struct DGListTabData {
  int16_t begPos, endPos;
};
constexpr int16_t DG_LIST_DRAGICON = -2;  // the drag handle: the row may be dragged by it
constexpr int16_t DG_LIST_CHECKEDICON = -3;
constexpr int16_t DG_LIST_UNCHECKEDICON = -4;
constexpr int16_t DG_LIST_NOTAVAILABLEICON = -5;
void DGListSetTabData(int16_t dialId, int16_t item, int16_t nTabs, const DGListTabData* tabs);
void DGListSetItemHeight(int16_t dialId, int16_t item, int16_t height);
// 0 removes the icon.
void DGListSetTabItemIcon(int16_t dialId, int16_t item, int16_t position, int16_t tab, int16_t iconId);
int16_t DGListGetTabItemIcon(int16_t dialId, int16_t item, int16_t position, int16_t tab);
// What a click into a list hands over with DG_MSG_CLICK (msgData points to it): the row under the
// pointer (0: below the last row) and the pointer's position from the list's top left corner.
struct DGListClickData {
  int16_t row;
  int16_t h, v;
};
// The tab field (1-based) under position h of the list's rows; 0 when none lies there.
int16_t DGListGetTabAt(int16_t dialId, int16_t item, int16_t h);
// A user-drawn tab field: whenever the list is drawn the dialog's callback gets DG_MSG_LISTITEMUPDATE
// for each row's cell of that field, with the cell's rectangle in the list's coordinates.
struct DGListItemUpdateData {
  void* drawContext;  // an HDC of the Windows stand-in
  int16_t row, tab;
  int16_t left, top, right, bottom;
};
void DGListSetTabUserDrawn(int16_t dialId, int16_t item, int16_t tab, bool userDrawn);
bool DGListIsTabUserDrawn(int16_t dialId, int16_t item, int16_t tab);

// The item's rectangle in dialog coordinates (right = left + width, bottom = top + height); all 0 for an
// unknown item. Moving shifts it by (dx, dy) and keeps its size.
void DGGetItemRect(int16_t dialId, int16_t item, int16_t* left, int16_t* top, int16_t* right, int16_t* bottom);
void DGMoveItem(int16_t dialId, int16_t item, int16_t dx, int16_t dy);
// Grows (or with negative values shrinks) the item by (dx, dy) from its top left corner, never below 0.
void DGGrowItem(int16_t dialId, int16_t item, int16_t dx, int16_t dy);

// An item's font: a size and style bits. Items are built with DG_IS_SMALL | DG_IS_PLAIN (our rule).
constexpr int16_t DG_IS_PLAIN = 0x0000;
constexpr int16_t DG_IS_SMALL = 0x0004;
constexpr int16_t DG_IS_BOLD = 0x0010;
void DGSetItemFont(int16_t dialId, int16_t item, int16_t font);
// 0 for an unknown item.
int16_t DGGetItemFont(int16_t dialId, int16_t item);

// Push menus (an icon button dropping a menu of icon entries, numbered from 1): the entry the user chose
// last (0: none yet), and its check mark (0 clears it). Choosing an entry checks it and sends DG_MSG_CHANGE.
int16_t DGPushMenuGetSelected(int16_t dialId, int16_t item);
void DGPushMenuCheck(int16_t dialId, int16_t item, int16_t check);
bool DGPushMenuIsChecked(int16_t dialId, int16_t item);

// Shows cursor resource cursorId of the current resource module until the pointer moves on (the
// stand-in journals it; DGGetShownCursor answers the last one shown, 0 for none).
void DGSetResourceCursor(int16_t cursorId);
int16_t DGGetShownCursor();

// A user item's background colour, each component 0..65535 (white when never set).
void DGSetItemBackgroundColor(int16_t dialId, int16_t item, uint16_t red, uint16_t green, uint16_t blue);
void DGGetItemBackgroundColor(int16_t dialId, int16_t item, uint16_t* red, uint16_t* green, uint16_t* blue);

// Asks the dialog's callback to draw the user item again (DG_MSG_UPDATE).
void DGRedrawItem(int16_t dialId, int16_t item);

// Tab controls: page n (from 1) of the control is a dialog of its own, open while its dialog is; its
// items are addressed by the page's dialog id and answer through the dialog's callback under that id.
// 0 when the item is no tab control or has no such page. Selecting a page out of range changes nothing.
int16_t DGTabControlGetTabPageId(int16_t dialId, int16_t item, int16_t page);
int16_t DGTabControlGetPageCount(int16_t dialId, int16_t item);
int16_t DGTabControlGetSelectedPage(int16_t dialId, int16_t item);
void DGTabControlSelectPage(int16_t dialId, int16_t item, int16_t page);

// --- List boxes: several selected rows, font styles -----------------------------------------------------

// In a multi-selection list box (definition option "multi") DGListSelectItem adds the row to the
// selection (row 0 clears it) and DGListGetSelected answers the first selected row.
void DGListDeselectItem(int16_t dialId, int16_t item, int16_t position);
// The first selected row after `after` (0: from the start); 0 when there is none.
int16_t DGListGetNextSelected(int16_t dialId, int16_t item, int16_t after);
int16_t DGListGetSelectedCount(int16_t dialId, int16_t item);
// The font style a row is shown in: 0 plain, the other values are the host's (they set a row apart).
void DGListSetItemStyle(int16_t dialId, int16_t item, int16_t position, int16_t style);
int16_t DGListGetItemStyle(int16_t dialId, int16_t item, int16_t position);

// --- Tree views ---------------------------------------------------------------------------------------

// A tree view's items are numbered by the dialog manager (from 1, never reused while the dialog is open).
// DG_TVI_ROOT as a parent means the top level; deleting it empties the tree. The tree is shown depth
// first, each item's children in their order.
constexpr int32_t DG_TVI_ROOT = 0;
constexpr int32_t DG_TVI_BOTTOM = -1;
// Inserts an item with an empty text as child `position` (1-based; DG_TVI_BOTTOM or past the end: the
// last) of parent. Answers its number, 0 when the dialog, item or parent does not exist.
int32_t DGTreeViewInsertItem(int16_t dialId, int16_t item, int32_t parent, int32_t position);
// Deletes the tree item with everything below it; the selection goes when it was among them.
void DGTreeViewDeleteItem(int16_t dialId, int16_t item, int32_t tvItem);
void DGTreeViewSetItemText(int16_t dialId, int16_t item, int32_t tvItem, const char* text);
// Writes at most size - 1 characters and a terminating zero; answers the length written.
int32_t DGTreeViewGetItemText(int16_t dialId, int16_t item, int32_t tvItem, char* buffer, int32_t size);
void DGTreeViewSetItemIcon(int16_t dialId, int16_t item, int32_t tvItem, int16_t iconId);
// Selects the tree item (0: none); sends no message.
void DGTreeViewSelectItem(int16_t dialId, int16_t item, int32_t tvItem);
// The selected tree item, 0 when none is.
int32_t DGTreeViewGetSelected(int16_t dialId, int16_t item);
int32_t DGTreeViewGetItemCount(int16_t dialId, int16_t item);

// Suspends and resumes drawing an item while it is filled (nested; the stand-in only counts them).
void DGDisableDraw(int16_t dialId, int16_t item);
void DGEnableDraw(int16_t dialId, int16_t item);

// --- List views ---------------------------------------------------------------------------------------

// A list view shows its items as images with a label under them (icon view) or beside them (list mode).
// Items are numbered from 1 and carry a 32-bit value of the dialog's own; an owner-drawn item's image is
// drawn by the dialog: whenever the list view is drawn (DGRedrawItem, and when the dialog opens) it gets
// DG_MSG_LISTVIEWDRAW once per owner-drawn item, msgData pointing to DGListViewDrawData.
constexpr int16_t DG_LVVM_ICONS = 1;
constexpr int16_t DG_LVVM_LIST = 2;
// The numbers of these two messages are the stand-in's own.
constexpr int16_t DG_MSG_DOUBLECLICK = 30;   // an item of a list view was double-clicked; msgData its number
constexpr int16_t DG_MSG_LISTVIEWDRAW = 31;  // an owner-drawn list-view item is to be drawn

struct DGListViewDrawData {
  int16_t dialog;
  int16_t item;
  int16_t listItem;       // the list view's item, 1-based
  DGUserData itemData;    // its value
  void* drawContext;      // an HDC of the Windows stand-in
  int16_t left, top, right, bottom;  // its image area, in dialog coordinates
};

// Inserting at position n (or DG_LIST_BOTTOM, or past the end) makes a new empty item; deleting
// DG_ALL_ITEMS empties the list view.
void DGListViewInsertItem(int16_t dialId, int16_t item, int16_t position);
void DGListViewDeleteItem(int16_t dialId, int16_t item, int16_t position);
void DGListViewSetItemText(int16_t dialId, int16_t item, int16_t position, const char* text);
// Writes at most size - 1 characters and a terminating zero; answers the length written.
int32_t DGListViewGetItemText(int16_t dialId, int16_t item, int16_t position, char* buffer, int32_t size);
void DGListViewSetItemUserData(int16_t dialId, int16_t item, int16_t position, DGUserData value);
DGUserData DGListViewGetItemUserData(int16_t dialId, int16_t item, int16_t position);
void DGListViewSetItemOwnerDraw(int16_t dialId, int16_t item, int16_t position, bool ownerDrawn);
void DGListViewSetViewMode(int16_t dialId, int16_t item, int16_t mode);
int16_t DGListViewGetViewMode(int16_t dialId, int16_t item);
// The size of one item's cell and of the image inside it, in pixels.
void DGListViewSetItemSize(int16_t dialId, int16_t item, int16_t width, int16_t height);
void DGListViewSetImageSize(int16_t dialId, int16_t item, int16_t width, int16_t height);
// Selects item `position` (0: none); sends no message.
void DGListViewSelectItem(int16_t dialId, int16_t item, int16_t position);
// The selected item, 0 when none is.
int16_t DGListViewGetSelected(int16_t dialId, int16_t item);
int16_t DGListViewGetItemCount(int16_t dialId, int16_t item);

// --- Alerts and pickers -------------------------------------------------------------------------------

// The host's alert: kind, title, large text, small text and one to three buttons (null for none). Answers
// the number of the button chosen by the scripted user, the first when the script has no answer.
int16_t DGAlert(int16_t kind, const char* title, const char* largeText, const char* smallText,
                const char* button1, const char* button2 = nullptr, const char* button3 = nullptr);

// A colour as the host's colour picker holds it: three 16-bit components.
struct DGColor {
  uint16_t red, green, blue;
};
// The colour picker on the colour; answers 1 when the user confirmed (the colour then holds the choice).
int16_t DGGetColor(const char* title, DGColor* color);

// The open-file dialog for one file of one type (filter name, extension, four-character type code),
// starting in startFolder when it is given and not empty. Answers true when a file was chosen.
bool DGGetOpenFile(IO::Location* chosen, const char* title, const char* filterName, const char* extension,
                   int32_t fileType, const IO::Location* startFolder);
// The save-file dialog for one file of one type, likewise; the flags are the host's and only journalled.
bool DGGetSaveFile(IO::Location* chosen, const char* title, const char* filterName, const char* extension,
                   int32_t fileType, const IO::Location* startFolder, int32_t flags);

// --- Units --------------------------------------------------------------------------------------------

// The unit settings number texts are formatted with, after the project's number format.
struct DGUnitData {
  int32_t reserved[5];     // the host's own; the third follows the working length unit (1-3 metric, 0 else)
  int32_t numberDecimals;  // sixth: decimals of a plain number (value type 3); the project's default is 2
  char decimalSeparator;   // '.' or ','
};
// Value types of DGDoubleToStringUnit.
constexpr int16_t DG_ET_NUMBER = 3;  // a plain number, in no unit
constexpr int16_t DG_ET_LENGTH = 6;  // a length, in metres

// The current unit settings.
void DGGetUnit(DGUnitData* unit);
// Formats the value of the type with the settings into text (at most size - 1 characters and a
// terminating zero): fixed decimals, fewer where the text would not fit, the settings' decimal
// separator. Answers the length; -1 (and "") for a value type the host does not format here, a value
// that is not finite or a buffer of no room.
int32_t DGDoubleToStringUnit(const DGUnitData* unit, double value, int16_t valueType, char* text, int32_t size);
