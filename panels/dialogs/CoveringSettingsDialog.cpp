// The covering settings dialog (32500) with its pages, and the lamp settings dialog (32523).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_ItemPainter.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/dg/DG.h"
#include "panels/dialogs/CoveringSettingsDlg.h"
#include "panels/model/CoveringContext.h"
#include "panels/shell/CoveringShell.h"
#include "panels/shell/CoveringStrings.h"
#include "panels/shell/HostAccess.h"

namespace {

// The accessory angle and the two lamp angles are radians in the record and degrees in the fields:
// filling divides by this factor and reading back multiplies by it. A field of 45 is stored as
// about 0.785.
constexpr double kDegree = std::numbers::pi / 180.0;

// Main dialog items.
constexpr int16_t kPanelToggle = 4, kSupportToggle = 5, kBeamToggle = 6, kAccessoryToggle = 7;
constexpr int16_t kManual = 8, kPictureButton = 9, kPreviewTab = 10, kHeightsTab = 11, kPagesTab = 12;
constexpr int16_t kLayer = 15;
// Places of the page ids.
enum Page : std::size_t {
  // The order is relied on by arithmetic in Open: the first three places match pages 1 to 3 of the
  // preview tab, and PanelPage to AccessoryPage match pages 1 to 5 of the pages tab. Moving an
  // entry without changing Open would pair ids with the wrong pages.
  PreviewTwo = 0, PreviewOne = 1, PreviewPart = 2, Heights = 3, PanelPage = 4, ModulePage = 5,
  SupportPage = 6, BeamPage = 7, AccessoryPage = 8
};
// Heights page.
constexpr int16_t kHeightsPicture = 2, kTotal = 3, kThickness = 4, kLevel = 5, kGap = 8;
// Panel and module pages (sizes; the accessory page has its own).
constexpr int16_t kSizeX = 4, kSizeY = 6, kLinkXY = 7, kSizeZ = 9;
// Panel page.
constexpr int16_t kFirstName = 12, kFirstChoose = 13, kFirstMaterial = 15;
constexpr int16_t kSecondName = 17, kSecondChoose = 18, kSecondMaterial = 20, kSecondInUse = 21;
// The type items stand in for the first and second panel items when coveringMode is 0.
// FillPanelPage empties and hides whichever set does not apply, so ReadBack has to read the set of
// the current mode.
constexpr int16_t kTypeNameLock = 22, kTypeName = 24, kTypeChoose = 25, kTypeMaterialLock = 26, kTypeMaterial = 28;
// Module page.
constexpr int16_t kModuleName = 12, kModuleChoose = 13, kModuleLock = 14, kTypeModuleName = 16, kTypeModuleChoose = 17;
constexpr int16_t kMaterialScroll = 19;
// The module page has three visible rows for a longer material list. Entry n of this array and
// entry n of kRowChooser belong to the same row, and the scroll position gives the list index of
// the top one.
constexpr int16_t kRowSwatch[3] = {20, 22, 24};
constexpr int16_t kRowChooser[3] = {21, 23, 25};
// Support and beam pages.
constexpr int16_t kPartName = 3, kPartChoose = 4, kMaterial1 = 6, kMaterial2 = 8, kEnable = 9, kEnableText = 10;
// Accessory page.
constexpr int16_t kAccX = 6, kAccY = 8, kAccLink = 9, kAccZ = 11, kLampButton = 12, kAccMaterial1 = 14,
                  kAccMaterial2 = 16, kAccOffsetX = 20, kAccAngle = 22, kAccOffsetY = 24, kAccResolution = 26;
// The icon also serves as state: Clicked opens the lamp dialog when the button carries kLampIcon,
// so whoever changes the accessory part must set the icon too.
constexpr int16_t kLampIcon = 32569, kNoLampIcon = 32568;

using Dlg = CoveringSettingsDlg;

// The ids are filled by Open and set back to 0 when the main dialog closes, so the result is
// meaningful between those two points.
int16_t PageId(const Dlg& d, Page page) { return d.pageIds[page]; }

void SetText(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, CoveringText(CoveringDialogTexts, entry).GetText());
}

void EnableIf(int16_t dialId, int16_t item, bool on) {
  if (on)
    DGEnableItem(dialId, item);
  else
    DGDisableItem(dialId, item);
}

void ShowIf(int16_t dialId, int16_t item, bool on) {
  if (on)
    DGShowItem(dialId, item);
  else
    DGHideItem(dialId, item);
}

bool IsOn(int16_t dialId, int16_t item) { return DGGetItemValLong(dialId, item) != 0; }

// The buffer starts zeroed, so the result is an empty string if nothing is written into it. Its
// 256 bytes include the terminator.
ZR_String ItemText(int16_t dialId, int16_t item) {
  char text[256] = {};
  DGGetItemText(dialId, item, text, sizeof text);
  return ZR_String(text);
}

// Setup kind 11 is used for the material choosers of all pages, as kind 12 is for the layer item
// in Open.
void SetMaterialChooser(int16_t dialId, int16_t item, int16_t material) {
  ZR_HostSetupItem(dialId, item, 11);
  DGSetItemValLong(dialId, item, material);
}

// --- The set-if-changed rule of the read-back -------------------------------------------------------

void StoreShort(Dlg& d, int32_t section, int32_t code, int32_t value) {
  // The value is narrowed before the comparison, so what is compared is exactly what would be
  // stored. The mask bit is set just when the record really changes, which lets the caller tell
  // edited values from untouched ones.
  const auto v = static_cast<int16_t>(value);
  if (d.data.GetShort(section, code) == v)
    return;
  d.data.SetShort(section, code, v);
  d.mask.Set(section, code);
}

// The comparison is exact, without a tolerance: the smallest difference between field and record
// counts as an edit and sets the mask bit.
void StoreDouble(Dlg& d, int32_t section, int32_t code, double value) {
  if (d.data.GetDouble(section, code) == value)
    return;
  d.data.SetDouble(section, code, value);
  d.mask.Set(section, code);
}

bool SameText(const ZR_String& a, const ZR_String& b) { return std::strcmp(a.GetText(), b.GetText()) == 0; }

// Code 0 is the name in the panel, module, support, beam and accessory sections. In the general
// section code 0 is the layer, so this function is not for that one.
void StoreName(Dlg& d, int32_t section, const ZR_String& name) {
  if (SameText(d.data.GetName(section), name))
    return;
  d.data.SetName(section, name);
  d.mask.Set(section, 0);
}

// --- Previews -----------------------------------------------------------------------------------------

int32_t PartIndex(const ZR_String& name) {
  // An empty name is not looked up and gives -1. Callers treat any index of 0 or less as no part:
  // ShowPartPreview falls back to a stock picture and FillModulePage skips reading the parameters.
  return name.GetLength() > 0 ? ZR_FindLibPart(name.GetText(), ZR_LibPartTypeObject) : -1;
}

