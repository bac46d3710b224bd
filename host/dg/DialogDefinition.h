#pragma once
// Dialog definitions: the text form of a dialog resource ("DLG ", resources/<addon>/dialogs/<id>.dlg).
//
//   # comment
//   dialog modal 400 410 "About"             kind (modal, modeless or palette), client width and height, title
//   item 1 button 10 370 60 26 "OK"          number (1, 2, ... in order), kind, x, y, width, height, text
//   item 3 iconbutton 345 370 45 30 icon=32752 hidden
//   item 5 iconradio 10 10 60 40 icon=32760 group=1
//
// Item kinds: button, iconbutton, checkbox, iconcheckbox, radio, iconradio, text (static), edit (text
// field), integer, real, popup, bar, scrollbar, picture, icon, useritem, usercontrol, separator, groupbox,
// pushmenu (an icon button that drops a menu of icon entries), treeview, listview, pushcheck (a
// button that stays pressed or released, a check box to its owner), tabcontrol (its pages are dialog
// resources of their own, pages=N,N...; its value is the shown page, from 1).
// Options: text="...", icon=N, picture=N, group=N, value=N, min=N, max=N (limits of numbers and bars),
// maxlength=N, help=N, entries=N,N... (the icons of a push menu's entries), hidden, disabled, filter (a text
// field asks DG_MSG_FILTERCHAR), multi (a list box selects several rows), multiline (a text field holds
// several lines). The text is UTF-8 in the file
// and Windows-1252 in the dialog.
#include <cstdint>
#include <string>
#include <vector>

namespace DGHost {

enum class ItemKind {
  Button, IconButton, CheckBox, IconCheckBox, Radio, IconRadio, StaticText, Edit, Integer, Real,
  PopUp, Bar, ScrollBar, Picture, Icon, UserItem, UserControl, Separator, GroupBox, ListBox, PushMenu,
  TreeView, ListView, PushCheck, TabControl
};

enum class DialogKind { Modal, Modeless, Palette };

struct ItemDefinition {
  int16_t number = 0;
  ItemKind kind = ItemKind::StaticText;
  int16_t x = 0, y = 0, width = 0, height = 0;
  std::string text;  // Windows-1252
  int16_t icon = 0;
  int16_t picture = 0;
  int16_t group = 0;
  int16_t helpIndex = 0;
  int32_t value = 0;
  bool hasLimits = false;
  double min = 0.0, max = 0.0;
  int32_t maxLength = 0;  // 0: no limit
  std::vector<int16_t> entryIcons;  // a push menu's entries, in order
  std::vector<int16_t> pages;       // a tab control's page resources, in order
  bool filtersCharacters = false;  // a text field that asks its dialog about every typed character
  bool multiSelection = false;  // a list box whose rows may be selected together
  bool multiLine = false;       // a text field of several lines
  bool hidden = false;
  bool disabled = false;
};

struct DialogDefinition {
  DialogKind kind = DialogKind::Modal;
  int16_t width = 0, height = 0;
  std::string title;  // Windows-1252
  std::vector<ItemDefinition> items;
};

// Parses a definition; false with "line N: why" in error when the text is not one.
bool ParseDialogDefinition(const std::string& text, DialogDefinition& definition, std::string& error);

const char* ItemKindName(ItemKind kind);

}  // namespace DGHost
