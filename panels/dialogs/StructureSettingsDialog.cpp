// The structure settings dialog (32515) with its main, support, beam and sizes pages and the two part
// previews.
#include <cmath>
#include <cstring>

#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "panels/dialogs/CoveringSettingsDlg.h"
#include "panels/model/CoveringRecords.h"
#include "panels/shell/HostAccess.h"
#include "panels/shell/CoveringStrings.h"

namespace {

// These values index pageIds, so a control is addressed by page and item number together.
enum Page : std::size_t { MainPage = 0, SupportPage, BeamPage, SizesPage, SupportPreview, BeamPreview };

// Tab controls on the dialog itself. Item numbers repeat between pages (4 is a tab here, the
// last-support Yes button on the main page and the choose button on a part page), so handlers
// compare dialId as well as item.
constexpr int16_t kMainTab = 4, kSupportTab = 5, kBeamTab = 6, kSizesTab = 7, kSupportPreviewTab = 8,
                  kBeamPreviewTab = 9, kLayer = 12;
// Main page.
constexpr int16_t kLastSupportPicture = 2, kLastSupportYes = 4, kLastSupportNo = 5, kLastBeamPicture = 6,
                  kLastBeamYes = 8, kLastBeamNo = 9, kCutPicture = 10, kCut = 11;
// Support and beam pages.
constexpr int16_t kPartPicture = 2, kPartName = 3, kChoosePart = 4, kMaterial1 = 6, kMaterial2 = 8;
// Sizes page.
constexpr int16_t kSizesPicture = 2, kTotal = 3, kCeilingHeight = 4, kCeilingLevel = 5, kHeightIcon = 6,
                  kFloorHeight = 7, kSpacingIcon = 8, kFloorSpacing = 9, kCeilingSpacingIcon = 10,
                  kCeilingSpacing = 11;
constexpr int16_t kPreviewItem = 4;

void SetText(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, CoveringText(CoveringDialogTexts, entry).GetText());
}

int16_t Id(const StructureSettingsDlg& d, Page page) { return d.pageIds[page]; }

// The pictures of the main page by the current choices: floors and ceilings have their own.
void ShowMainPictures(const StructureSettingsDlg& d) {
  const int16_t page = Id(d, MainPage);
  const bool floor = d.floor != 0;
  const bool lastSupport = DGGetItemValLong(page, kLastSupportYes) != 0;
  const bool lastBeam = DGGetItemValLong(page, kLastBeamYes) != 0;
  const bool cut = DGGetItemValLong(page, kCut) != 0;
  // Floors use 32549 to 32554 and ceilings 32583 to 32588, the higher number of each pair standing
  // for a set choice: a ceiling with a last support shows 32586.
  DGSetItemPicture(page, kLastSupportPicture, floor ? (lastSupport ? 32552 : 32551) : (lastSupport ? 32586 : 32585));
  DGSetItemPicture(page, kLastBeamPicture, floor ? (lastBeam ? 32554 : 32553) : (lastBeam ? 32588 : 32587));
  DGSetItemPicture(page, kCutPicture, floor ? (cut ? 32550 : 32549) : (cut ? 32584 : 32583));
}

// Sums what the fields hold now, not the stored settings, so the total follows edits; a height of
// 0.3 and a level of 2.7 give 3.0, formatted with the unit settings the host returns.
void WriteTotal(const StructureSettingsDlg& d) {
  const int16_t page = Id(d, SizesPage);
  DGUnitData unit{};
  DGGetUnit(&unit);
  char text[64] = {};
  DGDoubleToStringUnit(&unit, DGGetItemValDouble(page, kCeilingHeight) + DGGetItemValDouble(page, kCeilingLevel),
                       DG_ET_LENGTH, text, sizeof text);
  DGSetItemText(page, kTotal, text);
}