// The two mode tests come first because the second panel's check box has a meaning just for a
// covering made of panels; in the other modes it is not consulted.
bool UsesTwoPanels(const Dlg& d) {
  return d.coveringMode != 0 && d.panelMode != 0 && IsOn(PageId(d, PanelPage), kSecondInUse);
}

// The preview page that fits the toggle that is on, its user items redrawn.
void ChoosePreview(const Dlg& d) {
  // Reads the toggles and the second panel's check box from the dialog, so both must hold their
  // new values before the call. The redraw requests come back through Update to DrawPreview, which
  // picks the part for each user item.
  const int16_t main = d.dialogId;
  if (IsOn(main, kPanelToggle)) {
    if (UsesTwoPanels(d)) {
      DGTabControlSelectPage(main, kPreviewTab, 1);
      DGRedrawItem(PageId(d, PreviewTwo), 7);
      DGRedrawItem(PageId(d, PreviewTwo), 8);
    } else {
      DGTabControlSelectPage(main, kPreviewTab, 2);
      DGRedrawItem(PageId(d, PreviewOne), 6);
    }
    return;
  }
  DGTabControlSelectPage(main, kPreviewTab, 3);
  DGRedrawItem(PageId(d, PreviewPart), 4);
}

// Finds which part name belongs to the item being drawn and leaves the item alone when none does.
// Names come from the dialog object, not from the text fields, so code that changes a part must
// update the object before it asks for a redraw.
void DrawPreview(const Dlg& d, int16_t dialId, int16_t item, const DGUserUpdateData* update) {
  const int16_t main = d.dialogId;
  const ZR_String* name = nullptr;
  const ZR_String& ownPart = d.panelMode != 0 ? d.panelName : d.moduleName;
  if (dialId == PageId(d, PreviewPart) && item == 4) {
    if (IsOn(main, kSupportToggle))
      name = &d.supportName;
    else if (IsOn(main, kBeamToggle))
      name = &d.beamName;
    else if (IsOn(main, kAccessoryToggle))
      name = &d.accessoryName;
  } else if ((dialId == PageId(d, PreviewOne) && item == 6) || (dialId == PageId(d, PreviewTwo) && item == 7)) {
    if (IsOn(main, kPanelToggle))
      name = &ownPart;
  } else if (dialId == PageId(d, PreviewTwo) && item == 8) {
    // The second picture repeats the first panel while the second one is not in use.
    if (d.coveringMode != 0 && IsOn(main, kPanelToggle))
      name = IsOn(PageId(d, PanelPage), kSecondInUse) ? &d.secondName : &d.panelName;
  }
  if (name != nullptr)
    ShowPartPreview(update, PartIndex(*name));
}

// --- Module materials ---------------------------------------------------------------------------------

// The module part's own materials ("materiali"), with chosen also its chosen ones ("materiali2"), and its
// material count ("enne_materiali"); what cannot be read stays.
void ReadModuleMaterials(Dlg& d, GSHandle params, bool chosen) {
  // Runs in two situations: on opening, with chosen false, so that the user's stored choices
  // survive, and after a new part is picked, with chosen true, so that the part's defaults replace
  // them.
  ZR_ParamAccessor accessor(params, true, true);
  auto readArray = [&](const char* name, std::array<int16_t, ModuleMaterialCount>& out) {
    ZR_List<int16_t> values;
    int32_t dim1 = 0, dim2 = 0;
    if (!accessor.TransferShortArray(values, dim1, dim2, name, 0))
      return;
    // Copying stops at the shorter of the two lengths, so a part with a longer array cannot write
    // past the fixed one, and a shorter array leaves the remaining entries as they were.
    for (int32_t i = 0; i < values.GetCount() && i < ModuleMaterialCount; ++i)
      out[static_cast<std::size_t>(i)] = values[i];
  };
  readArray("materiali", d.partMaterials);
  if (chosen)
    readArray("materiali2", d.chosenMaterials);
  int32_t count = 0;
  if (accessor.TransferLong(count, "enne_materiali", 0))
    d.moduleMaterialCount = count;
}

void ShowMaterialRows(const Dlg& d, int32_t first) {
  const int16_t page = PageId(d, ModulePage);
  for (int32_t row = 0; row < 3; ++row) {
    // Maps a row to its list index: with first 2, the rows show entries 2, 3 and 4. The loop ends
    // at the first index past the material count or the array; SetUpMaterialList has hidden the
    // rows that have no entry.
    const int32_t index = first + row;
    if (index >= d.moduleMaterialCount || index >= ModuleMaterialCount)
      break;
    DGRedrawItem(page, kRowSwatch[row]);
    DGSetItemValLong(page, kRowChooser[row], d.chosenMaterials[static_cast<std::size_t>(index)]);
  }
}

void SetUpMaterialList(const Dlg& d) {
  const int16_t page = PageId(d, ModulePage);
  // The count comes from the settings or from a library part and may be negative or larger than
  // the array, so it is clamped before it decides the rows and the scroll range.
  const int32_t count = std::clamp(d.moduleMaterialCount, 0, ModuleMaterialCount);
  for (int32_t row = 0; row < 3; ++row) {
    ShowIf(page, kRowSwatch[row], row < count);
    ShowIf(page, kRowChooser[row], row < count);
  }
  DGSetItemMinLong(page, kMaterialScroll, 0);
  // The maximum is the last position at which all three rows are filled. With 5 materials it is 2,
  // showing entries 2, 3 and 4; with 2 materials it is 0, the third row is hidden and the scroll
  // bar is disabled.
  DGSetItemMaxLong(page, kMaterialScroll, count >= 3 ? count - 3 : 0);
  DGSetItemValLong(page, kMaterialScroll, 0);
  EnableIf(page, kMaterialScroll, count >= 3);
  ShowMaterialRows(d, 0);
}

// The swatch shows the colour of the part's own material, while the chooser beside it holds the
// material chosen in its place. The scroll position is read at drawing time, so a redraw after
// scrolling shows the right entry. If the colour cannot be had, nothing is drawn.
void DrawMaterialSwatch(const Dlg& d, int16_t row, const DGUserUpdateData* update) {
  const int32_t index = DGGetItemValLong(PageId(d, ModulePage), kMaterialScroll) + row;
  if (index < 0 || index >= ModuleMaterialCount)
    return;
  API_RGBColor colour{};
  if (GetMaterialColor(d.partMaterials[static_cast<std::size_t>(index)], colour.f_red, colour.f_green,
                       colour.f_blue) != NoError)
    return;
  ZR_DrawColorSwatch(update, colour, nullptr);
}

// --- Filling the pages --------------------------------------------------------------------------------

