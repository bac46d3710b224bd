/*
 * Lets the user pick one skin of a composite or one fill of a profile and records the chosen row
 * in the request. RunSkinChooser fills the request's lists first, then the modal dialog builds its
 * rows from skinNumbers, so the order of that list is the order of the rows. The handlers and the
 * preview functions share the request as their state: selected outline, visible box and drag
 * position. A non-zero fromProfile switches on the preview with zoom and pan; otherwise the dialog
 * shrinks to list and buttons.
 */
#include "takeoff/components/formula/SkinChooser.h"

#include <cstdio>
#include <string>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APIWorkingUnits.h"
#include "host/api/HostOperations.h"
#include "host/glue/HostCalls.h"
#include "host/geometry/HatchPolygon.h"
#include "host/gsroot/MemoryManager.h"
#include "takeoff/components/formula/ProfileImage.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

constexpr int16_t kTitleList = 32530;
constexpr int16_t kFillAttribute = 4;
constexpr int16_t kProfileHeight = 526, kCompositeHeight = 316, kWidth = 300;
constexpr int16_t kButtonsUp = 210;
constexpr int16_t kPanCursor = 301;  // the hand shown over the preview

// Composite mode: the skins of the composite in order, and their fills as the rows.
void CollectComposite(CSkinChooserRequest& r, int16_t composite) {
  r.skins.Clear();
  r.skinNumbers.Clear();
  GSHandle records = nullptr;
  // The records arrive in a handle that this function owns and must free. Their number is not
  // reported separately, so it follows from the handle's size divided by the size of one record.
  if (HostInterfaceRequest(HostOps::FourCC("CSKN"), &composite, &records) == NoError && records != nullptr) {
    const auto count = static_cast<int32_t>(BMGetHandleSize(records) / static_cast<GSSize>(sizeof(API_CWallComponent)));
    for (int32_t k = 0; k < count; ++k)
      r.skins.Insert(reinterpret_cast<const API_CWallComponent*>(*records)[k], -1);
    BMKillHandle(&records);
  }
  // Rows and skins share the same index, which lets FillRows read the thickness of row k from
  // skins[k].
  for (int32_t k = 0; k < r.skins.GetCount(); ++k)
    r.skinNumbers.Insert(r.skins[k].fillPat, -1);
}

// Profile mode: a row per hatch of the profile's drawing with its fill, and its outer contour as the
// row's outline; a hatch without a usable polygon keeps its row and gets an empty outline.
void CollectProfile(CSkinChooserRequest& r, int32_t profile) {
  r.skinNumbers.Clear();
  for (int32_t k = 0; k < r.polygons.GetCount(); ++k)
    r.polygons[k].Clear();
  r.polygons.Clear();
  CProfileImage image;
  ZR_List<short> keep;
  keep.Insert(SyHatch, -1);
  keep.Insert(1, -1);
  // When the drawing cannot be read the lists stay empty, and the dialog still opens, without
  // rows.
  if (!ReadProfileDrawing(profile, image, r.extent, &keep))
    return;
  for (int32_t k = 0; k < image.hatches.GetCount(); ++k) {
    r.skinNumbers.Insert(image.hatches[k].fillIdx, -1);
    Geometry::Polygon2DData& polygon = image.hatchPolygons[k];
    // The holes are removed in place, which touches only the local image. The validity test comes
    // first, so an unusable polygon never reaches the removal.
    const bool outer = image.polygonValid[k] && Geometry::RemovePolygon2DDataHoles(&polygon) == NoError;
    AppendPolygonOutline(r, outer ? &polygon : nullptr);
  }
}

void FillRows(CSkinChooserRequest& r) {
  const int16_t dialId = r.dialogId;
  const DGListTabData tabs[3] = {{5, 45}, {50, 210}, {215, 260}};
  DGListSetTabData(dialId, SkinItem::Skins, 3, tabs);
  DGListSetTabUserDrawn(dialId, SkinItem::Skins, 1, true);  // the fill samples
  DGListSetItemHeight(dialId, SkinItem::Skins, 20);
  // Drawing stays off while the rows are replaced, so the list is repainted once at the end and
  // not after each insertion.
  DGDisableDraw(dialId, SkinItem::Skins);
  DGListDeleteItem(dialId, SkinItem::Skins, DG_ALL_ITEMS);
  for (int32_t k = 0; k < r.skinNumbers.GetCount(); ++k) {
    // List rows count from 1 and the lists from 0: skinNumbers[0] is shown in row 1.
    const auto row = static_cast<int16_t>(k + 1);
    DGListInsertItem(dialId, SkinItem::Skins, DG_LIST_BOTTOM);
    DGListSetTabItemText(dialId, SkinItem::Skins, row, 2, ZR_GetAttributeName(r.skinNumbers[k], kFillAttribute).GetText());
    // Only composite skins carry a thickness; for a profile the third column is left blank.
    const bool composite = r.fromProfile == 0 && k < r.skins.GetCount();
    DGListSetTabItemText(dialId, SkinItem::Skins, row, 3,
                         composite ? SkinThicknessText(r.skins[k].fillThick).GetText() : "");
  }
  DGEnableDraw(dialId, SkinItem::Skins);
  DGRedrawItem(dialId, SkinItem::Skins);
}

