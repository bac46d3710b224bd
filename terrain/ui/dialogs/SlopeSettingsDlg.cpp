/*
 * Drives a slope settings dialog from a table: each row that the derived class supplies through
 * Items() ties a control to a record item and says how to show it. The base frame calls FillTexts,
 * FillValues and ApplyRules in that order when the dialog opens, so controls are set up before
 * they get values and guards are read after them. While it is open, Change and Track only copy
 * between controls and enable or disable rows. The record is first written in Transfer, which
 * compares each enabled control with its item.
 */
#include "terrain/ui/dialogs/SlopeSettingsDlg.h"

#include <cmath>

#include "common/dialogs/ZR_Dialogs.h"
#include "terrain/shell/CommandManager.h"

namespace {
// Entries of the dialog text list.
constexpr int32_t kSlopeAnglesText = 63, kExtensionText = 64, kModelText = 65, kViewText = 66,
                  kObstaclesText = 67, kDeleteText = 68, kShowPlanText = 140, kShowObstaclesText = 141,
                  kListingText = 39;
// Attribute control kinds of the host.
constexpr int32_t kPenControl = 0, kMaterialControl = 11, kLayerControl = 12, kLineTypeControl = 15;
}  // namespace

// The limit is in degrees. For ordinary angles the rounding of the round trip is many orders of
// magnitude smaller than 1e-9, so only a real edit exceeds it.
bool SlopeSettingsDlg::SameAngle(double degrees, double radians) {
  // Degrees and back need not give the very same radians: the angle the user sees is compared, so an
  // angle left alone (or typed in again as shown) does not count as changed.
  return std::fabs(degrees - radians * kDegreesPerRadian) <= 1e-9;
}

int16_t SlopeSettingsDlg::DeletePrimitivesDefault() { return TheCommandManager().GetShortSetting(0, 0); }

void SlopeSettingsDlg::FillTexts() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const Layout& l = Items();
  SetLabel(l.slopeFrame, kSlopeAnglesText);
  SetLabel(l.extensionFrame, kExtensionText);
  SetLabel(l.modelFrame, kModelText);
  SetLabel(l.viewFrame, kViewText);
  SetLabel(l.obstacleFrame, kObstaclesText);
  SetLabel(l.listingFrame, kListingText);
  SetLabel(l.planCheck, kShowPlanText);
  SetLabel(l.obstacleCheck, kShowObstaclesText);
  SetLabel(l.deleteCheck, kDeleteText);
  for (int16_t material : l.materials)
    ZR_HostSetupItem(dialId, material, kMaterialControl);
  // The pen control is the row's partner; row.control is a plain number field and needs no setup.
  for (const Row& row : l.rows)
    if (row.shows == Shows::Pen)
      ZR_HostSetupItem(dialId, row.partner, kPenControl);
  // Like every other line-type control of the add-on.
  ZR_HostSetupItem(dialId, l.obstacleLineType, kLineTypeControl);
  ZR_HostSetupItem(dialId, l.layer, kLayerControl);
}

void SlopeSettingsDlg::FillValues() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const Layout& l = Items();
  for (const Row& row : l.rows) {
    switch (row.shows) {
      case Shows::Angle:
        DGSetItemValDouble(dialId, row.control, GetDouble(row.item) * kDegreesPerRadian);
        break;
      case Shows::Real:
        DGSetItemValDouble(dialId, row.control, GetDouble(row.item));
        break;
      case Shows::Long:
      case Shows::Check:
        DGSetItemValLong(dialId, row.control, GetShort(row.item));
        break;
      case Shows::Pen:
        ZR_SetItemPairValLong(dialId, row.control, row.partner, GetShort(row.item));
        break;
    }
  }
  // The link starts off at each opening, so three different materials in the record are shown as
  // they are until the user ticks the box.
  DGSetItemValLong(dialId, l.materialLink, 0);
  DGSetItemText(dialId, l.idText, IdText().GetText());
  // With the option hidden the general setting is not consulted, and Transfer answers 0 for it.
  if (hideDeleteOption != 0) {
    DGHideItem(dialId, l.deleteIcon);
    DGHideItem(dialId, l.deleteCheck);
  } else {
    DGSetItemValLong(dialId, l.deleteCheck, DeletePrimitivesDefault() != 0 ? 1 : 0);
  }
}