void FillHeights(const Dlg& d) {
  const int16_t page = PageId(d, Heights);
  DGSetItemPicture(page, kHeightsPicture, d.floor != 0 ? 32562 : 32563);
  if (d.coveringMode != 0) {
    DGSetItemValDouble(page, kThickness, d.data.thickness);
    // Under these two command codes the level is worked out from the current element head instead
    // of being taken from the settings. ReadBack makes the same test to mark the level as set, so
    // the two conditions must be kept alike.
    const bool cover = Covering.commandCode == 3 || Covering.commandCode == 4;
    DGSetItemValDouble(page, kLevel,
                       cover ? Dlg::CoverCommandLevel(Covering.elementHead, d.floor != 0, d.data.thickness)
                             : d.data.elevation);
  } else {
    // With coveringMode 0 the thickness field shows the level value of the panel or module
    // section, and ReadBack returns it to the same section under code 1.
    DGSetItemValDouble(page, kThickness, d.panelMode != 0 ? d.data.panel.level : d.data.module.level);
    DGSetItemValDouble(page, kLevel, d.data.elevation);
    DGDisableItem(page, kLevel);
    DGDisableItem(page, kGap);
  }
  DGSetItemValDouble(page, kGap, d.data.gap);
  ShowIf(page, kTotal, d.floor == 0);
}

// Adds the numbers in the two height fields, not those of the record, so it must run after
// FillHeights and after each edit of either field. The sum is formatted as a length in the host's
// current unit: 0.02 and 2.5 give 2.52 before the conversion.
void WriteTotal(const Dlg& d) {
  const int16_t page = PageId(d, Heights);
  DGUnitData unit{};
  DGGetUnit(&unit);
  char text[64] = {};
  DGDoubleToStringUnit(&unit, DGGetItemValDouble(page, kThickness) + DGGetItemValDouble(page, kLevel),
                       DG_ET_LENGTH, text, sizeof text);
  DGSetItemText(page, kTotal, text);
}

void SetSizeLabels(int16_t page, int16_t x, int16_t y, int16_t z) {
  SetText(page, x, 2);
  SetText(page, y, 3);
  SetText(page, z, 4);
}

void FillSizes(const Dlg& d, int16_t page) {
  SetSizeLabels(page, 3, 5, 8);
  DGSetItemValDouble(page, kSizeX, d.data.sizeX);
  DGSetItemValDouble(page, kSizeY, d.data.sizeY);
  DGSetItemValDouble(page, kSizeZ, d.data.sizeZ);
  // Without a covering the sizes are for display: the fields are disabled, the link is hidden, and
  // ReadBack does not read them on either page.
  if (d.coveringMode == 0) {
    for (int16_t item : {kSizeX, kSizeY, kSizeZ})
      DGDisableItem(page, item);
    DGHideItem(page, kLinkXY);
  }
}

// The text is cleared as well as hidden, so an item that does not belong to the current mode keeps
// no old value.
void EmptyAndHide(int16_t page, std::initializer_list<int16_t> items) {
  for (int16_t item : items) {
    DGSetItemText(page, item, "");
    DGHideItem(page, item);
  }
}

// Shows one of two layouts on the same page. For a covering there are two panels, each with name
// and material; otherwise there is a single panel whose name and material can be locked, and a
// lock disables the matching chooser.
void FillPanelPage(Dlg& d) {
  const int16_t page = PageId(d, PanelPage);
  FillSizes(d, page);
  if (d.coveringMode != 0) {
    DGSetItemText(page, kFirstName, d.panelName.GetText());
    DGSetItemText(page, kSecondName, d.secondName.GetText());
    SetMaterialChooser(page, kFirstMaterial, d.data.panel.material);
    SetMaterialChooser(page, kSecondMaterial, d.second.material);
    DGSetItemValLong(page, kSecondInUse, d.data.doublePanels != 0 ? 1 : 0);
    // Seeds the kept values from the settings, so that switching the second panel on for the first
    // time has something to restore even if it was off when the dialog opened.
    d.keptSecondName = d.secondName;
    d.keptSecondMaterial = d.second.material;
    if (d.data.doublePanels == 0) {
      DGDisableItem(page, kSecondChoose);
      DGDisableItem(page, kSecondMaterial);
    }
    // The numbers run from kTypeNameLock to kTypeMaterial and take in the items between them that
    // have no constant here. New items on this page need adding to this list or to the one at the
    // end of the function.
    EmptyAndHide(page, {22, 23, 24, 25, 26, 27, 28});
    return;
  }
  DGSetItemText(page, kTypeName, d.panelName.GetText());
  SetMaterialChooser(page, kTypeMaterial, d.data.panel.material);
  DGSetItemValLong(page, kTypeNameLock, d.data.panel.nameLock != 0 ? 1 : 0);
  DGSetItemValLong(page, kTypeMaterialLock, d.data.panel.materialLock != 0 ? 1 : 0);
  EnableIf(page, kTypeChoose, d.data.panel.nameLock == 0);
  EnableIf(page, kTypeMaterial, d.data.panel.materialLock == 0);
  EmptyAndHide(page, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, kLinkXY});
}

void FillModulePage(Dlg& d) {
  const int16_t page = PageId(d, ModulePage);
  FillSizes(d, page);
  for (int16_t item : kRowChooser)
    ZR_HostSetupItem(page, item, 11);
  if (d.coveringMode != 0) {
    DGSetItemText(page, kModuleName, d.moduleName.GetText());
    EmptyAndHide(page, {kModuleLock, 15, kTypeModuleName, kTypeModuleChoose});
  } else {
    DGSetItemText(page, kTypeModuleName, d.moduleName.GetText());
    DGSetItemValLong(page, kModuleLock, d.data.module.nameLock != 0 ? 1 : 0);
    EnableIf(page, kTypeModuleChoose, d.data.module.nameLock == 0);
    EmptyAndHide(page, {11, kModuleName, kModuleChoose});
  }
  // The part's own materials, so that the rows show their swatches.
  const int32_t index = PartIndex(d.moduleName);
  // The handle is filled by the host and freed below as soon as the materials are read. If the
  // part is not found or its parameters cannot be had, the count from the settings stays in use.
  GSHandle params = nullptr;
  if (index > 0 && HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params) == NoError) {
    // Passing false keeps the chosen materials that came with the settings. The material count is
    // still replaced by the part's own, and ReadBack marks it as changed if it then differs from
    // the record.
    ReadModuleMaterials(d, params, false);
    HostLibPartParamsFree(&params);
  }
  SetUpMaterialList(d);
}

// Serves both the support and the beam page, which share their item numbers; the section, the name
// and the picture are what differ.
void FillStructurePage(const Dlg& d, Page which) {
  const int16_t page = PageId(d, which);
  const StructureSection& s = which == SupportPage ? d.data.support : d.data.beam;
  DGSetItemPicture(page, 2, d.floor != 0 ? (which == SupportPage ? 32526 : 32527)
                                         : (which == SupportPage ? 32580 : 32581));
  DGSetItemText(page, kPartName, (which == SupportPage ? d.supportName : d.beamName).GetText());
  SetMaterialChooser(page, kMaterial1, s.material1);
  SetMaterialChooser(page, kMaterial2, s.material2);
  DGSetItemValLong(page, kEnable, s.show != 0 ? 1 : 0);
  SetText(page, kEnableText, 40);
}

