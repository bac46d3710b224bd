// The flights and landings page of a stair drawn as fills: each element's kind, treads and regular
// steps, the stair's height, the riser that follows from them, and the distribution of the treads for a
// preferred riser.
#include <algorithm>
#include <cmath>

#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "stairs/dialogs/StairDialogs.h"
#include "stairs/dialogs/StairPageServices.h"
#include "stairs/engine/StairEngine.h"
#include "stairs/model/StairElement.h"
#include "stairs/model/StairSettings.h"

namespace {

// Shows up to ten stair elements as rows of controls and turns the user's choices back into
// element data. InitFlights fills the controls from StairElementList, giving a new stair default
// flights first. Later changes work on the controls, with ChangeKind keeping landings apart and
// the riser refreshed afterwards. The elements take over the rows in CloseFlights, on OK and only
// while a stair is being created, whereas the height is stored at each change.
constexpr int32_t kRows = 10;
constexpr int16_t kHeight = 84, kMergeBox = 87, kMergeText = 88, kDistribute = 89;
constexpr int16_t kFlightChoice = 1, kLandingChoice = 2;

ZR_String Entry(int32_t entry) {
  return ZR_GetLangString(static_cast<int16_t>(kStairDialogTextList + ZR_LanguageOffset), entry);
}

// Each row owns eight consecutive items, numbered from 1: the kind pop-up is item 3 in row 0 and
// item 19 in row 2, and the last row ends at 80, below kHeight.
int16_t Item(int32_t row, int32_t offset) { return static_cast<int16_t>(8 * row + offset); }

// Elements beyond the tenth are neither shown nor written back by this page.
int32_t ElementCount() { return std::min<int32_t>(StairElementList.GetCount(), kRows); }

// The height of a stair that is one landing: the landing's thickness.
void SingleLandingHeight(int16_t dialId) {
  if (ElementCount() == 1 && DGPopUpGetSelected(dialId, Item(0, 3)) == kLandingChoice) {
    const double thickness = StairDialogState.StairSettingsAccessor.GetDouble("land_thck");
    DGSetItemValDouble(dialId, kHeight, std::isfinite(thickness) ? thickness : 0.0);
  }
}

void EnableFlightItems(int16_t dialId, int32_t row, bool flight) {
  for (int32_t offset : {4, 7, 8}) {
    if (flight)
      DGEnableItem(dialId, Item(row, offset));
    else
      DGDisableItem(dialId, Item(row, offset));
  }
}

// The distribution of the stair's risers over its elements: counts in (0 distribute, -1 one riser),
// counts and minimums out.
void Distribute(ZR_List<int32_t>& counts, ZR_List<int32_t>& minimums, double height, double riser) {
  minimums.SetSize(ElementCount());
  for (int32_t i = 0; i < minimums.GetCount(); ++i)
    minimums[i] = 0;
  StairDistributeRisers(counts, minimums, height, riser);
}

void InitFlights(int16_t dialId) {
  const int32_t elements = ElementCount();
  StairFlightsPageRows = elements;
  const ZR_String regular = Entry(20);
  for (int32_t row = 0; row < kRows; ++row) {
    const int16_t popUp = Item(row, 3);
    // Deleting entry 1 moves the others up, so this empties the pop-up and a repeated init does
    // not double its entries.
    while (DGPopUpGetItemCount(dialId, popUp) > 0)
      DGPopUpDeleteItem(dialId, popUp, 1);
    const int32_t kinds = row == 0 && elements == 1 ? 2 : 3;
    for (int32_t k = 0; k < kinds; ++k) {
      DGPopUpInsertItem(dialId, popUp, DG_POPUP_BOTTOM);
      DGPopUpSetItemText(dialId, popUp, DG_POPUP_BOTTOM, Entry(17 + k).GetText());
    }
    DGSetItemText(dialId, Item(row, 8), regular.GetText());
  }
  DGSetItemText(dialId, kMergeText, Entry(21).GetText());
  DGSetItemValLong(dialId, kMergeBox, 1);

  ZR_List<int32_t> counts, minimums;
  counts.SetSize(elements);
  for (int32_t i = 0; i < elements; ++i)
    counts[i] = 0;
  // Needed for a stair already set up as well, because the row minimums below come from it; the
  // counts serve only a new stair.
  Distribute(counts, minimums, StairStoryHeight(), 0.17);

  // A type of -1 marks a stair without settings. It becomes 0 here, so a second init does not
  // bring the defaults back.
  if (StairTypeSettings.stair_type == -1) {
    StairTypeSettings.stair_type = 0;
    StairTypeSettings.stair_height = StairStoryHeight();
    for (int32_t i = 0; i < elements; ++i) {
      StairElement& e = StairElementList[i];
      e.kind = Flight;
      e.treadCount = counts[i];
      e.regularSteps = true;
    }
    merge_flights = true;
  }

  for (int32_t row = 0; row < kRows; ++row) {
    if (row < elements) {
      const StairElement& e = StairElementList[row];
      // Stored kinds count from 0 and pop-up entries from 1; CloseFlights subtracts the 1 again.
      // The clamp maps an out-of-range kind to the nearest of the three choices.
      const int32_t choice = std::clamp<int32_t>(e.kind, Flight, Special) + 1;
      DGSetItemIcon(dialId, Item(row, 1), static_cast<int16_t>(32642 + 2 * row));
      DGPopUpSelectItem(dialId, Item(row, 3), static_cast<int16_t>(choice));
      DGSetItemIcon(dialId, Item(row, 2), static_cast<int16_t>(32660 + choice));
      const bool flight = choice == kFlightChoice;
      EnableFlightItems(dialId, row, flight);
      if (flight)
        DGSetItemValLong(dialId, Item(row, 7), 1);
      DGSetItemMinLong(dialId, Item(row, 4), std::max<int32_t>(minimums[row], 1));
      DGSetItemMaxLong(dialId, Item(row, 4), kStairMaxTreads);
      DGSetItemValLong(dialId, Item(row, 4), e.treadCount);
    } else {
      // Row icons come in pairs, odd for an unused row and even for a used one: row 3 has 32647
      // and 32648.
      DGSetItemIcon(dialId, Item(row, 1), static_cast<int16_t>(32641 + 2 * row));
      DGSetItemIcon(dialId, Item(row, 2), 32664);
      for (int32_t offset = 3; offset <= 8; ++offset)
        DGDisableItem(dialId, Item(row, offset));
    }
  }
  DGSetItemValLong(dialId, kMergeBox, merge_flights ? 1 : 0);
  DGSetItemValDouble(dialId, kHeight, StairTypeSettings.stair_height);
  StairFlightsRiserUpdate(dialId, kStairFlightsPageId);
  SingleLandingHeight(dialId);
}

void ChangeKind(int16_t dialId, int32_t row) {
  const int16_t popUp = Item(row, 3);
  int16_t choice = DGPopUpGetSelected(dialId, popUp);
  // Two landings may not follow each other, so the choice falls back to flight when the row before
  // or after is a landing.
  if (choice == kLandingChoice) {
    const bool landingBefore = row > 0 && DGPopUpGetSelected(dialId, Item(row - 1, 3)) == kLandingChoice;
    const bool landingAfter = row < kRows - 1 && row + 1 < ElementCount() &&
                              DGPopUpGetSelected(dialId, Item(row + 1, 3)) == kLandingChoice;
    if (landingBefore || landingAfter) {
      choice = kFlightChoice;
      DGPopUpSelectItem(dialId, popUp, choice);
    }
  }
  DGSetItemIcon(dialId, Item(row, 2), static_cast<int16_t>(32660 + choice));
  const bool flight = choice == kFlightChoice;
  EnableFlightItems(dialId, row, flight);
  if (flight) {
    const StairElement& e = StairElementList[row];
    // A flight needs at least as many treads as its longer side has edges: sides with 4 and 6
    // edges give a minimum of 6, empty sides 1.
    DGSetItemMinLong(dialId, Item(row, 4), std::max<int32_t>(std::max(e.side1Edges.GetCount(), e.side2Edges.GetCount()), 1));
  } else {
    DGSetItemMinLong(dialId, Item(row, 4), 1);
    DGSetItemValLong(dialId, Item(row, 4), 1);
  }
}

void DistributeForPreferredRiser(int16_t dialId, int16_t pageId) {
  const int32_t elements = ElementCount();
  int16_t answer = 0;
  ZR_ModalDialog(kStairPreferredRiserDialog, StairPreferredRiserDialog, pageId, &answer);
  if (answer == DG_CANCEL)
    return;
  ZR_List<int32_t> counts, minimums;
  counts.SetSize(elements);
  // Flights are left open for the distribution, while other kinds are fixed at one riser, in line
  // with the single tread ChangeKind gives them.
  for (int32_t i = 0; i < elements; ++i)
    counts[i] = DGPopUpGetSelected(dialId, Item(i, 3)) == kFlightChoice ? 0 : -1;
  Distribute(counts, minimums, DGGetItemValDouble(dialId, kHeight), preferred_riser);
  // The result goes to the fields only; the elements keep their old counts until OK.
  for (int32_t i = 0; i < elements; ++i)
    DGSetItemValLong(dialId, Item(i, 4), counts[i]);
  StairFlightsRiserUpdate(dialId, kStairFlightsPageId);
}

void CloseFlights(int16_t dialId) {
  if (!StairDialogState.creating)
    return;
  StairTypeSettings.stair_height = DGGetItemValDouble(dialId, kHeight);
  for (int32_t i = 0; i < ElementCount(); ++i) {
    StairElement& e = StairElementList[i];
    e.levelDifference = DGGetItemValDouble(dialId, Item(i, 6));
    e.kind = DGPopUpGetSelected(dialId, Item(i, 3)) - 1;
    e.regularSteps = DGGetItemValLong(dialId, Item(i, 7)) != 0;
    e.treadCount = DGGetItemValLong(dialId, Item(i, 4));
  }
  merge_flights = DGGetItemValLong(dialId, kMergeBox) == 1;
}

}  // namespace

int16_t StairFlightsPage(int16_t message, int16_t dialId, int16_t item, DGUserData, DGMessageData) {
  switch (message) {
    case DG_MSG_INIT:
      InitFlights(dialId);
      return 0;
    case DG_MSG_CHANGE:
      // Remainder 3 identifies a kind pop-up: item 19 belongs to row 2. The limit on the row also
      // keeps ChangeKind within the element list.
      if (item >= 1 && item <= 8 * kRows && item % 8 == 3 && (item - 3) / 8 < ElementCount())
        ChangeKind(dialId, (item - 3) / 8);
      // Must run before the height is read, so that a stair of one landing stores the landing's
      // thickness instead of a typed height.
      SingleLandingHeight(dialId);
      StairTypeSettings.stair_height = DGGetItemValDouble(dialId, kHeight);
      StairFlightsRiserUpdate(dialId, kStairFlightsPageId);
      return 0;
    case DG_MSG_CLICK:
      if (item == kDistribute)
        DistributeForPreferredRiser(dialId, kStairFlightsPageId);
      return 0;
    case DG_MSG_CLOSE:
      if (item == DG_OK)
        CloseFlights(dialId);
      return item == DG_OK || item == DG_CANCEL ? item : 0;
    default:
      return 0;
  }
}