void FillPartPage(const StructureSettingsDlg& d, int16_t page, const StructureSection& section, bool support) {
  const bool floor = d.floor != 0;
  DGSetItemPicture(page, kPartPicture, support ? (floor ? 32526 : 32580) : (floor ? 32527 : 32581));
  DGSetItemText(page, kPartName, section.name.GetText());
  ZR_HostSetupItem(page, kMaterial1, 11);
  ZR_HostSetupItem(page, kMaterial2, 11);
  DGSetItemValLong(page, kMaterial1, section.material1);
  DGSetItemValLong(page, kMaterial2, section.material2);
}

// Runs once per dialog. The ids come first because Id() and the filling below read them, and a
// nonzero dialogId tells OnInit that the work is done.
void Open(StructureSettingsDlg& d, int16_t dialId) {
  d.dialogId = dialId;
  d.pageIds[MainPage] = DGTabControlGetTabPageId(dialId, kMainTab, 1);
  d.pageIds[SupportPage] = DGTabControlGetTabPageId(dialId, kSupportTab, 1);
  d.pageIds[BeamPage] = DGTabControlGetTabPageId(dialId, kBeamTab, 1);
  d.pageIds[SizesPage] = DGTabControlGetTabPageId(dialId, kSizesTab, 1);
  d.pageIds[SupportPreview] = DGTabControlGetTabPageId(dialId, kSupportPreviewTab, 1);
  d.pageIds[BeamPreview] = DGTabControlGetTabPageId(dialId, kBeamPreviewTab, 1);
  DGSetDialogTitle(dialId, CoveringText(CoveringDialogTitles, 6).GetText());
  DGSetItemText(dialId, DG_OK, "OK");
  SetText(dialId, DG_CANCEL, 1);
  ZR_HostSetupItem(dialId, kLayer, 12);
  const StructureSettings& s = d.settings;
  DGSetItemValLong(dialId, kLayer, s.layer);

  const int16_t main = Id(d, MainPage);
  for (int16_t yes : {kLastSupportYes, kLastBeamYes})
    SetText(main, yes, 31);
  for (int16_t no : {kLastSupportNo, kLastBeamNo})
    SetText(main, no, 30);
  // Each pair is written as opposites, so one button is on and the other off; any nonzero setting
  // counts as yes.
  DGSetItemValLong(main, kLastSupportYes, s.lastSupport != 0 ? 1 : 0);
  DGSetItemValLong(main, kLastSupportNo, s.lastSupport != 0 ? 0 : 1);
  DGSetItemValLong(main, kLastBeamYes, s.lastBeam != 0 ? 1 : 0);
  DGSetItemValLong(main, kLastBeamNo, s.lastBeam != 0 ? 0 : 1);
  DGSetItemValLong(main, kCut, s.cut);
  // Comes after the buttons are set, since the pictures are chosen from the dialog's values.
  ShowMainPictures(d);

  FillPartPage(d, Id(d, SupportPage), s.support, true);
  FillPartPage(d, Id(d, BeamPage), s.beam, false);

  const int16_t sizes = Id(d, SizesPage);
  // Floor and ceiling fields share the page. The set not in use is zeroed and hidden, and ReadBack
  // leaves it alone.
  if (d.floor != 0) {
    DGSetItemValDouble(sizes, kFloorHeight, s.height);
    DGSetItemValDouble(sizes, kFloorSpacing, s.spacing);
    for (int16_t item : {kCeilingHeight, kCeilingLevel, kCeilingSpacing})
      DGSetItemValDouble(sizes, item, 0.0);
    for (int16_t item : {kCeilingHeight, kCeilingLevel, kCeilingSpacing, kSizesPicture, kTotal, kCeilingSpacingIcon})
      DGHideItem(sizes, item);
  } else {
    DGSetItemValDouble(sizes, kCeilingSpacing, s.spacing);
    DGSetItemValDouble(sizes, kCeilingHeight, s.height);
    // A new ceiling structure hangs under the story above, as a new ceiling covering does.
    const double level =
        d.newObject != 0 ? CoveringSettingsDlg::CoverCommandLevel(API_Elem_Head{}, false, s.height) : s.level;
    DGSetItemValDouble(sizes, kCeilingLevel, level);
    for (int16_t item : {kFloorHeight, kFloorSpacing})
      DGSetItemValDouble(sizes, item, 0.0);
    for (int16_t item : {kFloorHeight, kFloorSpacing, kHeightIcon, kSpacingIcon})
      DGHideItem(sizes, item);
    // Needs both ceiling fields filled; OnChange repeats it after an edit of either.
    WriteTotal(d);
  }
  DGRedrawItem(Id(d, SupportPreview), kPreviewItem);
  DGRedrawItem(Id(d, BeamPreview), kPreviewItem);
  DGSetDialogSize(dialId, 0, 505, 475);
  DGSetFocus(dialId, DG_OK);
}

