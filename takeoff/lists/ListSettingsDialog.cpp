/*
 * Runs the modal list settings dialog on its own copy of the settings, so the caller's object
 * stays as it was. The copy is written into the dialog items on opening, user actions keep
 * dependent items in step, and the items are read back when OK closes the dialog. The marks of
 * layers and stories live only in the list controls. Row r stands for entry r - 1 of
 * TakeoffLayerTable or of stories, so neither may be reordered between filling and storing. Saving
 * named settings reads the items the same way, but puts the copy back afterwards.
 */
#include "takeoff/lists/ListSettingsDialog.h"

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_FileDialogs.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APIAttributes.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/lists/SectionsDialog.h"
#include "takeoff/lists/SettingsParts.h"
#include "takeoff/lists/SettingsSelection.h"
#include "takeoff/lists/SettingsTransfer.h"
#include "takeoff/shell/TakeoffLayers.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/lists/dialogs/ContentsOrderDialog.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int16_t kWidth = 534;
constexpr int16_t kHeight = 539;
constexpr int16_t kMarkTab = 1;
constexpr int16_t kNameTab = 2;
constexpr int16_t kRowHeight = 16;
// The first range holds the mark and is also the area in which a click toggles it, see Click.
constexpr DGListTabData kTabs[2] = {{5, 25}, {26, 230}};
constexpr int16_t kShownLayerIcon = 32003;
constexpr int16_t kHiddenLayerIcon = 32004;
// The host's own layer keeps the host's name in the list, whatever it is called in the project.
constexpr const char* kHostLayerName = "ArchiCAD";
constexpr const char* kPageSizes[6] = {"A0", "A1", "A2", "A3", "A4", "A5"};

// Group A contains the whole of group B plus 72, 74 and 53. Enabling A therefore enables B too,
// and a tabbed text has to switch B off after that, not before.
constexpr int16_t kGroupA[] = {72, 74, 53, 34, 35, 36, 37, 38, 40, 42, 45, 46, 63, 65, 67, 69};
constexpr int16_t kGroupB[] = {34, 35, 36, 37, 38, 40, 42, 45, 46, 63, 65, 67, 69};
// The boxes of the single kinds are not in this group, so they stay as they are when the selection
// is used.
constexpr int16_t kGroupC[] = {27, 28, 29, 30, 57, 58, 59, 60};

// Texts of the main list set on opening: item, entry.
constexpr int16_t kTexts[][2] = {{2, 1},   {27, 36},  {28, 33},  {32, 37},  {33, 38}, {39, 39},
                                 {48, 46}, {50, 50},  {57, 34},  {58, 35},  {59, 142}, {61, 40},
                                 {62, 41}, {64, 42},  {66, 43},  {68, 44},  {70, 45}, {72, 20},
                                 {74, 21}};

void SetMain(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
}

bool Checked(int16_t dialId, int16_t item) { return DGGetItemValLong(dialId, item) != 0; }

// The icon is the only record of a mark; no array runs beside it that would have to be kept equal.
bool RowMarked(int16_t dialId, int16_t list, int16_t row) {
  return DGListGetTabItemIcon(dialId, list, row, kMarkTab) == DG_LIST_CHECKEDICON;
}

void MarkRow(int16_t dialId, int16_t list, int16_t row, bool marked) {
  DGListSetTabItemIcon(dialId, list, row, kMarkTab, marked ? DG_LIST_CHECKEDICON : DG_LIST_UNCHECKEDICON);
}

int16_t MarkedRows(int16_t dialId, int16_t list) {
  int16_t marked = 0;
  for (int16_t row = 1, n = DGListGetItemCount(dialId, list); row <= n; ++row)
    marked = static_cast<int16_t>(marked + (RowMarked(dialId, list, row) ? 1 : 0));
  return marked;
}

bool InList(const ZR_List<short>& list, int16_t value) {
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (list[i] == value)
      return true;
  return false;
}

int32_t VisibleLayerCount() {
  int32_t visible = 0;
  for (int32_t i = 0; i < TakeoffLayerTable.GetCount(); ++i)
    visible += (TakeoffLayerTable[i].head.flags & APILay_Hidden) == 0 ? 1 : 0;
  return visible;
}