void FillAccessoryPage(const Dlg& d) {
  const int16_t page = PageId(d, AccessoryPage);
  const AccessorySection& a = d.data.accessory;
  DGSetItemText(page, kPartName, d.accessoryName.GetText());
  SetSizeLabels(page, 5, 7, 10);
  SetText(page, 18, 41);
  SetText(page, 19, 42);
  SetText(page, 23, 43);
  DGSetItemValDouble(page, kAccX, a.sizeX);
  DGSetItemValDouble(page, kAccY, a.sizeY);
  DGSetItemValDouble(page, kAccZ, a.sizeZ);
  DGSetItemValDouble(page, kAccOffsetX, a.offsetX);
  DGSetItemValDouble(page, kAccOffsetY, a.offsetY);
  DGSetItemValDouble(page, kAccAngle, a.angle / kDegree);
  SetMaterialChooser(page, kAccMaterial1, a.material1);
  SetMaterialChooser(page, kAccMaterial2, a.material2);
  DGSetItemValLong(page, kAccResolution, a.resolution);
  // For a floor the lamp button is hidden. For a ceiling without a covering its icon tells whether
  // the current accessory is a lamp, which Clicked later relies on.
  if (d.floor != 0)
    DGHideItem(page, kLampButton);
  else if (d.coveringMode == 0)
    DGSetItemIcon(page, kLampButton, IsCeilingLampPart(d.accessoryName.GetText()) ? kLampIcon : kNoLampIcon);
}

void Open(Dlg& d, int16_t dialId) {
  // The dialog id and the page ids must be in place before anything else, because the fill
  // functions find their pages through them. OnInit also takes a nonzero dialog id as the sign
  // that this has already run.
  d.dialogId = dialId;
  for (int16_t k = 1; k <= 3; ++k)
    d.pageIds[static_cast<std::size_t>(PreviewTwo + k - 1)] = DGTabControlGetTabPageId(dialId, kPreviewTab, k);
  d.pageIds[Heights] = DGTabControlGetTabPageId(dialId, kHeightsTab, 1);
  for (int16_t k = 1; k <= 5; ++k)
    d.pageIds[static_cast<std::size_t>(PanelPage + k - 1)] = DGTabControlGetTabPageId(dialId, kPagesTab, k);
  DGSetDialogTitle(dialId, CoveringText(CoveringDialogTitles, 6).GetText());
  DGSetItemText(dialId, DG_OK, "OK");
  SetText(dialId, DG_CANCEL, 1);
  ZR_HostSetupItem(dialId, kLayer, 12);
  DGSetItemValLong(dialId, kLayer, d.data.layer);
  DGSetItemValLong(dialId, kPanelToggle, 1);
  for (int16_t item : {kSupportToggle, kBeamToggle, kAccessoryToggle})
    DGSetItemValLong(dialId, item, 0);
  if (d.floor == 0) {
    DGSetItemIcon(dialId, kSupportToggle, 32564);
    DGSetItemIcon(dialId, kBeamToggle, 32565);
    DGSetItemIcon(dialId, kAccessoryToggle, d.coveringMode != 0 ? 32567 : 32566);
  } else if (d.coveringMode != 0) {
    DGSetItemIcon(dialId, kAccessoryToggle, 32545);
  }
  DGTabControlSelectPage(dialId, kPagesTab, d.panelMode != 0 ? 1 : 2);
  FillHeights(d);
  FillPanelPage(d);
  FillModulePage(d);
  FillStructurePage(d, SupportPage);
  FillStructurePage(d, BeamPage);
  FillAccessoryPage(d);
  // This and the preview come after the pages are filled: the total is computed from the height
  // fields, and the choice of preview page reads the second panel's check box.
  if (d.floor == 0)
    WriteTotal(d);
  ChoosePreview(d);
  DGSetFocus(PageId(d, Heights), kThickness);
}

// --- Changes ------------------------------------------------------------------------------------------

void SelectPage(Dlg& d, int16_t clicked) {
  const int16_t main = d.dialogId;
  // A covering has no accessory page to show, so the toggle is put back off and the page shown
  // before stays, together with its own toggle.
  if (clicked == kAccessoryToggle && d.coveringMode != 0) {
    DGSetItemValLong(main, kAccessoryToggle, 0);
    return;
  }
  // Makes the four toggles act as one group: the clicked one is on even if the click had just
  // switched it off, and the other three go off.
  for (int16_t item : {kPanelToggle, kSupportToggle, kBeamToggle, kAccessoryToggle})
    DGSetItemValLong(main, item, item == clicked ? 1 : 0);
  // The panel toggle leads to page 1 or 2, depending on the mode. For the rest the page number
  // follows from the item number: support 5 gives page 3, beam 6 gives 4 and accessory 7 gives 5.
  const int16_t page = clicked == kPanelToggle ? (d.panelMode != 0 ? 1 : 2) : static_cast<int16_t>(clicked - 2);
  DGTabControlSelectPage(main, kPagesTab, page);
  ChoosePreview(d);
}

// X and Y stay equal while their link is on.
void KeepLinked(int16_t page, int16_t item, int16_t x, int16_t y, int16_t link) {
  // Switching the link on copies X to Y; later an edit of either field is copied to the other.
  // With X 0.6 and Y 0.4, linking makes Y 0.6, and then typing 0.5 in Y makes X 0.5.
  if (!IsOn(page, link))
    return;
  if (item == x || item == link)
    DGSetItemValDouble(page, y, DGGetItemValDouble(page, x));
  else if (item == y)
    DGSetItemValDouble(page, x, DGGetItemValDouble(page, y));
}

// While the second panel is off, its name and material mirror the first panel and its controls are
// disabled. The user's own choice is set aside when it is switched off and brought back when it is
// switched on, so toggling the box loses nothing.
void SecondPanelSwitched(Dlg& d) {
  const int16_t page = PageId(d, PanelPage);
  if (IsOn(page, kSecondInUse)) {
    DGEnableItem(page, kSecondChoose);
    DGEnableItem(page, kSecondMaterial);
    d.secondName = d.keptSecondName;
    DGSetItemText(page, kSecondName, d.secondName.GetText());
    DGSetItemValLong(page, kSecondMaterial, d.keptSecondMaterial);
  } else {
    d.keptSecondName = d.secondName;
    // The material is taken from the chooser because an edit there is not copied to the dialog
    // object before OK. It has to be read before the chooser is overwritten with the first panel's
    // material.
    d.keptSecondMaterial = static_cast<int16_t>(DGGetItemValLong(page, kSecondMaterial));
    d.secondName = d.panelName;
    DGSetItemText(page, kSecondName, d.panelName.GetText());
    DGSetItemValLong(page, kSecondMaterial, DGGetItemValLong(page, kFirstMaterial));
    DGDisableItem(page, kSecondChoose);
    DGDisableItem(page, kSecondMaterial);
  }
  ChoosePreview(d);
}

