// The stair settings dialog's frame, the dispatch of its pages and the type chooser.
#include <vector>

#include "common/addon/ZR_Language.h"
#include "host/dg/DGTabPages.h"
#include "stairs/dialogs/StairDialogs.h"
#include "stairs/model/StairSettings.h"

// Runs the frame of a tabbed settings dialog in which radio buttons pick the page. Messages enter
// at StairRunSettingsDialog, which tells the frame from its pages by dialog number; page messages
// go on through StairSettingsPageDispatch to the handler of the page's resource number. Entry i of
// TabResources is the resource in tab i + 1, so whatever changes the tabs has to change the vector
// in step. A page change first closes the selected page with DG_OK and then opens the next. The
// type chooser at the end is a dialog of its own that sets the chosen type and whether it is a
// ramp.
const int16_t kStairDeclaredPages[kStairDeclaredPageCount] = {32535, 32521, 32522, 32523, 32524, 32525,
                                                              32526, 32530, 32563, 32527, 32528, 32529};

// Called for page numbers 32521 to 32587 before the handler is looked up, so it also hears of
// pages without a handler or an open dialog; null turns it off.
void (*StairPageMessageObserver)(int16_t message, int16_t pageId, int16_t item) = nullptr;

namespace {

constexpr int16_t kFirstRadio = 3, kLastRadio = 9;
constexpr int16_t kWarningIcon = 11, kWarningText = 12;
// A radio whose picture is at or below this one is locked.
constexpr int16_t kLastLockedPicture = 32505;
// Indexed by item - kFirstRadio. These pictures lie above kLastLockedPicture, so a radio showing
// its own picture is open.
constexpr int16_t kRadioPictures[] = {32506, 32507, 32508, 32509, 32510, 32511, 32512};
// The 0 belongs to radio 3, whose page depends on the stair type and comes from
// StairGeometryPageOf.
constexpr int16_t kRadioPages[] = {0, 32521, 32522, 32523, 32527, 32528, 32529};

// The open settings dialog and the page resource in each of its tabs (the dialog manager knows the
// pages only by their dialogs).
int16_t FrameId = 0;
std::vector<int16_t> TabResources;
// The picture each radio shows now.
int16_t RadioPicture[kLastRadio + 1] = {};

void SetText(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, ZR_GetLangString(static_cast<int16_t>(kStairDialogTextList + ZR_LanguageOffset), entry).GetText());
}

// The picture doubles as the lock state: RadioChange reads it back from RadioPicture, so an icon
// set without this function would not lock or open a radio.
void SetRadioPicture(int16_t item, int16_t picture) {
  RadioPicture[item] = picture;
  DGSetItemIcon(FrameId, item, picture);
}

// Tabs count from 1, the vector from 0. With no frame open the vector is empty and every tab
// answers 0.
int16_t SendToPage(int16_t tab, int16_t message, int16_t item, DGUserData userData) {
  if (tab < 1 || tab > static_cast<int16_t>(TabResources.size()))
    return 0;
  const int16_t resource = TabResources[static_cast<std::size_t>(tab - 1)];
  if (resource <= 0)
    return 0;
  return StairSettingsPageDispatch(message, resource, item, userData, 0);
}

// The item indexes two arrays unchecked, so callers must pass 3 to 9; FrameMessage tests this
// first.
int16_t RadioChange(int16_t item, DGUserData userData, DGMessageData msgData) {
  // For a locked radio the item passed in msgData is switched on instead, and the page stays as it
  // is.
  if (RadioPicture[item] <= kLastLockedPicture) {
    DGSetItemValLong(FrameId, static_cast<int16_t>(msgData), 1);
    return 0;
  }
  if ((item == 6 || item == 7) && !StairDialogState.creating) {
    DGShowItem(FrameId, kWarningIcon);
    DGShowItem(FrameId, kWarningText);
  } else {
    DGHideItem(FrameId, kWarningIcon);
    DGHideItem(FrameId, kWarningText);
  }
  const int16_t page = item == kFirstRadio
                           ? StairGeometryPageOf(StairDialogState.chosen_type, StairDialogState.creating,
                                                 StairTypeSettings.level_by_length)
                           : kRadioPages[item - kFirstRadio];
  StairShowSettingsPage(page, userData);
  return 0;
}