// The layer filter the marks stand for: 0 every layer, 1 exactly the visible ones, 2 a choice.
int16_t LayerFilterOfMarks(int16_t dialId) {
  // With 10 layers, 7 of them visible: 10 marks give 0, marks on just the 7 visible give 1, and 7
  // marks with a hidden layer among them give 2. An empty list gives 0.
  const int16_t rows = DGListGetItemCount(dialId, ListItem::Layers);
  int16_t marked = 0;
  bool hiddenMarked = false;
  for (int16_t row = 1; row <= rows; ++row) {
    if (!RowMarked(dialId, ListItem::Layers, row))
      continue;
    ++marked;
    bool hidden = false;
    if (TakeoffLayerHidden(row - 1, hidden) && hidden)
      hiddenMarked = true;
  }
  // Tested before the visible case, so that a project without hidden layers reports 0 and not 1.
  if (marked == rows)
    return 0;
  // The equal count alone is not enough; together with no hidden layer marked, it means that the
  // marks are just the visible layers.
  if (marked == VisibleLayerCount() && !hiddenMarked)
    return 1;
  return 2;
}

struct ListSettingsHandler : ZR_DialogHandler<ListSettingsHandler, CDlgListSettings> {
  void OnInit() {
    // The id has to be set before Init, which addresses its items through it.
    dialog.dialogId = dialId;
    dialog.Init(true);
    DGSetDialogSize(dialId, 0, kWidth, kHeight);
    DGSetFocus(dialId, 0);
  }
  int16_t OnClose() {
    // The items are read while the id is still set. On any other way out they are not read, yet
    // the copy may already differ through the contents dialog or loaded settings, so it counts
    // only when Run returns true.
    if (item == DG_OK)
      dialog.Store(true);
    dialog.dialogId = 0;
    return item;
  }
  int16_t OnClick() {
    const auto* click = MessageData<DGListClickData>();
    const bool isList = item == ListItem::Layers || item == ListItem::Stories;
    // For other items, or without click data, row 0 and x -1 are passed; both fall outside the
    // ranges that Click tests.
    return dialog.Click(item, isList && click != nullptr ? click->row : 0, isList && click != nullptr ? click->h : -1);
  }
  void OnChange() { dialog.Change(item); }
  void OnTrack() { dialog.Track(item); }
};

}  // namespace