// A default parameter of a chosen part, when it can be read.
bool ReadDefault(GSHandle params, const char* name, double& value) {
  ZR_ParamAccessor accessor(params, true, true);
  return accessor.TransferDouble(value, name, 0);
}

void SetDefaultDouble(GSHandle params, const char* name, int16_t page, int16_t item, double factor = 1.0) {
  double value = 0.0;
  if (ReadDefault(params, name, value))
    DGSetItemValDouble(page, item, value * factor);
}

// The parameter is read as a floating-point number and rounded to the nearest whole one, so a
// value such as 2.9999 becomes 3 and not 2.
void SetDefaultLong(GSHandle params, const char* name, int16_t page, int16_t item) {
  double value = 0.0;
  if (ReadDefault(params, name, value))
    DGSetItemValLong(page, item, static_cast<int32_t>(std::lround(value)));
}

ZR_String ChosenName(int32_t index) {
  ZR_String name("");
  GetLibPartNameChecked(index, name);
  return name;
}

// Loads a newly chosen accessory's defaults into the page. Values that have a field go into that
// field and reach the record through ReadBack; the lamp values have no field on this page and go
// straight into the record. A parameter that cannot be read leaves its target as it was.
void AccessoryChosen(Dlg& d, int32_t index, GSHandle params) {
  const int16_t page = PageId(d, AccessoryPage);
  ZR_String name = ChosenName(index);
  bool lamp = IsCeilingLampPart(name.GetText());
  if (std::strcmp(name.GetText(), "000_CL") == 0) {
    // The empty lamp stands for no accessory at all.
    name = ZR_String("000_C");
    lamp = false;
  }
  d.accessoryName = name;
  DGSetItemText(page, kPartName, name.GetText());
  SetDefaultDouble(params, "A", page, kAccX);
  // With the link on, Y follows the new X and the part's own default for "B" is passed over, so
  // the pair stays equal.
  if (IsOn(page, kAccLink))
    DGSetItemValDouble(page, kAccY, DGGetItemValDouble(page, kAccX));
  else
    SetDefaultDouble(params, "B", page, kAccY);
  SetDefaultDouble(params, "ZZYZX", page, kAccZ);
  SetDefaultLong(params, "material_1", page, kAccMaterial1);
  SetDefaultLong(params, "material_2", page, kAccMaterial2);
  SetDefaultDouble(params, "X_offset", page, kAccOffsetX);
  SetDefaultDouble(params, "Y_offset", page, kAccOffsetY);
  // The accessory parts keep their angle in degrees, as the field shows it.
  SetDefaultDouble(params, "angle", page, kAccAngle);
  SetDefaultLong(params, "elem_resolution", page, kAccResolution);
  AccessorySection& a = d.data.accessory;
  if (lamp) {
    struct LampValue {
      const char* name;
      int32_t code;
    };
    static const LampValue kLampValues[] = {{"angle1", 10},        {"angle2", 11}, {"intensita", 12},
                                            {"angle_falloff", 13}, {"distance_falloff", 14},
                                            {"rosso", 15},         {"verde", 16},  {"blu", 17},
                                            {"distance2", 18},     {"ON_OFF", 20}, {"ombre", 21}};
    for (const LampValue& v : kLampValues) {
      double value = 0.0;
      if (!ReadDefault(params, v.name, value))
        continue;
      // Splits the table by stored type. Codes 12, 20 and 21 are whole numbers and are rounded
      // into shorts; codes 10, 11 and 13 to 18 are kept as doubles.
      if (v.code == 12 || v.code >= 19)
        d.data.SetShort(SectionAccessory, v.code, static_cast<int16_t>(std::lround(value)));
      else
        d.data.SetDouble(SectionAccessory, v.code, value);
    }
    a.isLamp = 1;
  } else {
    a.isLamp = 0;
  }
  if (d.floor == 0)
    DGSetItemIcon(page, kLampButton, lamp ? kLampIcon : kNoLampIcon);
  ChoosePreview(d);
}

// A folder button: the part of the page's kind chosen in the host's object settings dialog.
void ChoosePart(Dlg& d, int16_t dialId, int16_t item) {
  // Item numbers repeat from page to page: 4 is the choose button on the support page but the X
  // size on the panel page. That is why each test checks the page id together with the item. A
  // click that matches no case leaves current null and ends the function.
  int32_t kind = -1;
  ZR_String* current = nullptr;
  if (dialId == PageId(d, PanelPage) && (item == kFirstChoose || item == kSecondChoose || item == kTypeChoose)) {
    kind = PartPanel;
    // current points at the dialog's own name, so assigning through it further down updates the
    // name that DrawPreview and the later steps use.
    current = item == kSecondChoose ? &d.secondName : &d.panelName;
  } else if (dialId == PageId(d, ModulePage) && (item == kModuleChoose || item == kTypeModuleChoose)) {
    kind = PartModule;
    current = &d.moduleName;
  } else if (dialId == PageId(d, SupportPage) && item == kPartChoose) {
    kind = PartSupport;
    current = &d.supportName;
  } else if (dialId == PageId(d, BeamPage) && item == kPartChoose) {
    kind = PartBeam;
    current = &d.beamName;
  } else if (dialId == PageId(d, AccessoryPage) && item == kPartChoose && d.coveringMode == 0) {
    // The accessory can be changed just when no covering is being edited, in line with SelectPage
    // and ReadBack.
    kind = PartAccessory;
    current = &d.accessoryName;
  }
  if (current == nullptr)
    return;
  int32_t index = -1;
  // The chooser hands over the parameters of the chosen part. The branches below only read them,
  // and they are freed once at the end, so a new branch must not return early.
  GSHandle params = nullptr;
  if (!ChooseSubtypePart(kind, d.floor != 0, current->GetText(), index, &params))
    return;
  if (kind == PartAccessory) {
    AccessoryChosen(d, index, params);
  } else if (kind == PartPanel) {
    const ZR_String name = ChosenName(index);
    const bool second = item == kSecondChoose;
    const int16_t nameItem = second ? kSecondName : (item == kTypeChoose ? kTypeName : kFirstName);
    const int16_t materialItem = second ? kSecondMaterial : (item == kTypeChoose ? kTypeMaterial : kFirstMaterial);
    *current = name;
    DGSetItemText(dialId, nameItem, name.GetText());
    SetDefaultLong(params, "material_1", dialId, materialItem);
    // While the second panel is not in use it follows the first, name and material alike. The
    // first material field has just received the part's default, so the copy has to come after
    // that step.
    if (item == kFirstChoose && !IsOn(dialId, kSecondInUse)) {
      d.secondName = name;
      DGSetItemText(dialId, kSecondName, name.GetText());
      DGSetItemValLong(dialId, kSecondMaterial, DGGetItemValLong(dialId, kFirstMaterial));
    }
    ChoosePreview(d);
  } else if (kind == PartModule) {
    *current = ChosenName(index);
    DGSetItemText(dialId, item == kModuleChoose ? kModuleName : kTypeModuleName, current->GetText());
    // Passing true replaces the chosen materials with those of the new part, since choices made
    // for the previous part need not fit it. The list is then set up again for the new count and
    // scrolled back to the top.
    ReadModuleMaterials(d, params, true);
    SetUpMaterialList(d);
    ChoosePreview(d);
  } else {
    *current = ChosenName(index);
    DGSetItemText(dialId, kPartName, current->GetText());
    SetDefaultLong(params, "material_1", dialId, kMaterial1);
    SetDefaultLong(params, "material_2", dialId, kMaterial2);
    ChoosePreview(d);
  }
  if (params != nullptr)
    HostLibPartParamsFree(&params);
}