void Init(CSkinChooserRequest& r) {
  const int16_t dialId = r.dialogId;
  DGSetDialogTitle(dialId, TakeoffString(kTitleList, 19).GetText());
  DGSetItemText(dialId, SkinItem::Enter, TakeoffString(TakeoffMainList, 95).GetText());
  DGSetItemText(dialId, SkinItem::Cancel, TakeoffString(TakeoffMainList, 1).GetText());
  FillRows(r);
  // OnMouseMove and OnIdle serve the preview alone, so their messages are enabled just for a
  // profile. The drag state is cleared because the request may have been used before.
  if (r.fromProfile != 0) {
    r.dragging = r.dragX = r.dragY = 0;
    FitPreview(r, false);
    DGSetItemBackgroundColor(dialId, SkinItem::Preview, 65535, 65535, 65535);
    DGEnableMessage(dialId, SkinItem::Preview, DG_MSG_MOUSEMOVE, 0);
    DGEnableMessage(dialId, DG_ALL_ITEMS, DG_MSG_IDLE, 0);
  }
  // Enter stays disabled until OnChange sees a selected row.
  DGDisableItem(dialId, SkinItem::Enter);
  if (r.fromProfile == 0) {
    for (int16_t item : {SkinItem::Preview, SkinItem::ZoomIn, SkinItem::ShowAll})
      DGHideItem(dialId, item);
    // The buttons move up by the height the dialog loses without the preview: 526 - 316 = 210.
    DGMoveItem(dialId, SkinItem::Enter, 0, -kButtonsUp);
    DGMoveItem(dialId, SkinItem::Cancel, 0, -kButtonsUp);
  }
  DGSetDialogSize(dialId, 0, kWidth, r.fromProfile != 0 ? kProfileHeight : kCompositeHeight);
  DGSetFocus(dialId, DG_NO_ITEM);
}

struct SkinChooserHandler : ZR_DialogHandler<SkinChooserHandler, CSkinChooserRequest> {
  void OnInit() {
    dialog.dialogId = dialId;
    Init(dialog);
  }

  // Returning the item's number closes the dialog, and 0 keeps it open. Zoom, fit and pan
  // therefore all end with 0.
  int16_t OnClick() {
    if (item == SkinItem::Enter || item == SkinItem::Cancel)
      return item;
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(dialId, SkinItem::Preview, &left, &top, &right, &bottom);
    if (item == SkinItem::ZoomIn) {
      ZoomPreviewIn(dialog, right - left, bottom - top);
    } else if (item == SkinItem::ShowAll) {
      FitPreview(dialog, true);
    } else if (item == SkinItem::Preview) {
      DGMousePosData mouse{};
      DGGetMousePosition(dialId, &mouse);
      // Panning works with two clicks and no held button. The first click stores the pointer's
      // position and starts the drag, OnMouseMove then pans along, and the second click applies
      // the remaining movement and ends it.
      if (dialog.dragging == 0) {
        dialog.dragX = mouse.h;
        dialog.dragY = mouse.v;
        dialog.dragging = 1;
      } else {
        PanPreview(dialog, dialog.dragX - mouse.h, dialog.dragY - mouse.v);
        dialog.dragging = 0;
      }
    }
    return 0;
  }

  void OnChange() {
    if (item == SkinItem::Skins) {
      const int16_t row = DGListGetSelected(dialId, SkinItem::Skins);
      // A selection of 0 means no row, which is kept as -1 so that no outline counts as
      // highlighted.
      dialog.highlighted = row > 0 ? row : -1;
      if (row > 0)
        DGEnableItem(dialId, SkinItem::Enter);
      else
        DGDisableItem(dialId, SkinItem::Enter);
      DGRedrawItem(dialId, SkinItem::Preview);
    }
  }

  void OnUpdate() {
    if (item == SkinItem::Preview && dialog.fromProfile != 0)
      DrawPreview(dialog, *MessageData<DGUserUpdateData>());
  }