int32_t PartIndex(const ZR_String& name) {
  const char* text = name.GetText();
  return text != nullptr && text[0] != '\0' ? ZR_FindLibPart(text, ZR_LibPartTypeObject) : -1;
}

// Works on supportName or beamName, which the previews draw from; settings stay untouched until
// ReadBack, so Cancel drops the choice.
void ChoosePart(StructureSettingsDlg& d, bool support) {
  ZR_String& name = support ? d.supportName : d.beamName;
  int32_t index = -1;
  GSHandle params = nullptr;
  if (!ChooseSubtypePart(support ? PartSupport : PartBeam, d.floor != 0, name.GetText(), index, &params))
    return;
  ZR_String chosen("");
  if (GetLibPartNameChecked(index, chosen)) {
    name = chosen;
    const int16_t page = Id(d, support ? SupportPage : BeamPage);
    DGSetItemText(page, kPartName, name.GetText());
    // The accessor lives only inside this block, so it is gone before the handle it reads is
    // killed below.
    ZR_ParamAccessor accessor(params, false, true);
    const double material1 = accessor.GetDouble("material_1");
    // When the parameter cannot be read, the material already shown stays. The value arrives as a
    // double and is rounded, so 11.9999 becomes index 12.
    if (accessor.error == 0)
      DGSetItemValLong(page, kMaterial1, static_cast<int32_t>(std::lround(material1)));
    const double material2 = accessor.GetDouble("material_2");
    if (accessor.error == 0)
      DGSetItemValLong(page, kMaterial2, static_cast<int32_t>(std::lround(material2)));
    // Redrawing leads to OnUpdate, which looks the part up by the name stored above.
    DGRedrawItem(Id(d, support ? SupportPreview : BeamPreview), kPreviewItem);
  }
  BMKillHandle(&params);
}

// The field stored and flagged when the dialog's value differs from it.
template <typename T, typename V>
void Store(StructureSettingsDlg& d, T& field, V value, int32_t section, int32_t code) {
  // The value is converted first, so both sides compare in the field's own type. Doubles compare
  // exactly; the smallest difference sets the flag.
  if (field != static_cast<T>(value)) {
    field = static_cast<T>(value);
    d.mask.Set(section, code);
  }
}

// Section 1 is the support and 2 the beam; within each, code 0 is the name, 1 and 2 the materials.
void StoreSection(StructureSettingsDlg& d, StructureSection& section, int16_t page, int32_t sectionIndex) {
  char name[256] = {};
  DGGetItemText(page, kPartName, name, sizeof name);
  // A null text counts as empty, since strcmp must not be given null.
  if (std::strcmp(section.name.GetText() != nullptr ? section.name.GetText() : "", name) != 0) {
    section.name = ZR_String(name);
    d.mask.Set(sectionIndex, 0);
  }
  Store(d, section.material1, DGGetItemValLong(page, kMaterial1), sectionIndex, 1);
  Store(d, section.material2, DGGetItemValLong(page, kMaterial2), sectionIndex, 2);
}