// Each page handles its own items and returns, because the same item number means different things
// on different pages.
void Changed(Dlg& d, int16_t dialId, int16_t item) {
  if (dialId == d.dialogId) {
    if (item >= kPanelToggle && item <= kAccessoryToggle)
      SelectPage(d, item);
    return;
  }
  if (dialId == PageId(d, Heights)) {
    if (item == kThickness || item == kLevel)
      WriteTotal(d);
    return;
  }
  if (dialId == PageId(d, PanelPage)) {
    KeepLinked(dialId, item, kSizeX, kSizeY, kLinkXY);
    if (item == kSecondInUse)
      SecondPanelSwitched(d);
    else if (item == kFirstMaterial && !IsOn(dialId, kSecondInUse))
      DGSetItemValLong(dialId, kSecondMaterial, DGGetItemValLong(dialId, kFirstMaterial));
    else if (item == kTypeNameLock)
      EnableIf(dialId, kTypeChoose, !IsOn(dialId, kTypeNameLock));
    else if (item == kTypeMaterialLock)
      EnableIf(dialId, kTypeMaterial, !IsOn(dialId, kTypeMaterialLock));
    return;
  }
  if (dialId == PageId(d, ModulePage)) {
    KeepLinked(dialId, item, kSizeX, kSizeY, kLinkXY);
    if (item == kModuleLock)
      EnableIf(dialId, kTypeModuleChoose, !IsOn(dialId, kModuleLock));
    // A choice is stored in the array at once because the three choosers are reused for other
    // entries on scrolling and would otherwise lose it. With the scroll at 4, an edit in the
    // second row goes to entry 5.
    for (int32_t row = 0; row < 3; ++row) {
      const int32_t index = DGGetItemValLong(dialId, kMaterialScroll) + row;
      if (item == kRowChooser[row] && index < ModuleMaterialCount)
        d.chosenMaterials[static_cast<std::size_t>(index)] = static_cast<int16_t>(DGGetItemValLong(dialId, item));
    }
    return;
  }
  if ((dialId == PageId(d, SupportPage) || dialId == PageId(d, BeamPage)) && item == kEnable) {
    // Switching the part off disables its chooser and its materials. ReadBack follows the same
    // rule and leaves their stored values untouched.
    const bool on = IsOn(dialId, kEnable);
    for (int16_t other : {kPartChoose, kMaterial1, kMaterial2})
      EnableIf(dialId, other, on);
    return;
  }
  if (dialId == PageId(d, AccessoryPage) && d.coveringMode == 0)
    KeepLinked(dialId, item, kAccX, kAccY, kAccLink);
}

void Clicked(Dlg& d, int16_t dialId, int16_t item) {
  if (dialId == d.dialogId) {
    if (item == kManual)
      CoveringOpenManual();
    else if (item == kPictureButton)
      ShowPictureDialog(32509);
    return;
  }
  if (dialId == PageId(d, AccessoryPage) && item == kLampButton) {
    // The icon is the test for a lamp part, so the lamp dialog opens only for an accessory that
    // has lamp settings.
    if (d.coveringMode == 0 && DGGetItemIcon(dialId, kLampButton) == kLampIcon)
      LampSettingsDlg(d);
    return;
  }
  ChoosePart(d, dialId, item);
}

// --- Read-back ----------------------------------------------------------------------------------------