int16_t InitFrame(int16_t dialId, DGUserData userData) {
  // Both must be set before the first SendToPage, which finds the resource through TabResources
  // and its dialog through FrameId.
  FrameId = dialId;
  TabResources.assign(std::begin(kStairDeclaredPages), std::end(kStairDeclaredPages));
  for (int16_t item = kFirstRadio; item <= kLastRadio; ++item)
    RadioPicture[item] = kRadioPictures[item - kFirstRadio];
  DGSetDialogTitle(dialId, ZR_GetLangString(static_cast<int16_t>(kStairDialogTextList + ZR_LanguageOffset), 3).GetText());
  SetText(dialId, DG_OK, 1);
  SetText(dialId, DG_CANCEL, 2);
  SetText(dialId, kWarningText, 83);

  DGTabControlSelectPage(dialId, kStairPagesItem, 2);
  const int16_t answer = SendToPage(2, DG_MSG_INIT, 1, userData);

  if (StairDialogState.segment_edit) {
    // The warning speaks of the parts' own settings, which is what segment editing sets.
    DGHideItem(dialId, kWarningIcon);
    DGHideItem(dialId, kWarningText);
    DGSetItemValLong(dialId, 6, 1);
    // Radio 6 alone stays open; the others get pictures up to 32505, which RadioChange refuses.
    constexpr int16_t locked[][2] = {{3, 32500}, {4, 32501}, {5, 32502}, {7, 32503}, {8, 32504}, {9, 32505}};
    for (const auto& [item, picture] : locked)
      SetRadioPicture(item, picture);
    // Called directly because RadioChange(6) would bring the hidden warning back whenever no stair
    // is being created.
    StairShowSettingsPage(kStairHandrailPage, userData);
  } else if (StairDialogState.multi_selection != nullptr) {
    // With several stairs selected the geometry radio is locked, so the dialog opens on radio 4
    // instead.
    SetRadioPicture(kFirstRadio, 32500);
    DGSetItemValLong(dialId, 4, 1);
    RadioChange(4, userData, 0);
  } else {
    DGSetItemValLong(dialId, kFirstRadio, 1);
    RadioChange(kFirstRadio, userData, 0);
  }
  return answer;
}

int16_t FrameMessage(int16_t message, int16_t item, DGUserData userData, DGMessageData msgData) {
  switch (message) {
    case DG_MSG_CHANGE:
      return item >= kFirstRadio && item <= kLastRadio ? RadioChange(item, userData, msgData) : 0;
    case DG_MSG_CLICK:
      return item == DG_OK || item == DG_CANCEL ? item : 0;
    case DG_MSG_CLOSE: {
      int16_t answer = item;
      // On OK the selected page gets its closing message and its answer becomes the frame's; on
      // Cancel the page is not told.
      if (item == DG_OK)
        answer = SendToPage(DGTabControlGetSelectedPage(FrameId, kStairPagesItem), DG_MSG_CLOSE, DG_OK, userData);
      // Cleared after the page has closed, since SendToPage still needs both. A page message that
      // comes later finds no tab and answers 0.
      FrameId = 0;
      TabResources.clear();
      return answer;
    }
    default:
      return 0;
  }
}

}  // namespace

int16_t StairSettingsFrameDialog() { return FrameId; }

int16_t StairSettingsPageDialog(int16_t pageId) {
  if (FrameId == 0)
    return 0;
  for (std::size_t tab = 0; tab < TabResources.size(); ++tab)
    if (TabResources[tab] == pageId)
      return DGTabControlGetTabPageId(FrameId, kStairPagesItem, static_cast<int16_t>(tab + 1));
  return 0;
}