// The mask records which settings differ from the record. In section 0 the codes are 0 layer, 1
// height, 2 level, 3 spacing, 4 last support, 5 last beam and 6 cut, so changing only a floor's
// spacing sets (0, 3) alone.
void ReadBack(StructureSettingsDlg& d) {
  StructureSettings& s = d.settings;
  Store(d, s.layer, DGGetItemValLong(d.dialogId, kLayer), 0, 0);
  const int16_t main = Id(d, MainPage);
  Store(d, s.lastSupport, DGGetItemValLong(main, kLastSupportYes) != 0 ? 1 : 0, 0, 4);
  Store(d, s.lastBeam, DGGetItemValLong(main, kLastBeamYes) != 0 ? 1 : 0, 0, 5);
  Store(d, s.cut, DGGetItemValLong(main, kCut), 0, 6);
  StoreSection(d, s.support, Id(d, SupportPage), 1);
  StoreSection(d, s.beam, Id(d, BeamPage), 2);
  const int16_t sizes = Id(d, SizesPage);
  // Only the visible set is read: the hidden fields hold 0.0 and would overwrite height and
  // spacing.
  if (d.floor != 0) {
    Store(d, s.spacing, DGGetItemValDouble(sizes, kFloorSpacing), 0, 3);
    Store(d, s.height, DGGetItemValDouble(sizes, kFloorHeight), 0, 1);
  } else {
    Store(d, s.spacing, DGGetItemValDouble(sizes, kCeilingSpacing), 0, 3);
    Store(d, s.height, DGGetItemValDouble(sizes, kCeilingHeight), 0, 1);
    const double level = DGGetItemValDouble(sizes, kCeilingLevel);
    Store(d, s.level, level, 0, 2);
    // For a new structure Open computed the level, so it is flagged even when it happens to equal
    // the record's level and Store saw no change.
    if (d.newObject != 0) {
      s.level = level;
      d.mask.Set(0, 2);
    }
  }
}

struct StructureHandler : ZR_DialogHandler<StructureHandler, StructureSettingsDlg> {
  void OnInit() {
    // The first init supplies the dialog's own id; a later one finds it set and changes nothing.
    if (dialog.dialogId == 0)
      Open(dialog, dialId);
  }

  void OnChange() {
    if (dialId == Id(dialog, MainPage) && (item == kLastSupportYes || item == kLastSupportNo || item == kLastBeamYes ||
                                           item == kLastBeamNo || item == kCut))
      ShowMainPictures(dialog);
    else if (dialId == Id(dialog, SizesPage) && (item == kCeilingHeight || item == kCeilingLevel))
      WriteTotal(dialog);
  }

  void OnUpdate() {
    if (item == kPreviewItem && (dialId == Id(dialog, SupportPreview) || dialId == Id(dialog, BeamPreview)))
      ShowPartPreview(MessageData<DGUserUpdateData>(),
                      PartIndex(dialId == Id(dialog, SupportPreview) ? dialog.supportName : dialog.beamName));
  }

  int16_t OnClick() {
    // An unusable layer returns 0, which keeps the dialog open for another choice.
    if (dialId == dialog.dialogId && item == DG_OK)
      return ZR_CheckLayerUsable(static_cast<int16_t>(DGGetItemValLong(dialId, kLayer))) ? DG_OK : 0;
    if (dialId == dialog.dialogId && item == DG_CANCEL)
      return DG_CANCEL;
    if (item == kChoosePart && (dialId == Id(dialog, SupportPage) || dialId == Id(dialog, BeamPage)))
      ChoosePart(dialog, dialId == Id(dialog, SupportPage));
    return 0;
  }

  void OnClose() {
    if (dialId != dialog.dialogId)
      return;
    // Must precede the reset below, because ReadBack finds the controls through those ids.
    if (item == DG_OK)
      ReadBack(dialog);
    dialog.dialogId = 0;
    dialog.pageIds.fill(0);
  }
};

}  // namespace

// Works on a copy, so the caller's record is unchanged; after Cancel, settings still holds the
// record's values and the mask is empty. The ids are zeroed before the dialog starts because
// OnInit fills the pages only when dialogId is 0.
int32_t StructureSettingsDlg::Run(const StructureSettings& record, bool floorKind, bool forNewObject) {
  settings = record;
  mask.ClearAll();
  floor = floorKind ? 1 : 0;
  newObject = forNewObject ? 1 : 0;
  supportName = record.support.name;
  beamName = record.beam.name;
  dialogId = 0;
  pageIds.fill(0);
  return ZR_ModalDialog(32515, &StructureHandler::Callback, reinterpret_cast<DGUserData>(this), nullptr) ? 1 : 0;
}