void ReadBack(Dlg& d) {
  const int16_t main = d.dialogId;
  StoreShort(d, SectionGeneral, 0, DGGetItemValLong(main, kLayer));

  const int16_t heights = PageId(d, Heights);
  StoreDouble(d, SectionGeneral, 3, DGGetItemValDouble(heights, kGap));
  const double thickness = DGGetItemValDouble(heights, kThickness);
  const double level = DGGetItemValDouble(heights, kLevel);
  if (d.coveringMode != 0) {
    StoreDouble(d, SectionGeneral, 1, thickness);
    if (Covering.commandCode == 3 || Covering.commandCode == 4) {
      // A new covering always takes the level it was shown with.
      d.data.elevation = level;
      d.mask.Set(SectionGeneral, 2);
    } else {
      StoreDouble(d, SectionGeneral, 2, level);
    }
  } else {
    StoreDouble(d, d.panelMode != 0 ? SectionPanel : SectionModule, 1, thickness);
    StoreDouble(d, SectionGeneral, 2, level);
  }

  if (d.panelMode != 0) {
    const int16_t page = PageId(d, PanelPage);
    if (d.coveringMode != 0) {
      StoreName(d, SectionPanel, ItemText(page, kFirstName));
      const ZR_String second = ItemText(page, kSecondName);
      // The second panel is held outside the settings record and has its own flags. They are
      // indexed by the codes of the panel section: 0 for the name and 2 for the material.
      if (!SameText(second, d.second.name)) {
        d.second.name = second;
        d.secondFlags[0] = 1;
      }
      StoreDouble(d, SectionGeneral, 4, DGGetItemValDouble(page, kSizeX));
      StoreDouble(d, SectionGeneral, 5, DGGetItemValDouble(page, kSizeY));
      StoreDouble(d, SectionGeneral, 6, DGGetItemValDouble(page, kSizeZ));
      StoreShort(d, SectionPanel, 2, DGGetItemValLong(page, kFirstMaterial));
      const auto secondMaterial = static_cast<int16_t>(DGGetItemValLong(page, kSecondMaterial));
      if (secondMaterial != d.second.material) {
        d.second.material = secondMaterial;
        d.secondFlags[2] = 1;
      }
      StoreShort(d, SectionGeneral, 7, DGGetItemValLong(page, kSecondInUse));
    } else {
      // The locks are stored before they are tested below, so the decision rests on what the user
      // has just set. While a lock is on, the name or material in the record is left as it was.
      StoreShort(d, SectionPanel, 3, DGGetItemValLong(page, kTypeNameLock));
      StoreShort(d, SectionPanel, 4, DGGetItemValLong(page, kTypeMaterialLock));
      if (d.data.panel.nameLock != 1)
        StoreName(d, SectionPanel, ItemText(page, kTypeName));
      if (d.data.panel.materialLock != 1)
        StoreShort(d, SectionPanel, 2, DGGetItemValLong(page, kTypeMaterial));
    }
  } else {
    const int16_t page = PageId(d, ModulePage);
    if (d.coveringMode != 0) {
      StoreName(d, SectionModule, ItemText(page, kModuleName));
      StoreDouble(d, SectionGeneral, 4, DGGetItemValDouble(page, kSizeX));
      StoreDouble(d, SectionGeneral, 5, DGGetItemValDouble(page, kSizeY));
      StoreDouble(d, SectionGeneral, 6, DGGetItemValDouble(page, kSizeZ));
    } else {
      StoreShort(d, SectionModule, 2, DGGetItemValLong(page, kModuleLock));
      if (d.data.module.nameLock != 1)
        StoreName(d, SectionModule, ItemText(page, kTypeModuleName));
    }
    // The count can differ without any action by the user, because opening the dialog reads it
    // anew from the library part.
    if (d.data.module.materialCount != d.moduleMaterialCount) {
      d.data.module.materialCount = d.moduleMaterialCount;
      d.mask.Set(SectionModule, 3);
    }
    // Goes through the whole array and not just the entries in use, so entries beyond the count
    // are compared and stored too. Entry i has code 4 + i in the module section.
    for (int32_t i = 0; i < ModuleMaterialCount; ++i)
      StoreShort(d, SectionModule, 4 + i, d.chosenMaterials[static_cast<std::size_t>(i)]);
  }

  for (Page which : {SupportPage, BeamPage}) {
    const int16_t page = PageId(d, which);
    const int32_t section = which == SupportPage ? SectionSupport : SectionBeam;
    // The switch itself is stored in either case. When it is off, the name and materials are
    // skipped, so the record keeps them for the next time the part is switched on.
    StoreShort(d, section, 3, DGGetItemValLong(page, kEnable));
    if (!IsOn(page, kEnable))
      continue;
    StoreName(d, section, ItemText(page, kPartName));
    StoreShort(d, section, 1, DGGetItemValLong(page, kMaterial1));
    StoreShort(d, section, 2, DGGetItemValLong(page, kMaterial2));
  }

  // With a covering the accessory page is not offered and its name is left empty by Run, so
  // reading it here would overwrite the accessory in the record.
  if (d.coveringMode == 0) {
    const int16_t page = PageId(d, AccessoryPage);
    StoreName(d, SectionAccessory, ItemText(page, kPartName));
    StoreDouble(d, SectionAccessory, 1, DGGetItemValDouble(page, kAccX));
    StoreDouble(d, SectionAccessory, 2, DGGetItemValDouble(page, kAccY));
    StoreDouble(d, SectionAccessory, 3, DGGetItemValDouble(page, kAccZ));
    StoreShort(d, SectionAccessory, 7, DGGetItemValLong(page, kAccMaterial1));
    StoreShort(d, SectionAccessory, 8, DGGetItemValLong(page, kAccMaterial2));
    StoreDouble(d, SectionAccessory, 4, DGGetItemValDouble(page, kAccOffsetX));
    StoreDouble(d, SectionAccessory, 5, DGGetItemValDouble(page, kAccOffsetY));
    StoreShort(d, SectionAccessory, 9, DGGetItemValLong(page, kAccResolution));
    StoreDouble(d, SectionAccessory, 6, DGGetItemValDouble(page, kAccAngle) * kDegree);
  }
}

// On the module page the user items are the material swatches; drawing requests from other pages
// go to DrawPreview, which ignores items it does not know.
void Update(const Dlg& d, int16_t dialId, int16_t item, const DGUserUpdateData* update) {
  if (dialId == PageId(d, ModulePage)) {
    for (int16_t row = 0; row < 3; ++row)
      if (item == kRowSwatch[row])
        DrawMaterialSwatch(d, row, update);
    return;
  }
  DrawPreview(d, dialId, item, update);
}

// Connects the dialog's messages to the functions above. The dialog object passed in by Run holds
// all state between messages; the base class supplies the dialog id and item of the current one.
struct SettingsHandler : ZR_DialogHandler<SettingsHandler, Dlg> {
  void OnInit() {
    // Run clears the id and Open sets it first thing, so the dialog is filled once per run even if
    // further init messages arrive.
    if (dialog.dialogId == 0)
      Open(dialog, dialId);
  }
  void OnChange() { Changed(dialog, dialId, item); }
  // Handles the scroll bar while it is being moved: the rows are refilled from the new top index,
  // without waiting for the change to be finished.
  void OnTrack() {
    if (dialId == PageId(dialog, ModulePage) && item == kMaterialScroll)
      ShowMaterialRows(dialog, DGGetItemValLong(dialId, kMaterialScroll));
  }
  void OnUpdate() { Update(dialog, dialId, item, MessageData<DGUserUpdateData>()); }
  int16_t OnClick() {
    if (dialId == dialog.dialogId && item == DG_OK)
      return ZR_CheckLayerUsable(static_cast<int16_t>(DGGetItemValLong(dialId, kLayer))) ? DG_OK : 0;
    if (dialId == dialog.dialogId && item == DG_CANCEL)
      return DG_CANCEL;
    Clicked(dialog, dialId, item);
    return 0;
  }
  void OnClose() {
    // Close messages of the tab pages are passed over, so the values are read once, for the main
    // dialog. The ids are cleared after the read-back because it finds its pages through them.
    if (dialId != dialog.dialogId)
      return;
    if (item == DG_OK)
      ReadBack(dialog);
    dialog.dialogId = 0;
    dialog.pageIds.fill(0);
  }
};

// --- Lamp settings ------------------------------------------------------------------------------------

struct LampRecord {
  // The owner is borrowed from the settings dialog, which outlives this modal one. The colour is a
  // working copy, because its item is drawn by hand and has no control value to hold it.
  CoveringSettingsDlg* owner = nullptr;
  API_RGBColor colour{};
};

constexpr int16_t kLampOn = 6, kLampOff = 7, kIntensityBar = 10, kIntensity = 11, kColour = 12, kAngle1 = 14,
                  kAngle2 = 16, kAngleFalloff = 18, kDistance = 20, kDistanceFalloff = 22, kShadows = 24;

struct LampHandler : ZR_DialogHandler<LampHandler, LampRecord> {
  // A reference into the owner's record, set when the handler is constructed; the base class is
  // built first, so dialog can already be used here. Nothing is written through it before OnClose
  // with OK.
  AccessorySection& a = dialog.owner->data.accessory;