// Also the callback of the pages that StairShowSettingsPage creates, so frame and page messages
// both arrive here and are told apart by dialId.
int16_t StairRunSettingsDialog(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                               DGMessageData msgData) {
  // The frame alone hears the opening (its declared pages come with it); it is the one with the tabs.
  if (message == DG_MSG_INIT && DGTabControlGetPageCount(dialId, kStairPagesItem) > 0)
    return InitFrame(dialId, userData);
  if (dialId == FrameId)
    return FrameMessage(message, item, userData, msgData);
  for (std::size_t tab = 0; tab < TabResources.size(); ++tab)
    if (DGTabControlGetTabPageId(FrameId, kStairPagesItem, static_cast<int16_t>(tab + 1)) == dialId)
      return StairSettingsPageDispatch(message, TabResources[tab], item, userData, msgData);
  return 0;
}

StairPageHandler StairPageHandlerOf(int16_t pageId) {
  switch (pageId) {
    case 32533: return StairFlightsPage;
    case 32534: return StairGeneralGeometryPage;
    case 32535: return StairGeometryPage1;
    case 32536: return StairGeometryPage2;
    case 32537: return StairGeometryPage3;
    case 32538: return StairGeometryPage4;
    case 32539: return StairGeometryPage5;
    default: return nullptr;
  }
}

int16_t StairSettingsPageDispatch(int16_t message, int16_t pageId, int16_t item, DGUserData userData,
                                  DGMessageData msgData) {
  if (pageId < 32521 || pageId > 32587)
    return 0;
  if (StairPageMessageObserver != nullptr)
    StairPageMessageObserver(message, pageId, item);
  const StairPageHandler handler = StairPageHandlerOf(pageId);
  const int16_t dialId = StairSettingsPageDialog(pageId);
  if (handler == nullptr || dialId == 0)
    return 0;
  return handler(message, dialId, item, userData, msgData);
}

// A page that already sits in a tab is reused; any other is built in tab 1 in place of the one
// there. Either way DG_MSG_INIT is sent before the tab is selected, so the page is filled by the
// time it appears.
void StairShowSettingsPage(int16_t pageId, DGUserData userData) {
  if (FrameId == 0)
    return;
  const int16_t count = DGTabControlGetPageCount(FrameId, kStairPagesItem);
  SendToPage(DGTabControlGetSelectedPage(FrameId, kStairPagesItem), DG_MSG_CLOSE, DG_OK, userData);
  // The closing message runs a page handler, after which the dialog may be gone.
  if (FrameId == 0)
    return;
  for (int16_t tab = 1; tab <= count && tab <= static_cast<int16_t>(TabResources.size()); ++tab) {
    if (TabResources[static_cast<std::size_t>(tab - 1)] != pageId)
      continue;
    StairSettingsPageDispatch(DG_MSG_INIT, pageId, DG_OK, userData, 0);
    DGTabControlSelectPage(FrameId, kStairPagesItem, tab);
    return;
  }
  // Tab 1 is the exchangeable one.
  if (const int16_t old = DGTabControlGetTabPageId(FrameId, kStairPagesItem, 1); old > 0) {
    // Tab and vector entry go together; otherwise every later tab would be taken for its
    // neighbour's resource.
    DGDestroyTabPage(old);
    if (!TabResources.empty())
      TabResources.erase(TabResources.begin());
  }
  const int16_t made = DGCreateTabPage(FrameId, kStairPagesItem, pageId, StairRunSettingsDialog, userData, 1);
  // Without a new page no entry is added, so the vector still matches the tabs that remain.
  if (made <= 0)
    return;
  // Has to come before the dispatch, which looks the page's dialog up through this vector.
  TabResources.insert(TabResources.begin(), pageId);
  StairSettingsPageDispatch(DG_MSG_INIT, pageId, DG_OK, userData, 0);
  DGTabControlSelectPage(FrameId, kStairPagesItem, 1);
}