  void OnListItemUpdate() {
    const auto& cell = *MessageData<DGListItemUpdateData>();
    // Only the first column is drawn here. The row is checked against the list because it becomes
    // the index row - 1 below.
    if (item != SkinItem::Skins || cell.tab != 1 || cell.row < 1 || cell.row > dialog.skinNumbers.GetCount())
      return;
    // 16 pixels wide, centred in the cell, from its top to one pixel above its bottom.
    const auto left = static_cast<int16_t>((cell.left + cell.right) / 2 - 8);
    // For a cell from 5 to 45 the sample starts at 50 / 2 - 8 = 17 and ends at 33.
    const ZR_Rect16 sample{left, cell.top, static_cast<int16_t>(left + 16), static_cast<int16_t>(cell.bottom - 1)};
    const DGUserUpdateData data{dialId, item, cell.drawContext, cell.left, cell.top, cell.right, cell.bottom};
    DrawFillSample(data, dialog.skinNumbers[cell.row - 1], kFillAttribute, &sample);
  }

  void OnIdle() {
    DGMousePosData mouse{};
    DGGetMousePosition(dialId, &mouse);
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(dialId, SkinItem::Preview, &left, &top, &right, &bottom);
    // The right and bottom edges are exclusive, so the cursor does not change on the pixel just
    // past the item.
    if (dialog.fromProfile != 0 && mouse.h >= left && mouse.h < right && mouse.v >= top && mouse.v < bottom)
      DGSetResourceCursor(kPanCursor);
  }

  int16_t OnMouseMove() {
    if (item != SkinItem::Preview)
      return 0;
    const auto& mouse = *MessageData<DGMousePosData>();
    // Each pan covers the step since the last message, so it must come before the stored position
    // is overwritten. Moving from 100 to 130 passes 100 - 130 = -30.
    if (dialog.dragging != 0)
      PanPreview(dialog, dialog.dragX - mouse.h, dialog.dragY - mouse.v);
    dialog.dragX = mouse.h;
    dialog.dragY = mouse.v;
    return 1;
  }

  void OnClose() {
    // The selection is read while the list still exists. On any other item chosen and chosenSkin
    // keep the values they had before the dialog.
    if (item == SkinItem::Enter) {
      dialog.chosen = 0;
      if (const int16_t row = DGListGetSelected(dialId, SkinItem::Skins); row > 0) {
        dialog.chosenSkin = row;
        dialog.chosen = 1;
      }
    }
    dialog.dialogId = 0;
  }
};

}  // namespace

ZR_String SkinThicknessText(double metres) {
  API_WorkingUnitPrefs units{0};
  // The kind of preferences wanted is a plain number passed in the pointer parameter, not an
  // address.
  HostEnvironmentRequest(HostOps::FourCC("GPRF"), &units, reinterpret_cast<void*>(static_cast<intptr_t>(API_PrefsKind_WorkingUnits)));
  DGUnitData format{};
  DGGetUnit(&format);
  // Metres with three decimals, centimetres with one, millimetres whole, and decimal feet otherwise.
  char text[64];
  // A thickness of 0.125 m gives "0.125", "12.5" or "125" for units 0, 1 and 2, and "0.410'" for
  // the others.
  switch (units.lengthUnit) {
    case 0: std::snprintf(text, sizeof text, "%.3f", metres); break;
    case 1: std::snprintf(text, sizeof text, "%.1f", metres * 100.0); break;
    case 2: std::snprintf(text, sizeof text, "%.0f", metres * 1000.0); break;
    default: std::snprintf(text, sizeof text, "%.3f'", metres / 0.3048); break;
  }
  std::string shown(text);
  // The text is formatted with a point first and adapted afterwards, so "12.5" becomes "12,5"
  // where the host uses a decimal comma.
  if (format.decimalSeparator == ',')
    for (char& c : shown)
      if (c == '.')
        c = ',';
  return ZR_String(shown.c_str());
}

bool RunSkinChooser(CSkinChooserRequest& request, const int16_t* compositeRef, const int32_t* profileIndex) {
  // A non-zero profile index takes precedence over a composite. A composite reference of -7
  // collects composite 7; a reference of 0 or above collects nothing and leaves the lists as the
  // caller passed them.
  request.fromProfile = profileIndex != nullptr ? *profileIndex : 0;
  if (request.fromProfile != 0) {
    CollectProfile(request, request.fromProfile);
  } else if (compositeRef != nullptr && *compositeRef < 0) {
    CollectComposite(request, static_cast<int16_t>(-*compositeRef));
  }
  return ZR_ModalDialog(SkinChooserDialogId, &SkinChooserHandler::Callback, reinterpret_cast<DGUserData>(&request), nullptr);
}