  void OnInit() {
    DGSetDialogTitle(dialId, CoveringText(CoveringDialogTitles, 6).GetText());
    DGSetItemText(dialId, DG_OK, "OK");
    SetText(dialId, DG_CANCEL, 1);
    // Switches on one of the two buttons, on or off, to match the record; OnClose reads back just
    // the on button.
    DGSetItemValLong(dialId, a.lampOn != 0 ? kLampOn : kLampOff, 1);
    DGSetItemValLong(dialId, kIntensityBar, a.intensity);
    DGSetItemValLong(dialId, kIntensity, a.intensity);
    DGSetItemValDouble(dialId, kAngle1, a.lampAngle1 / kDegree);
    DGSetItemValDouble(dialId, kAngle2, a.lampAngle2 / kDegree);
    DGSetItemValDouble(dialId, kAngleFalloff, a.angleFalloff);
    DGSetItemValDouble(dialId, kDistance, a.lampDistance);
    DGSetItemValDouble(dialId, kDistanceFalloff, a.distanceFalloff);
    DGSetItemValLong(dialId, kShadows, a.shadows != 0 ? 1 : 0);
  }

  void OnChange() {
    // The bar and the number field show the same intensity, so a change in one is copied to the
    // other. OnClose can therefore read the number field alone.
    if (item == kIntensityBar || item == kIntensity)
      DGSetItemValLong(dialId, item == kIntensityBar ? kIntensity : kIntensityBar, DGGetItemValLong(dialId, item));
    // Keeps the first angle no larger than the second by swapping the two fields: entering 60 and
    // 45 turns them into 45 and 60. Equal angles are left alone.
    if ((item == kAngle1 || item == kAngle2) && DGGetItemValDouble(dialId, kAngle2) < DGGetItemValDouble(dialId, kAngle1)) {
      const double first = DGGetItemValDouble(dialId, kAngle1);
      DGSetItemValDouble(dialId, kAngle1, DGGetItemValDouble(dialId, kAngle2));
      DGSetItemValDouble(dialId, kAngle2, first);
    }
  }

  void OnUpdate() {
    if (item == kColour)
      ZR_DrawColorSwatch(MessageData<DGUserUpdateData>(), dialog.colour, nullptr);
  }

  int16_t OnClick() {
    if (item == kColour) {
      // A picked colour goes into the working copy and the swatch is redrawn from it. The record
      // takes it over on OK, so Cancel drops it.
      if (ZR_PickColor(&dialog.colour, ""))
        DGRedrawItem(dialId, kColour);
      return 0;
    }
    return item == DG_OK || item == DG_CANCEL ? item : 0;
  }

  void OnClose() {
    // On anything but OK the accessory section keeps the values it had when this dialog opened.
    if (item != DG_OK)
      return;
    a.lampOn = IsOn(dialId, kLampOn) ? 1 : 0;
    a.intensity = static_cast<int16_t>(DGGetItemValLong(dialId, kIntensity));
    a.lampAngle1 = DGGetItemValDouble(dialId, kAngle1) * kDegree;
    a.lampAngle2 = DGGetItemValDouble(dialId, kAngle2) * kDegree;
    a.angleFalloff = DGGetItemValDouble(dialId, kAngleFalloff);
    a.lampDistance = DGGetItemValDouble(dialId, kDistance);
    a.distanceFalloff = DGGetItemValDouble(dialId, kDistanceFalloff);
    a.shadows = IsOn(dialId, kShadows) ? 1 : 0;
    a.red = dialog.colour.f_red;
    a.green = dialog.colour.f_green;
    a.blue = dialog.colour.f_blue;
  }
};

}  // namespace

// The settings are copied into the object and edited there; the caller's record is not changed. On
// a result of 1 the caller finds the new values in data and second, and what changed in mask and
// secondFlags. Passing a second panel is also what selects covering mode; with null, the dialog
// edits the accessory and the lockable type items instead.
int32_t CoveringSettingsDlg::Run(const TData& settings, const PanelSection* secondPanel, bool isFloor, bool panels) {
  panelMode = panels ? 1 : 0;
  floor = isFloor ? 1 : 0;
  coveringMode = secondPanel != nullptr ? 1 : 0;
  data = settings;
  mask.ClearAll();
  second = secondPanel != nullptr ? *secondPanel : PanelSection{};
  secondFlags.fill(0);
  moduleMaterialCount = settings.module.materialCount;
  partMaterials.fill(0);
  chosenMaterials = settings.module.materials;
  panelName = settings.panel.name;
  secondName = secondPanel != nullptr ? secondPanel->name : ZR_String("");
  moduleName = settings.module.name;
  supportName = settings.support.name;
  beamName = settings.beam.name;
  accessoryName = coveringMode == 0 ? settings.accessory.name : ZR_String("");
  // A zero id tells OnInit that the dialog still has to be opened, so it must be cleared before
  // the modal loop starts. It is cleared again afterwards in case the close handling did not run.
  dialogId = 0;
  pageIds.fill(0);
  int16_t result = 0;
  const bool ran = ZR_ModalDialog(32500, &SettingsHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  dialogId = 0;
  pageIds.fill(0);
  return ran && result == DG_OK ? 1 : 0;
}

// Runs on top of the settings dialog and edits the lamp values of its accessory section. The
// record lives on this stack frame, which is enough because the call returns after the dialog has
// closed.
int32_t LampSettingsDlg(CoveringSettingsDlg& dialog) {
  LampRecord record;
  record.owner = &dialog;
  record.colour = API_RGBColor{dialog.data.accessory.red, dialog.data.accessory.green, dialog.data.accessory.blue};
  int16_t result = 0;
  return ZR_ModalDialog(32523, &LampHandler::Callback, reinterpret_cast<DGUserData>(&record), &result) && result == DG_OK ? 1 : 0;
}

void ShowPartPreview(const DGUserUpdateData* update, int32_t partIndex) {
  // The stock picture covers two cases: a part that was not found, with an index of 0 or less, and
  // a part whose picture could not be shown. If the stock picture is missing too, the frame alone
  // is drawn.
  if (partIndex <= 0 || !ZR_ShowPictureInItem(update, partIndex, false)) {
    const int32_t fallback = ZR_FindLibPart("No_Preview.gif", API_LibType_Picture);
    if (fallback > 0)
      ZR_ShowPictureInItem(update, fallback, true);
  }
  // The frame is drawn last so that it lies over the picture's edge, and it appears whether or not
  // there was a picture.
  ZR_ItemPainter painter(update, 0);
  const ZR_Rect16 frame = painter.GetLocalRect();
  painter.DrawFrame(frame.left, frame.top, frame.right, frame.bottom, ZR_ColorBytes{0x80, 0x80, 0x80}, 1);
}