// Types 6 and 7 share one page, so the types after them move down by one: type 5 gives
// kStairFirstTypePage + 4 and type 8 gives + 6. Ramps use the page 40 higher, except types 3, 4,
// 10 and 11, which have no ramp form. A type outside 0 to 14 falls back to the flights page.
int16_t StairGeometryPageOf(int32_t chosenType, bool creating, int32_t levelByLength) {
  if (chosenType == 0)
    return creating ? kStairFlightsPageId : kStairGeneralGeometryPageId;
  if (chosenType < 1 || chosenType > 14)
    return kStairFlightsPageId;
  if (chosenType == 6 || chosenType == 7)
    return 32540;
  const int16_t page = static_cast<int16_t>(kStairFirstTypePage + chosenType - 1 - (chosenType > 7 ? 1 : 0));
  const bool hasRamp = chosenType != 3 && chosenType != 4 && chosenType != 10 && chosenType != 11;
  return levelByLength != 0 && hasRamp ? static_cast<int16_t>(page + 40) : page;
}

// --- The type chooser ---------------------------------------------------------------------------------

namespace {

constexpr int16_t kStairRadio = 4, kRampRadio = 5, kFirstType = 6, kLastType = 20;

// Items 6 to 20 show pictures 32681 to 32695 for stairs and 32696 to 32710 for ramps.
void ShowTypePictures(int16_t dialId, bool ramp) {
  for (int16_t item = kFirstType; item <= kLastType; ++item)
    DGSetItemIcon(dialId, item, static_cast<int16_t>((ramp ? 32690 : 32675) + item));
}

// A type is its item less 5, so these are types 3, 4, 6, 7, 10, 11 and 15.
bool RefusedForRamp(int16_t item) {
  return item == 8 || item == 9 || item == 11 || item == 12 || item == 15 || item == 16 || item == 20;
}

}  // namespace

int16_t StairChooseType(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  // A reference, so an accepted choice is in StairDialogState at once, before OK is pressed.
  int16_t& chosen = StairDialogState.chosen_type;
  switch (message) {
    case DG_MSG_INIT:
      DGSetDialogTitle(dialId, ZR_GetLangString(static_cast<int16_t>(kStairDialogTextList + ZR_LanguageOffset), 28).GetText());
      SetText(dialId, DG_OK, 1);
      SetText(dialId, DG_CANCEL, 2);
      StairTypeSettings.level_by_length = 0;
      DGSetItemValLong(dialId, kStairRadio, 1);
      if (chosen != 0) {
        DGSetItemValLong(dialId, kFirstType, 1);
        DGSetItemIcon(dialId, kLastType, 32710);
      } else {
        // Type 0 has only the last radio: the others are disabled, and the stair or ramp radios
        // are ignored below.
        for (int16_t type = kFirstType; type < kLastType; ++type)
          DGDisableItem(dialId, type);
        DGSetItemValLong(dialId, kLastType, 1);
      }
      return 0;
    case DG_MSG_CHANGE:
      if ((item == kStairRadio || item == kRampRadio) && chosen != 0) {
        StairTypeSettings.level_by_length = DGGetItemValLong(dialId, kRampRadio) != 0 ? 1 : 0;
        if (StairTypeSettings.level_by_length != 0) {
          ShowTypePictures(dialId, true);
          DGSetItemValLong(dialId, kFirstType, 1);
          chosen = 1;
          DGEnableItem(dialId, kLastType);
        } else {
          ShowTypePictures(dialId, false);
          // Replaces the 32695 just set by ShowTypePictures: the last radio keeps picture 32710 in
          // both modes.
          DGSetItemIcon(dialId, kLastType, 32710);
        }
      } else if (item >= kFirstType && item <= kLastType) {
        const bool ramp = StairTypeSettings.level_by_length != 0;
        // A refused radio is undone by switching the current type's back on, for example item 8
        // for type 3; chosen stays unchanged.
        if ((ramp && RefusedForRamp(item)) || (!ramp && item == kLastType))
          DGSetItemValLong(dialId, static_cast<int16_t>(chosen == 0 ? kLastType : chosen + 5), 1);
        else
          chosen = static_cast<int16_t>(item - 5);
      }
      return 0;
    case DG_MSG_CLICK:
      return item == DG_OK || item == DG_CANCEL ? item : 0;
    case DG_MSG_CLOSE:
      return item;
    default:
      return 0;
  }
}