// The dialog edits this object through the user data pointer, and the call returns only when the
// dialog has closed.
bool CDlgListSettings::Run(const CTakeoffSettings& current) {
  settings = current;
  int16_t result = 0;
  ZR_ModalDialog(ListSettingsDialogId, ListSettingsHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  return result == DG_OK;
}

void CDlgListSettings::EnableItems(Group group, bool on) {
  const int16_t* items = group == GroupA ? kGroupA : group == GroupB ? kGroupB : kGroupC;
  const std::size_t count = group == GroupA   ? std::size(kGroupA)
                            : group == GroupB ? std::size(kGroupB)
                                              : std::size(kGroupC);
  for (std::size_t i = 0; i < count; ++i) {
    if (on)
      DGEnableItem(dialogId, items[i]);
    else
      DGDisableItem(dialogId, items[i]);
  }
}

// Kind 23 sits on an item outside the run 4 to 26, so it is tested apart.
bool CDlgListSettings::KindsAllChecked() const {
  for (int16_t item = ListItem::FirstKind; item <= ListItem::LastKind; ++item)
    if (!Checked(dialogId, item))
      return false;
  return Checked(dialogId, ListItem::MepKind);
}

// Used when the user changes the kind; Init sets up the same state from the settings. With tabbed
// text checked, going from formatted text to a column list enables 72, 74 and 53 and leaves the
// page items off.
void CDlgListSettings::ShowKind(int16_t kind) {
  SetMain(dialogId, ListItem::KindName, kind == 0 ? 47 : kind == 1 ? 48 : 49);
  EnableItems(GroupA, kind != 2);
  // Enabling the list items must not wake the page items a tabbed text ignores.
  if (kind != 2 && Checked(dialogId, ListItem::TabbedText))
    EnableItems(GroupB, false);
}

// Runs once in full at opening and again with full false while the dialog is open. Everything
// outside the full blocks must therefore bear repetition and undo what an earlier state left
// behind.
void CDlgListSettings::Init(bool full) {
  using namespace ListItem;
  const int16_t id = dialogId;
  if (full) {
    DGSetItemText(id, DG_OK, "OK");
    for (const auto& text : kTexts)
      SetMain(id, text[0], text[1]);
    DGSetItemText(id, SizeUnit, GetFontSizeUnitText().GetText());
    ZR_HostSetupItem(id, PenControl, 0);
  }

  DGSetItemValLong(id, SelectionOnly, settings.selectionOnly == 1 ? 1 : 0);
  bool all = true;
  for (int16_t k = 0; k < TakeoffElementKindCount; ++k) {
    const bool on = settings.elementKinds[k] == 1;
    all = all && on;
    // Kind 0 goes to item 4 and kind 22 to item 26. A setting other than 1 shows as unchecked.
    DGSetItemValLong(id, k < 23 ? static_cast<int16_t>(FirstKind + k) : MepKind, on ? 1 : 0);
  }
  DGSetItemValLong(id, AllKinds, all ? 1 : 0);

  // Emptied first, or a second Init would append the six sizes again.
  DGPopUpDeleteItem(id, PageSize, DG_ALL_ITEMS);
  for (int16_t k = 0; k < 6; ++k) {
    DGPopUpInsertItem(id, PageSize, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(id, PageSize, static_cast<int16_t>(k + 1), kPageSizes[k]);
  }
  // The setting counts from 0 and the pop-up from 1: 4 selects entry 5, "A4". A value outside 0 to
  // 5 selects nothing here.
  if (settings.pageSize >= 0 && settings.pageSize <= 5)
    DGPopUpSelectItem(id, PageSize, static_cast<int16_t>(settings.pageSize + 1));
  DGSetItemValLong(id, settings.portrait == 1 ? Portrait : Landscape, 1);
  DGSetItemValLong(id, settings.portrait == 1 ? Landscape : Portrait, 0);
  ZR_FillFontPopUp(id, Font, settings.listFont.GetText());
  DGSetItemValDouble(id, TextSize, settings.listTextSize);
  ZR_SetItemPairValLong(id, Pen, PenControl, settings.listPen);

  // Any stored value other than 0 or 1 is shown as formatted text.
  const int16_t kind = settings.listKind == 0 || settings.listKind == 1 ? settings.listKind : 2;
  // All three radios are cleared first, as an earlier Init or the user may have set another one.
  for (int16_t radio : {ColumnList, FormattedList, FormattedText})
    DGSetItemValLong(id, radio, 0);
  DGSetItemValLong(id, kind == 0 ? ColumnList : kind == 1 ? FormattedList : FormattedText, 1);

  DGSetItemValDouble(id, MarginLeft, settings.margins[0]);
  DGSetItemValDouble(id, MarginRight, settings.margins[1]);
  DGSetItemValDouble(id, MarginTop, settings.margins[2]);
  DGSetItemValDouble(id, MarginBottom, settings.margins[3]);
  DGSetItemValLong(id, MissingComponents, settings.missingComponents == 1 ? 1 : 0);
  DGSetItemValLong(id, TabbedText, settings.tabbedText == 1 ? 1 : 0);

  SetMain(id, KindName, kind == 0 ? 47 : kind == 1 ? 48 : 49);
  EnableItems(GroupA, kind != 2);
  if (Checked(id, TabbedText))
    EnableItems(GroupB, false);
  // The boxes of the single kinds keep their values, so they can be used again when the selection
  // is switched off. The other branch enables the group explicitly because it may be disabled from
  // before.
  if (settings.selectionOnly == 1) {
    DGSetItemValLong(id, AllKinds, 0);
    EnableItems(GroupC, false);
  } else {
    EnableItems(GroupC, true);
  }

  if (full) {
    FillStoryList();
    FillLayerList();
  }
}

// Reads the stories anew and marks those in the settings. Without stories, or when the request
// fails, the list is empty and the box for all stories is checked.
void CDlgListSettings::FillStoryList() {
  using namespace ListItem;
  stories.Clear();
  API_StoryInfo info{};
  if (HostEnvironmentRequest(HostOps::FourCC("GSTO"), &info, nullptr) == NoError) {
    GSHandle data = reinterpret_cast<GSHandle>(info.data);
    if (data != nullptr) {
      // The host gives no count here; it follows from the size of the handle, so a block of three
      // API_StoryType records gives 3.
      const auto n = static_cast<int32_t>(BMGetHandleSize(data) / static_cast<GSSize>(sizeof(API_StoryType)));
      const auto* list = reinterpret_cast<const API_StoryType*>(*data);
      // Appending from the last record to the first reverses the host's order in the list.
      for (int32_t i = n - 1; i >= 0; --i)
        stories.Insert(list[i], -1);
    }
    // The handle is released here, after its records have been copied into stories.
    BMKillHandle(&data);
  }
  DGListSetTabData(dialogId, Stories, 2, kTabs);
  DGListSetItemHeight(dialogId, Stories, kRowHeight);
  DGListDeleteItem(dialogId, Stories, DG_ALL_ITEMS);
  bool all = true;
  for (int32_t i = 0; i < stories.GetCount(); ++i) {
    const auto row = static_cast<int16_t>(i + 1);
    DGListInsertItem(dialogId, Stories, DG_LIST_BOTTOM);
    DGListSetTabItemText(dialogId, Stories, row, kNameTab, ZR_String(stories[i].name).GetText());
    // Stories are matched by their own index, not by row, so a choice still fits when the order of
    // rows changes.
    const bool marked = InList(settings.chosenStories, stories[i].index);
    all = all && marked;
    MarkRow(dialogId, Stories, row, marked);
  }
  DGSetItemValLong(dialogId, AllStories, all ? 1 : 0);
}

// The layers change while the project is edited: the table is read again at every opening, so that a
// layer made since the last list is offered.
void CDlgListSettings::FillLayerList() {
  using namespace ListItem;
  // Sorting has to follow loading and come before the rows are made, because rows are later turned
  // back into layers by position.
  TakeoffLoadLayerTable();
  TakeoffSortLayerTable();
  DGPopUpDeleteItem(dialogId, LayerFilter, DG_ALL_ITEMS);
  // Entries 1, 2 and 3 of the pop-up stand for the filter values 0, 1 and 2.
  const int32_t entries[3] = {35, 80, 81};
  for (int16_t k = 0; k < 3; ++k) {
    DGPopUpInsertItem(dialogId, LayerFilter, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(dialogId, LayerFilter, static_cast<int16_t>(k + 1),
                       TakeoffString(TakeoffMainList, entries[k]).GetText());
  }
  DGListSetTabData(dialogId, Layers, 2, kTabs);
  DGListSetItemHeight(dialogId, Layers, kRowHeight);
  DGListDeleteItem(dialogId, Layers, DG_ALL_ITEMS);
  for (int32_t i = 0; i < TakeoffLayerTable.GetCount(); ++i) {
    const API_LayerType& layer = TakeoffLayerTable[i];
    const auto row = static_cast<int16_t>(i + 1);
    DGListInsertItem(dialogId, Layers, DG_LIST_BOTTOM);
    const ZR_String name = layer.head.index == 1 ? ZR_String(kHostLayerName) : ZR_String(layer.head.name);
    DGListSetTabItemText(dialogId, Layers, row, kNameTab, name.GetText());
    DGListSetTabItemIcon(dialogId, Layers, row, kNameTab,
                         (layer.head.flags & APILay_Hidden) != 0 ? kHiddenLayerIcon : kShownLayerIcon);
    // The settings hold attribute indices, so the sorting does not disturb which layers are
    // marked.
    MarkRow(dialogId, Layers, row, InList(settings.chosenLayers, layer.head.index));
  }
  // The pop-up is derived from the marks just set and not from settings.layerFilter, so the two
  // cannot disagree.
  SyncLayerFilter();
}

void CDlgListSettings::SyncLayerFilter() {
  DGPopUpSelectItem(dialogId, ListItem::LayerFilter, static_cast<int16_t>(LayerFilterOfMarks(dialogId) + 1));
}

// OK and Cancel are returned to the dialog handler so that they can end the dialog; everything
// handled here returns 0.
int16_t CDlgListSettings::Click(int16_t item, int16_t row, int16_t x) {
  using namespace ListItem;
  const int16_t id = dialogId;
  switch (item) {
    case DG_OK:
    case DG_CANCEL:
      return item;
    // A click on the picture acts like its radio button, so both radios are set by hand.
    case PortraitIcon:
      DGSetItemValLong(id, Landscape, 0);
      DGSetItemValLong(id, Portrait, 1);
      return 0;
    case LandscapeIcon:
      DGSetItemValLong(id, Portrait, 0);
      DGSetItemValLong(id, Landscape, 1);
      return 0;
    case Layers:
    case Stories:
      // Only a click in the mark column toggles: x = 12 does, x = 100 on the name does not, nor
      // does a click outside the rows.
      if (row >= 1 && row <= DGListGetItemCount(id, item) && x >= kTabs[0].begPos && x <= kTabs[0].endPos)
        MarkRow(id, item, row, !RowMarked(id, item, row));
      if (item == Layers)
        SyncLayerFilter();
      else
        DGSetItemValLong(id, AllStories, MarkedRows(id, Stories) == DGListGetItemCount(id, Stories) ? 1 : 0);
      return 0;
    case ContentsOrder: {
      // Kind and tabbed text are taken from the items, because the settings copy does not hold the
      // user's latest choice before Store. The contents dialog gets a copy and its result is taken
      // over only on success.
      const int32_t kind = Checked(id, ColumnList) ? 0 : Checked(id, FormattedList) ? 1 : 2;
      CDlgContentsOrder contents;
      if (contents.Run(settings, kind, Checked(id, TabbedText)))
        settings = contents.settings;
      return 0;
    }
    case LoadNamed: {
      CDlgSettingsSelection selection;
      // Loaded values overwrite what the user entered in the items that Init(false) refreshes. The
      // marks of stories and layers stay, as the lists are not filled again.
      if (selection.Run() && selection.chosen && LoadListDefaults(&settings, selection.chosenIndex, false))
        Init(false);
      return 0;
    }
    case SaveNamed:
      SaveListDefaultsAs();
      // Runs whatever became of the step before, since that reports no result, even after a
      // cancelled file choice.
      SaveSettingsPart(TakeoffModel);
      return 0;
    case Sections: {
      // Works on TakeoffModel directly and not on the settings copy, so this class has nothing
      // with which to take the choice back on Cancel.
      CDlgSections sections;
      sections.Run(TakeoffModel);
      return 0;
    }
    default:
      return 0;
  }
}

void CDlgListSettings::Change(int16_t item) {
  using namespace ListItem;
  const int16_t id = dialogId;
  if (item == SelectionOnly) {
    const bool only = Checked(id, SelectionOnly);
    // Switching the selection off checks the box for all kinds again only if each kind is checked.
    DGSetItemValLong(id, AllKinds, !only && KindsAllChecked() ? 1 : 0);
    EnableItems(GroupC, !only);
  } else if ((item >= FirstKind && item <= LastKind) || item == MepKind) {
    // A cleared kind settles the answer at once; only a newly checked one needs the scan over the
    // others.
    DGSetItemValLong(id, AllKinds, Checked(id, item) && KindsAllChecked() ? 1 : 0);
  } else if (item == AllKinds) {
    for (int16_t kind = FirstKind; kind <= LastKind; ++kind)
      DGSetItemValLong(id, kind, 1);
    DGSetItemValLong(id, MepKind, 1);
    // Set again because the user's click may have cleared it. The box cannot be switched off
    // directly, only by clearing a kind or choosing the selection.
    DGSetItemValLong(id, AllKinds, 1);
  } else if (item == LayerFilter) {
    const int16_t rows = DGListGetItemCount(id, Layers);
    const int16_t choice = DGPopUpGetSelected(id, LayerFilter);
    if (choice == 1) {
      for (int16_t row = 1; row <= rows; ++row)
        MarkRow(id, Layers, row, true);
    } else if (choice == 2) {
      for (int16_t row = 1; row <= rows; ++row) {
        // Reset for each row, so that the answer for the row before cannot carry over.
        bool hidden = false;
        TakeoffLayerHidden(row - 1, hidden);
        MarkRow(id, Layers, row, !hidden);
      }
      // Without hidden layers, visible means every layer, and the pop-up moves to that entry, as
      // LayerFilterOfMarks would report it.
      if (VisibleLayerCount() == rows)
        DGPopUpSelectItem(id, LayerFilter, 1);
    } else {
      // Picking the third entry changes no marks. If they still amount to all or to just the
      // visible layers, the pop-up goes back to that entry: all 10 of 10 marked gives filter 0,
      // entry 1.
      const int16_t filter = LayerFilterOfMarks(id);
      if (filter != 2)
        DGPopUpSelectItem(id, LayerFilter, static_cast<int16_t>(filter + 1));
    }
  } else if (item == Pen) {
    // The number field is copied to the pen control here; Track copies the other way.
    ZR_CopyItemValLong(id, Pen, PenControl);
  } else if ((item == ColumnList || item == FormattedList) && Checked(id, item)) {
    ShowKind(item == ColumnList ? 0 : 1);
  } else if (item == FormattedText && Checked(id, item)) {
    ShowKind(2);
  } else if (item == AllStories) {
    DGSetItemValLong(id, AllStories, 1);
    for (int16_t row = 1, n = DGListGetItemCount(id, Stories); row <= n; ++row)
      MarkRow(id, Stories, row, true);
  } else if (item == TabbedText) {
    EnableItems(GroupB, !Checked(id, TabbedText));
  }
}

void CDlgListSettings::Track(int16_t item) {
  if (item == ListItem::PenControl)
    ZR_CopyItemValLong(dialogId, ListItem::PenControl, ListItem::Pen);
}

// The reverse of Init, with the same mapping of kinds to items. The dialog must still be open, as
// each value is read from an item.
void CDlgListSettings::Store(bool withLists) {
  using namespace ListItem;
  const int16_t id = dialogId;
  settings.selectionOnly = static_cast<int16_t>(Checked(id, SelectionOnly) ? 1 : 0);
  for (int16_t k = 0; k < TakeoffElementKindCount; ++k)
    settings.elementKinds[k] = static_cast<int16_t>(Checked(id, k < 23 ? static_cast<int16_t>(FirstKind + k) : MepKind) ? 1 : 0);
  // Back from the pop-up's count from 1 to the setting's count from 0: entry 5, "A4", is stored as
  // 4.
  settings.pageSize = static_cast<int16_t>(DGPopUpGetSelected(id, PageSize) - 1);
  settings.portrait = static_cast<int16_t>(Checked(id, Portrait) ? 1 : 0);
  settings.listFont = ZR_GetPopUpItemText(id, Font, DGPopUpGetSelected(id, Font));
  settings.listTextSize = DGGetItemValDouble(id, TextSize);
  settings.listPen = static_cast<int16_t>(DGGetItemValLong(id, Pen));
  settings.listKind = static_cast<int16_t>(Checked(id, ColumnList) ? 0 : Checked(id, FormattedList) ? 1 : 2);
  settings.margins[0] = DGGetItemValDouble(id, MarginLeft);
  settings.margins[1] = DGGetItemValDouble(id, MarginRight);
  settings.margins[2] = DGGetItemValDouble(id, MarginTop);
  settings.margins[3] = DGGetItemValDouble(id, MarginBottom);
  settings.missingComponents = static_cast<int16_t>(Checked(id, MissingComponents) ? 1 : 0);
  settings.tabbedText = static_cast<int16_t>(Checked(id, TabbedText) ? 1 : 0);
  if (!withLists)
    return;

  settings.chosenStories.Clear();
  int32_t markedStories = 0;
  // The second bound keeps row - 1 inside stories even if the control had more rows.
  for (int16_t row = 1, n = DGListGetItemCount(id, Stories); row <= n && row <= stories.GetCount(); ++row) {
    if (!RowMarked(id, Stories, row))
      continue;
    settings.chosenStories.Insert(stories[row - 1].index, -1);
    ++markedStories;
  }
  // Having no stories at all also counts as all: 0 marked of 0 gives 1.
  settings.allStories = static_cast<int16_t>(markedStories == stories.GetCount() ? 1 : 0);
  settings.chosenLayers.Clear();
  for (int16_t row = 1, n = DGListGetItemCount(id, Layers); row <= n && row <= TakeoffLayerTable.GetCount(); ++row)
    if (RowMarked(id, Layers, row))
      settings.chosenLayers.Insert(TakeoffLayerTable[row - 1].head.index, -1);
  settings.layerFilter = LayerFilterOfMarks(id);
}

// --- Named list settings saved as a library part ------------------------------------------------------

void CDlgListSettings::BackupDialogSettings() { backup = settings; }

// There is one backup only, so a second BackupDialogSettings before this call would replace the
// first.
void CDlgListSettings::RestoreDialogSettings() { settings = backup; }

bool CDlgListSettings::ChooseListDefaultsFile(ZR_Location& location, bool& cancelled) {
  cancelled = false;
  ZR_List<ZR_Dlg_Save_Type> types;
  types.Insert(ZR_Dlg_Save_Type(TakeoffString(TakeoffMainList, 85).GetText(), "gsm"), -1);
  const ZR_Location preset(TakeoffString(TakeoffMainList, 87).GetText());
  if (!ZR_ChooseFolder(location, types, preset))
    cancelled = true;
  return true;
}

// Loads the sections of the default part, writes the current items into its parameters and creates
// a new part from the result. The place is asked first, so a cancel costs nothing.
void CDlgListSettings::SaveListDefaultsAs() {
  ZR_Location target;
  bool cancelled = false;
  while (!ChooseListDefaultsFile(target, cancelled)) {
  }
  if (cancelled)
    return;
  const int32_t source = ZR_FindLibPart(TakeoffListDefaultPartName, ZR_LibPartTypeObject);
  if (source < 0) {
    TakeoffShowError(5, -1);
    return;
  }
  ZR_List<ZR_LibPartSection> sections;
  // The loaded sections hold data blocks that are released by hand; every way out after loading
  // has to call this.
  const auto freeSections = [&sections] {
    for (int32_t i = 0; i < sections.GetCount(); ++i)
      sections[i].FreeData();
    sections.Clear();
  };
  // A failed load and an absent section both give -1, and the test for that comes first, so
  // sections is not indexed with it.
  const int32_t params = ZR_GetLibPartSections(source, sections) ? ZR_FindLibPartSection(sections, "PARD") : -1;
  if (params < 0 || sections[params].data == nullptr) {
    TakeoffShowError(6, -1);
    freeSections();
    return;
  }

  // Store overwrites the settings copy with the items, so the backup has to come first. Stories
  // and layers are not read. The copy is restored before the part is created, so it is put back
  // whether or not that succeeds.
  BackupDialogSettings();
  Store(false);
  CSettingsTransfer transfer;
  transfer.Attach(sections[params].data, true, true);
  const bool written = transfer.TransferListDefaults(settings, 1);
  RestoreDialogSettings();

  bool made = false;
  if (written) {
    // The params index is not used after this, since removing a section can shift the positions of
    // the others.
    ZR_DeleteLibPartSection(sections, "ANCS");
    // The new part names the list-default part as its parent: the settings selection lists exactly the
    // parts so derived.
    made = ZR_CreateLibPartFrom(source, target, sections, false, false, nullptr, nullptr, true, nullptr, nullptr,
                                nullptr, false, nullptr, nullptr);
  }
  // One message covers both a failed transfer and a failed creation.
  if (!made)
    TakeoffShowError(7, -1);
  freeSections();
}
