// The geometry pages of stair types 1 to 5 and the winder settings dialog. A page edits
// StairTypeSettings: it shows the record (computing the type's defaults the first time after Create
// Stair), recomputes the derived values on every change and writes everything back when it is left.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "stairs/dialogs/StairCurves.h"
#include "stairs/dialogs/StairDialogs.h"
#include "stairs/dialogs/StairPageServices.h"
#include "stairs/model/StairSettings.h"

namespace {

// Items every stair page has at the same numbers.
constexpr int16_t kPicture = 2, kHeight = 6, kTread = 8, kTwoRisersRun = 10, kRiser = 12, kWidth = 17;
constexpr int32_t kMaxTreads = 49;

// Length and Display are both shown and stored as lunghezze values; Display marks the results that
// Recompute derives from other items. Count goes to interi and gets an upper limit.
enum class FieldKind { Length, Display, Count };

// An item of a page and the cell of the record it shows: lunghezze[cell] for lengths, interi[cell] for
// counts.
struct Field {
  int16_t item;
  FieldKind kind;
  int32_t cell;
};

constexpr Field kType1[] = {{19, FieldKind::Display, 4}, {21, FieldKind::Count, 3}};
constexpr Field kType2[] = {{19, FieldKind::Display, 4}, {21, FieldKind::Display, 5}, {23, FieldKind::Length, 6},
                            {25, FieldKind::Display, 7}, {27, FieldKind::Count, 4},   {29, FieldKind::Count, 6}};
constexpr Field kType3[] = {{19, FieldKind::Display, 4}, {21, FieldKind::Length, 5},  {23, FieldKind::Display, 6},
                            {25, FieldKind::Length, 7},  {27, FieldKind::Display, 8}, {29, FieldKind::Length, 9},
                            {31, FieldKind::Length, 10}, {33, FieldKind::Count, 4},   {35, FieldKind::Count, 5},
                            {37, FieldKind::Count, 6}};
constexpr Field kType4[] = {{19, FieldKind::Display, 4}, {21, FieldKind::Display, 5}, {23, FieldKind::Length, 6},
                            {25, FieldKind::Display, 8}, {27, FieldKind::Length, 9},  {29, FieldKind::Display, 10},
                            {31, FieldKind::Length, 12}, {33, FieldKind::Count, 4},   {35, FieldKind::Count, 5},
                            {37, FieldKind::Count, 7},   {39, FieldKind::Count, 8}};
constexpr Field kType5[] = {{19, FieldKind::Display, 4}, {21, FieldKind::Display, 5}, {23, FieldKind::Length, 6},
                            {25, FieldKind::Display, 8}, {27, FieldKind::Length, 9},  {29, FieldKind::Display, 10},
                            {31, FieldKind::Length, 12}, {33, FieldKind::Count, 4},   {35, FieldKind::Count, 8}};

struct PageShape {
  const Field* fields;
  std::size_t count;
};

PageShape ShapeOf(int32_t type) {
  switch (type) {
    case 1: return {kType1, std::size(kType1)};
    case 2: return {kType2, std::size(kType2)};
    case 3: return {kType3, std::size(kType3)};
    case 4: return {kType4, std::size(kType4)};
    default: return {kType5, std::size(kType5)};
  }
}

double Real(int16_t dialId, int16_t item) { return DGGetItemValDouble(dialId, item); }
int32_t Count(int16_t dialId, int16_t item) { return DGGetItemValLong(dialId, item); }
void SetReal(int16_t dialId, int16_t item, double value) { DGSetItemValDouble(dialId, item, value); }

// Subtracted from the number of risers, so a value of 1 takes one riser away. A non-finite
// parameter counts as 0, since it could not be cast.
int32_t TopTread() {
  const double top = StairDialogState.StairSettingsAccessor.GetDouble("top_tread");
  return std::isfinite(top) ? static_cast<int32_t>(std::trunc(top)) : 0;
}

// The first-use values of a type, from the whole number of risers nearest to the height / 0.17.
void SetDefaults(int32_t type) {
  StairTypeSettingsData& s = StairTypeSettings;
  s.stair_type = type;
  s.stair_height = StairStoryHeight();
  s.riser_height = 0.17;
  s.lunghezze[0] = 0.3;
  s.lunghezze[3] = 1.2;
  // The added 0.5 rounds: a height of 3.0 gives 17.65 + 0.5, cut to 18. The integer divisions
  // below drop their remainder, so 18 gives 8 treads per flight for types 2 and 4, 6 for each
  // count of type 3 and 9 per flight for type 5. The riser is recomputed from these counts when
  // the page is shown, so the 0.17 above is only a start.
  const auto n = static_cast<int32_t>(s.stair_height / 0.17 + 0.5);
  switch (type) {
    case 1:
      s.interi[3] = n;
      break;
    case 2:
      s.interi[4] = s.interi[6] = (n - 1) / 2;
      s.lunghezze[6] = 1.2;
      break;
    case 3:
      s.interi[4] = s.interi[5] = s.interi[6] = n / 3;
      s.lunghezze[5] = 0.4 * s.interi[4];
      s.lunghezze[7] = 0.4 * s.interi[6];
      s.lunghezze[9] = 0.15 * s.interi[4];
      s.lunghezze[10] = 0.15 * s.interi[6];
      break;
    case 4:
      s.interi[4] = s.interi[8] = (n - 2) / 2;
      s.interi[5] = s.interi[7] = 1;
      s.lunghezze[6] = s.lunghezze[9] = 1.25;
      s.lunghezze[12] = 1.2;
      s.interi[1] = 1;
      s.lunghezze[1] = 1.0;
      break;
    default:
      s.interi[4] = s.interi[8] = n / 2;
      s.lunghezze[6] = s.lunghezze[9] = 1.5;
      s.lunghezze[12] = 1.2;
      s.interi[1] = 1;
      s.lunghezze[1] = 1.0;
      break;
  }
}

// The riser height and item 10 from the height and the number of risers.
void SetRiser(int16_t dialId, int32_t risers) {
  // With a height of 3.06 and 18 risers the riser is 0.17, and item 10 shows 2 * 0.17 + 0.3 =
  // 0.64. The height and tread items must hold their checked values by now.
  const double riser = Real(dialId, kHeight) / static_cast<double>(risers);
  SetReal(dialId, kRiser, riser);
  SetReal(dialId, kTwoRisersRun, 2.0 * riser + Real(dialId, kTread));
}

// The checks of a changed item: H back to its value before, G 0.3, a width or length that must be
// positive 1.0.
void CheckChanged(int16_t dialId, int16_t item, DGMessageData msgData, std::initializer_list<int16_t> atLeastOne) {
  // For a changed height msgData is the address of the old value. It is 0 when InitPage starts the
  // recomputation, so it is tested before it is read.
  if (item == kHeight && Real(dialId, kHeight) <= 0.0 && msgData != 0)
    SetReal(dialId, kHeight, *reinterpret_cast<const double*>(msgData));
  else if (item == kTread && Real(dialId, kTread) <= 0.0)
    SetReal(dialId, kTread, 0.3);
  else if (std::find(atLeastOne.begin(), atLeastOne.end(), item) != atLeastOne.end() && Real(dialId, item) <= 0.0)
    SetReal(dialId, item, 1.0);
}

// "A = D" of the L-shaped pages ties D (item 31) to A while ticked.
void LinkWidths(int16_t dialId, int16_t linkItem) {
  // Works one way only: D follows A, and GeometryPage keeps item 31 disabled while the box is
  // ticked, so the user cannot type against it.
  if (Count(dialId, linkItem) != 0)
    SetReal(dialId, 31, Real(dialId, kWidth));
}

// The winder turn of type 4: the turn zones at least as long as the flights are wide, then the
// walking-line radius kept in its range, or corner winders when there is none.
void WinderTurn(int16_t dialId) {
  StairTypeSettingsData& s = StairTypeSettings;
  const double A = Real(dialId, kWidth), D = Real(dialId, 31);
  // Item 27 is measured against A and item 23 against D; with A at 1.3 a zone of 1.25 grows to
  // 1.3. Both are raised before the radius range is asked for, since they are part of its input.
  if (Real(dialId, 27) < A)
    SetReal(dialId, 27, A);
  if (Real(dialId, 23) < D)
    SetReal(dialId, 23, D);
  double maximum = 0.0, minimum = 0.0;
  // std::clamp needs a minimum that is not above the maximum, so it runs only when a range was
  // found. Without one, interi[1] drops to 0 and the picture becomes 32533 instead of 32534.
  if (!StairWinderRadiusRange(maximum, minimum, A, Real(dialId, 27), D, Real(dialId, 23)))
    s.interi[1] = 0;
  else
    s.lunghezze[1] = std::clamp(s.lunghezze[1], minimum, maximum);
  DGSetItemPicture(dialId, kPicture, static_cast<int16_t>(32533 + (s.interi[1] != 0 ? 1 : 0)));
}

// For types 1 to 3 the changed item decides what is recomputed; types 4 and 5 redo all their sums
// each time. The changed value is checked first, then lengths, totals and riser are derived from
// the items on the page, not from the record.
void Recompute(int32_t type, int16_t dialId, int16_t item, DGMessageData msgData) {
  const int32_t top = TopTread();
  switch (type) {
    case 1:
      CheckChanged(dialId, item, msgData, {kWidth});
      if (item == kWidth)
        return;
      SetReal(dialId, 19, Real(dialId, kTread) * Count(dialId, 21));
      // A flight has one riser more than treads: 17 treads with a top of 0 make 18 risers, with a
      // top of 1 they make 17.
      SetRiser(dialId, Count(dialId, 21) + 1 - top);
      return;
    case 2:
      CheckChanged(dialId, item, msgData, {kWidth, 21, 23, 25});
      // A change of the width or of a length keeps the flight lengths as they stand; otherwise
      // they would be reset to tread times count. Only the total below is added up again.
      if (item != kWidth && item != 21 && item != 23 && item != 25) {
        SetReal(dialId, 21, Real(dialId, kTread) * Count(dialId, 27));
        SetReal(dialId, 25, Real(dialId, kTread) * Count(dialId, 29));
        SetRiser(dialId, Count(dialId, 27) + Count(dialId, 29) + 2 - top);
      }
      SetReal(dialId, 19, Real(dialId, 21) + Real(dialId, 23) + Real(dialId, 25));
      return;
    case 3:
      CheckChanged(dialId, item, msgData, {kWidth});
      if (item == kWidth)
        return;
      // Only the middle length, item 23, is made of treads here. Items 21, 25, 29 and 31 are free
      // lengths that alter neither it nor the riser.
      if (item != 21 && item != 25 && item != 29 && item != 31) {
        SetReal(dialId, 23, Real(dialId, kTread) * Count(dialId, 35));
        SetRiser(dialId, Count(dialId, 33) + Count(dialId, 35) + Count(dialId, 37) + 1 - top);
      }
      // Both totals share item 23: item 19 adds it to 21 and 25, item 27 adds it to 29 and 31. So
      // a change in one pair leaves the other total alone.
      if (item != 29 && item != 31)
        SetReal(dialId, 19, Real(dialId, 21) + Real(dialId, 23) + Real(dialId, 25));
      if (item != 21 && item != 25)
        SetReal(dialId, 27, Real(dialId, 29) + Real(dialId, 23) + Real(dialId, 31));
      return;
    case 4:
      CheckChanged(dialId, item, msgData, {kWidth, 31});
      // D has to follow A before WinderTurn, which reads both. The sums come after it, because it
      // may lengthen items 23 and 27.
      LinkWidths(dialId, 41);
      WinderTurn(dialId);
      SetReal(dialId, 21, Real(dialId, kTread) * Count(dialId, 33));
      SetReal(dialId, 29, Real(dialId, kTread) * Count(dialId, 39));
      SetReal(dialId, 19, Real(dialId, 21) + Real(dialId, 23));
      SetReal(dialId, 25, Real(dialId, 27) + Real(dialId, 29));
      // All four counts share one extra riser: 7 + 1 + 1 + 7 treads and a top of 0 make 17.
      SetRiser(dialId, Count(dialId, 33) + Count(dialId, 35) + Count(dialId, 37) + Count(dialId, 39) + 1 - top);
      return;
    default:
      CheckChanged(dialId, item, msgData, {kWidth, 31, 33, 35});
      LinkWidths(dialId, 36);
      if (Real(dialId, 27) < Real(dialId, kWidth))
        SetReal(dialId, 27, Real(dialId, kWidth));
      if (Real(dialId, 23) < Real(dialId, 31))
        SetReal(dialId, 23, Real(dialId, 31));
      SetReal(dialId, 21, Real(dialId, kTread) * Count(dialId, 33));
      SetReal(dialId, 29, Real(dialId, kTread) * Count(dialId, 35));
      SetReal(dialId, 19, Real(dialId, 21) + Real(dialId, 23));
      SetReal(dialId, 25, Real(dialId, 27) + Real(dialId, 29));
      SetRiser(dialId, Count(dialId, 33) + Count(dialId, 35) + 2 - top);
      return;
  }
}

void InitPage(int32_t type, int16_t dialId, DGUserData userData, DGMessageData) {
  StairGeometryPageTexts(dialId);
  StairTypeSettingsData& s = StairTypeSettings;
  // -1 means that no type has been filled in yet. SetDefaults stores the type, so showing the page
  // again keeps what the record holds.
  if (s.stair_type == -1)
    SetDefaults(type);
  SetReal(dialId, kHeight, s.stair_height);
  SetReal(dialId, kTread, s.lunghezze[0]);
  SetReal(dialId, kRiser, s.riser_height);
  SetReal(dialId, kWidth, s.lunghezze[3]);
  const PageShape shape = ShapeOf(type);
  for (std::size_t f = 0; f < shape.count; ++f) {
    const Field& field = shape.fields[f];
    if (field.kind == FieldKind::Count) {
      DGSetItemMaxLong(dialId, field.item, kMaxTreads);
      DGSetItemValLong(dialId, field.item, s.interi[field.cell]);
    } else {
      SetReal(dialId, field.item, s.lunghezze[field.cell]);
    }
  }
  if (type == 4 || type == 5) {
    // "A = D" starts unticked; the whole recomputation runs as for a change of the picture.
    const int16_t link = type == 4 ? 41 : 36;
    DGSetItemValLong(dialId, link, 0);
    DGEnableItem(dialId, 31);
    // The picture item is not the height, so this route marks the geometry as changed, and
    // Recompute has no shortcut for it. The page number is the first type page plus 3 for type 4
    // and plus 4 for type 5.
    StairSettingsPageDispatch(DG_MSG_CHANGE, static_cast<int16_t>(kStairFirstTypePage + type - 1), kPicture, userData, 0);
    // Showing type 4 marks the geometry as changed; its winder radius may have moved into its range.
    if (type == 5)
      s.geometry_changed = false;
    return;
  }
  // Called directly and not through DG_MSG_CHANGE, so showing types 1 to 3 does not set
  // geometry_changed.
  Recompute(type, dialId, 0, 0);
}

// Reached only with OK, so a cancelled page does not copy its items into the record. Derived
// values are stored too, as they were last shown.
void ClosePage(int32_t type, int16_t dialId) {
  StairTypeSettingsData& s = StairTypeSettings;
  s.stair_height = Real(dialId, kHeight);
  s.lunghezze[0] = Real(dialId, kTread);
  s.riser_height = Real(dialId, kRiser);
  s.lunghezze[3] = Real(dialId, kWidth);
  const PageShape shape = ShapeOf(type);
  for (std::size_t f = 0; f < shape.count; ++f) {
    const Field& field = shape.fields[f];
    if (field.kind == FieldKind::Count)
      s.interi[field.cell] = Count(dialId, field.item);
    else
      s.lunghezze[field.cell] = Real(dialId, field.item);
  }
  s.stair_type = type;
}

int16_t GeometryPage(int32_t type, int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                     DGMessageData msgData) {
  switch (message) {
    case DG_MSG_INIT:
      InitPage(type, dialId, userData, msgData);
      return 0;
    case DG_MSG_CHANGE:
      // A new height alone does not count as a changed geometry.
      if (item != kHeight)
        StairTypeSettings.geometry_changed = true;
      if ((type == 4 && item == 41) || (type == 5 && item == 36)) {
        if (Count(dialId, item) != 0)
          DGDisableItem(dialId, 31);
        else
          DGEnableItem(dialId, 31);
      }
      Recompute(type, dialId, item, msgData);
      return 0;
    case DG_MSG_CLICK:
      if (type == 4 && item == 40)
        ZR_ModalDialog(kStairWinderDialog, StairWinderDialog, 4, nullptr);
      return 0;
    case DG_MSG_CLOSE:
      if (item == DG_OK)
        ClosePage(type, dialId);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// The page callbacks carry no stair type, so each of these five only adds its own number and hands
// over to GeometryPage.
int16_t StairGeometryPage1(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData) {
  return GeometryPage(1, message, dialId, item, userData, msgData);
}
int16_t StairGeometryPage2(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData) {
  return GeometryPage(2, message, dialId, item, userData, msgData);
}
int16_t StairGeometryPage3(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData) {
  return GeometryPage(3, message, dialId, item, userData, msgData);
}
int16_t StairGeometryPage4(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData) {
  return GeometryPage(4, message, dialId, item, userData, msgData);
}
int16_t StairGeometryPage5(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData msgData) {
  return GeometryPage(5, message, dialId, item, userData, msgData);
}

// --- The winder settings dialog ------------------------------------------------------------------------

namespace {

int16_t WinderFrame = 0;
int32_t WinderType = 0;  // the stair type whose page opened the dialog

// The first turn of type 4 as the geometry page shows it now: widths, turn zones and their treads.
struct Turn {
  // W1 and W2 are the widths of items 17 and 31. L1 is item 23, measured against W2, and L2 is
  // item 27, measured against W1.
  double W1, W2, L1, L2;
  int32_t treads;
};

Turn FirstTurn() {
  // While page 4 is open its items are newer than the record, which gets them only on close.
  // Without the page the same values come from cells 3, 12, 6, 9 and 5 + 7.
  const int16_t page = StairSettingsPageDialog(static_cast<int16_t>(kStairFirstTypePage + 3));
  if (page == 0)
    return Turn{StairTypeSettings.lunghezze[3], StairTypeSettings.lunghezze[12], StairTypeSettings.lunghezze[6],
                StairTypeSettings.lunghezze[9], StairTypeSettings.interi[5] + StairTypeSettings.interi[7]};
  return Turn{Real(page, kWidth), Real(page, 31), Real(page, 23), Real(page, 27), Count(page, 35) + Count(page, 37)};
}

void WinderChange(int16_t pageDialog, int16_t item) {
  const Turn turn = FirstTurn();
  double maximum = 0.0, minimum = 0.0;
  // When no radius is possible, choice 6 is forced, whatever was ticked. Otherwise the radius is
  // clamped only when it is the item that changed.
  if (!StairWinderRadiusRange(maximum, minimum, turn.W1, turn.L2, turn.W2, turn.L1))
    DGSetItemValLong(pageDialog, 6, 1);
  else if (item == 11)
    SetReal(pageDialog, 11, std::clamp(Real(pageDialog, 11), minimum, maximum));
  if (Count(pageDialog, 6) != 0) {
    for (int16_t off : {9, 10, 11})
      DGDisableItem(pageDialog, off);
    return;
  }
  for (int16_t on : {9, 10, 11})
    DGEnableItem(pageDialog, on);
  const double R = Real(pageDialog, 11);
  // The walking line is two straight pieces and a quarter circle. With L1 = L2 = 1.25, W1 = W2 =
  // 1.2 and R = 0.5 it is 0.15 + 0.15 + 0.785 = 1.085, so two treads get about 0.54 each. A count
  // of 0 treads shows 0 instead of dividing by it.
  const double walked = (turn.L1 - turn.W2 / 2.0 - R) + (turn.L2 - turn.W1 / 2.0 - R) + R * std::numbers::pi / 2.0;
  SetReal(pageDialog, 9, turn.treads > 0 ? walked / turn.treads : 0.0);
}

void WinderPageInit(int16_t pageDialog) {
  DGSetItemText(pageDialog, 5,
                ZR_GetLangString(static_cast<int16_t>(kStairDialogTextList + ZR_LanguageOffset), 27).GetText());
  // The second turn belongs to the U- and Z-shaped types with winders at both corners.
  if (WinderType != 6 && WinderType != 7)
    for (int16_t item = 13; item <= 18; ++item)
      DGDisableItem(pageDialog, item);
  // Items 6 and 7 are the two choices: an interi[1] of 0 ticks 6, anything else ticks 7.
  DGSetItemValLong(pageDialog, static_cast<int16_t>(6 + (StairTypeSettings.interi[1] != 0 ? 1 : 0)), 1);
  SetReal(pageDialog, 11, StairTypeSettings.lunghezze[1]);
  // Passed as a change of item 11, so that a stored radius outside the range is clamped at once.
  WinderChange(pageDialog, 11);
}

void WinderPageClose(int16_t pageDialog) {
  StairTypeSettingsData& s = StairTypeSettings;
  // Kept to 0 or 1, because it is added to the picture number below.
  s.interi[1] = Count(pageDialog, 7) != 0 ? 1 : 0;
  s.lunghezze[1] = Real(pageDialog, 11);
  const int16_t page = StairSettingsPageDialog(static_cast<int16_t>(kStairFirstTypePage + 3));
  if (page != 0)
    DGSetItemPicture(page, kPicture, static_cast<int16_t>(32533 + s.interi[1]));
}

}  // namespace

int16_t StairWinderDialog(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  // Frame and tab page share this procedure. An INIT where tab control item 3 has pages belongs to
  // the frame, and the page is filled from there. Later messages are told apart by the remembered
  // WinderFrame.
  if (message == DG_MSG_INIT && DGTabControlGetPageCount(dialId, 3) > 0) {
    WinderFrame = dialId;
    WinderType = static_cast<int32_t>(userData);
    const auto list = static_cast<int16_t>(kStairDialogTextList + ZR_LanguageOffset);
    DGSetDialogTitle(dialId, ZR_GetLangString(list, 26).GetText());
    DGSetItemText(dialId, DG_OK, ZR_GetLangString(list, 1).GetText());
    DGSetItemText(dialId, DG_CANCEL, ZR_GetLangString(list, 2).GetText());
    WinderPageInit(DGTabControlGetTabPageId(dialId, 3, 1));
    return 0;
  }
  if (dialId == WinderFrame) {
    switch (message) {
      case DG_MSG_CLICK:
        return item == DG_OK || item == DG_CANCEL ? item : 0;
      case DG_MSG_CLOSE:
        if (item == DG_OK)
          WinderPageClose(DGTabControlGetTabPageId(dialId, 3, 1));
        WinderFrame = 0;
        return item;
      default:
        return 0;
    }
  }
  if (message == DG_MSG_CHANGE && (item == 6 || item == 7 || item == 11)) {
    StairTypeSettings.geometry_changed = true;
    WinderChange(dialId, item);
  }
  return 0;
}