void SlopeSettingsDlg::ApplyRules() {
  FollowGuard(Items().planCheck);
  FollowGuard(Items().obstacleCheck);
}

void SlopeSettingsDlg::FollowGuard(int16_t check) {
  const auto dialId = static_cast<int16_t>(dialogId);
  const bool on = DGGetItemValLong(dialId, check) != 0;
  for (const Row& row : Items().rows) {
    // The row names its guard, so one check box can rule any number of rows, and rows with another
    // guard or none keep their state.
    if (row.guard != check)
      continue;
    for (int16_t item : {row.control, row.partner}) {
      // Only pen rows need a partner; 0 stands for no second control.
      if (item == 0)
        continue;
      if (on)
        DGEnableItem(dialId, item);
      else
        DGDisableItem(dialId, item);
    }
  }
}

void SlopeSettingsDlg::LinkMaterials(int16_t from) {
  const auto dialId = static_cast<int16_t>(dialogId);
  // The test sits here so that callers need not know whether the link is on.
  if (DGGetItemValLong(dialId, Items().materialLink) == 0)
    return;
  for (int16_t material : Items().materials)
    if (material != from)
      ZR_CopyItemValLong(dialId, from, material);
}

void SlopeSettingsDlg::Change(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  const Layout& l = Items();
  if (item == l.planCheck || item == l.obstacleCheck)
    return FollowGuard(item);
  // Typing a number updates the pen control; the opposite direction is handled by Track. Each
  // match returns at once, as an item has one role.
  for (const Row& row : l.rows)
    if (row.shows == Shows::Pen && item == row.control)
      return ZR_CopyItemValLong(dialId, row.control, row.partner);
  for (int16_t material : l.materials)
    if (item == material)
      return LinkMaterials(item);
  // Ticking the link box spreads the first material over the other two. Unticking it makes the
  // same call, which then does nothing because the box is already off.
  if (item == l.materialLink)
    LinkMaterials(l.materials[0]);
}

void SlopeSettingsDlg::Track(int16_t item) {
  const auto dialId = static_cast<int16_t>(dialogId);
  // Transfer reads the number field, so a choice in the pen control has to be copied there to
  // reach the record.
  for (const Row& row : Items().rows)
    if (row.shows == Shows::Pen && item == row.partner)
      return ZR_CopyItemValLong(dialId, row.partner, row.control);
}

void SlopeSettingsDlg::Transfer() {
  const auto dialId = static_cast<int16_t>(dialogId);
  const Layout& l = Items();
  for (const Row& row : l.rows) {
    // What the user cannot change now (a pen whose view is off, say) stays as it is.
    if (!DGIsItemEnabled(dialId, row.control))
      continue;
    switch (row.shows) {
      case Shows::Angle:
      case Shows::Real: {
        const double shown = DGGetItemValDouble(dialId, row.control);
        // Angles are compared in degrees with a tolerance, while real values are shown unconverted
        // and can be compared exactly.
        if (row.shows == Shows::Angle ? !SameAngle(shown, GetDouble(row.item)) : shown != GetDouble(row.item)) {
          // Only a changed angle is converted back, so untouched ones keep their exact radians.
          // Typing 30 stores 30 * 0.01745329 = 0.523599.
          SetDouble(row.item, row.shows == Shows::Angle ? shown * kRadiansPerDegree : shown);
          Flag(row.item);
        }
        break;
      }
      case Shows::Long:
      case Shows::Check:
      case Shows::Pen: {
        // A pen is read from its number field, which its pen control keeps up to date.
        auto value = static_cast<int16_t>(DGGetItemValLong(dialId, row.control));
        if (row.shows == Shows::Check)
          value = value != 0 ? 1 : 0;
        if (value != GetShort(row.item)) {
          SetShort(row.item, value);
          Flag(row.item);
        }
        break;
      }
    }
  }
  // The identifier is text and has no row, so it is taken and flagged separately.
  if (TakeText(l.idText, IdText(), kIdLength))
    Flag(l.idItem);
  // The conditional binds more loosely than &&, so 1 needs both a visible option and a ticked box.
  deletePrimitives = hideDeleteOption == 0 && DGGetItemValLong(dialId, l.deleteCheck) != 0 ? 1 : 0;
}
