/*
 * Edits the first page of a formatted list on a copy of the settings: texts, font, pen, office
 * layout and logo. Init loads the items, Change and Track keep linked items together, Click
 * handles the picture choice and layout pictures, and Store reads the items back. The logo is held
 * twice, as the name shown in an item, which is what gets stored, and as logoIndex, which the
 * preview draws from.
 */
#include "takeoff/lists/dialogs/FirstPageDialog.h"

#include "common/dialogs/ZR_Colors.h"
#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/dialogs/ZR_Fonts.h"
#include "common/dialogs/ZR_ItemPainter.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/pictures/ZR_PictureBrowser.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/lists/dialogs/FontSizeUnit.h"
#include "takeoff/lists/dialogs/ListDialogHandler.h"

namespace {

constexpr int16_t kWidth = 520;
constexpr int16_t kHeight = 581;
constexpr int32_t kTitleEntry = 8;
constexpr int32_t kPictureType = 11;  // the host's library-part type of a picture
// The position gives the layout number and does not follow the item numbers: layout 2 is radio 26,
// layout 3 is radio 22. Reordering the array would change the meaning of layouts already stored.
constexpr int16_t kLayoutRadios[6] = {20, 26, 22, 28, 24, 30};

using namespace FirstPageItem;

struct FirstPageHandler : ZR_DialogHandler<FirstPageHandler, CDlgFirstPage> {
  void OnInit() { OpenListDialog(dialog, dialId); }
  int16_t OnClick() { return dialog.Click(item); }
  void OnChange() { dialog.Change(item); }
  void OnTrack() { dialog.Track(item); }
  void OnUpdate() {
    if (item == LogoPreview)
      dialog.DrawLogo(MessageData<DGUserUpdateData>());
  }
  void OnClose() { CloseListDialog(dialog, item); }
};

void SetMain(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item, TakeoffString(TakeoffMainList, entry).GetText());
}

}  // namespace

int16_t FirstPageLayoutRadio(int32_t layout) {
  return layout >= 1 && layout <= 6 ? kLayoutRadios[layout - 1] : 0;
}

int16_t FirstPageRadioLayout(int16_t radio) {
  // Five comparisons are enough, because the sixth radio, 30, and anything unknown both end at 6.
  // Radio 28 matches at n = 4.
  for (int16_t n = 1; n <= 5; ++n)
    if (kLayoutRadios[n - 1] == radio)
      return n;
  return 6;
}

bool CDlgFirstPage::Run(const CTakeoffSettings& current) {
  settings = current;
  int16_t result = 0;
  ZR_ModalDialog(FirstPageDialogId, FirstPageHandler::Callback, reinterpret_cast<DGUserData>(this), &result);
  return result == DG_OK;
}

// Radios 20 and 26, layouts 1 and 2, are left out with their pictures, so they stay available
// without a logo. ShowLogo is left out too, or it could not be ticked again.
void CDlgFirstPage::EnableLogoItems(bool enable) const {
  for (int16_t item : {int16_t{SelectLogo}, int16_t{32}, int16_t{33}, int16_t{34}, int16_t{35}, int16_t{36},
                       int16_t{37}, int16_t{38}, int16_t{22}, int16_t{23}, int16_t{24}, int16_t{25}, int16_t{28},
                       int16_t{29}, int16_t{30}, int16_t{31}}) {
    if (enable)
      DGEnableItem(dialogId, item);
    else
      DGDisableItem(dialogId, item);
  }
}

void CDlgFirstPage::Init() {
  const int16_t id = dialogId;
  DGSetDialogSize(id, 0, kWidth, kHeight);
  DGSetFocus(id, DG_NO_ITEM);
  DGSetDialogTitle(id, TakeoffString(TakeoffTitleList, kTitleEntry).GetText());
  SetMain(id, DG_CANCEL, 1);
  SetMain(id, Enabled, 101);
  SetMain(id, 4, 82);
  SetMain(id, 6, 83);
  SetMain(id, SelectLogo, 84);
  DGSetItemText(id, SizeUnit, GetFontSizeUnitText().GetText());
  DGSetItemText(id, 34, "mm");
  DGSetItemText(id, 37, "mm");
  ZR_HostSetupItem(id, PenControl, 0);
  ZR_SetItemPairValLong(id, Pen, PenControl, settings.firstPagePen);
  ZR_FillFontPopUp(id, Font, settings.firstPageFont.GetText());
  DGSetItemValDouble(id, Size, settings.firstPageTextSize);
  DGSetItemValDouble(id, LogoWidth, settings.logoSizeA);
  DGSetItemValDouble(id, LogoHeight, settings.logoSizeB);
  DGSetItemText(id, Description, settings.projectDescription.GetText());
  DGSetItemText(id, OfficeDetails, settings.officeDetails.GetText());
  DGSetItemValLong(id, Enabled, settings.firstPage == 1 ? 1 : 0);
  // A stored layout outside 1 to 6 has no radio, so none is set here; if none is on at Store, the
  // layout becomes 6.
  if (const int16_t radio = FirstPageLayoutRadio(settings.officeLayout); radio != 0)
    DGSetItemValLong(id, radio, 1);
  DGSetItemValLong(id, Chain, 0);
  ratio = 1.0;

  // An empty name is the record's only sign that there is no logo; no separate flag is kept.
  if (settings.logo.GetLength() <= 0) {
    logoIndex = 0;
    DGSetItemText(id, LogoName, "");
    DGSetItemValLong(id, ShowLogo, 0);
    EnableLogoItems(false);
  } else {
    DGSetItemValLong(id, ShowLogo, 1);
    DGSetItemText(id, LogoName, settings.logo.GetText());
    // The stored name is shown whatever this lookup finds. A logo whose picture is not loaded
    // therefore keeps its name through Store, although the preview has nothing to draw.
    logoIndex = ZR_FindLibPart(settings.logo.GetText(), kPictureType);
  }
  DGRedrawItem(id, LogoPreview);
}

int16_t CDlgFirstPage::Click(int16_t item) {
  switch (item) {
    case DG_OK:
    case DG_CANCEL:
      return item;
    case SelectLogo: {
      int32_t index = logoIndex;
      ZR_String name("");
      // The picker works on a local index, so a cancelled or empty choice leaves the present logo
      // and its name untouched.
      if (ZR_ChoosePicture(&index, &name, nullptr, ZR_PictureAny) && index > 0) {
        logoIndex = index;
        DGSetItemText(dialogId, LogoName, name.GetText());
      }
      DGRedrawItem(dialogId, LogoPreview);
      return 0;
    }
    case 21: case 23: case 25: case 27: case 29: case 31: {
      // A layout's picture selects its radio.
      const int16_t radio = static_cast<int16_t>(item - 1);
      if (DGGetItemValLong(dialogId, radio) == 0) {
        DGSetItemValLong(dialogId, radio, 1);
      }
      return 0;
    }
    default:
      return 0;
  }
}

void CDlgFirstPage::Change(int16_t item) {
  const int16_t id = dialogId;
  switch (item) {
    // Pen and PenControl show the same pen. An edit of the field is copied to the control here,
    // and Track copies the other way; Store reads only Pen.
    case Pen:
      ZR_CopyItemValLong(id, Pen, PenControl);
      break;
    case ShowLogo:
      if (DGGetItemValLong(id, ShowLogo) != 0) {
        // Unticking clears the name but not logoIndex, so ticking again brings the same logo back.
        // Without an index the name stays empty until a picture is chosen.
        DGSetItemText(id, LogoName, logoIndex > 0 ? ZR_GetLibPartNameByIndex(logoIndex).GetText() : "");
        EnableLogoItems(true);
      } else {
        DGSetItemText(id, LogoName, "");
        EnableLogoItems(false);
      }
      DGRedrawItem(id, LogoPreview);
      break;
    case LogoWidth:
      // With the chain on, width 40 and height 20 gave ratio 0.5, so a new width of 60 sets the
      // height to 30, and a new height of 10 sets the width to 20.
      if (DGGetItemValLong(id, Chain) != 0)
        DGSetItemValDouble(id, LogoHeight, DGGetItemValDouble(id, LogoWidth) * ratio);
      break;
    case LogoHeight:
      // A height of 0 when the chain was switched on gives ratio 0; the test avoids dividing by
      // it, and the width then stays as it is.
      if (DGGetItemValLong(id, Chain) != 0 && ratio != 0.0)
        DGSetItemValDouble(id, LogoWidth, DGGetItemValDouble(id, LogoHeight) / ratio);
      break;
    case Chain:
      // The proportion is fixed at the moment the chain is switched on. Later size changes use it
      // without recomputing it, so rounding in the fields does not build up.
      ratio = 1.0;
      if (DGGetItemValLong(id, Chain) != 0) {
        const double width = DGGetItemValDouble(id, LogoWidth);
        // A width of 0 (the field's lower limit keeps it above) would give no proportion: 1 stands.
        if (width != 0.0)
          ratio = DGGetItemValDouble(id, LogoHeight) / width;
      }
      break;
    default:
      break;
  }
}

void CDlgFirstPage::Track(int16_t item) {
  if (item == PenControl)
    ZR_CopyItemValLong(dialogId, PenControl, Pen);
}

void CDlgFirstPage::Store() {
  const int16_t id = dialogId;
  settings.firstPageFont = ZR_GetPopUpItemText(id, Font, 0);
  settings.firstPageTextSize = DGGetItemValDouble(id, Size);
  settings.firstPagePen = static_cast<int16_t>(DGGetItemValLong(id, Pen));
  int16_t radio = 0;
  // The settings keep the layout number, not the item, so the radio that is on is looked up first
  // and then converted.
  for (int16_t candidate : kLayoutRadios)
    if (DGGetItemValLong(id, candidate) != 0)
      radio = candidate;
  settings.officeLayout = FirstPageRadioLayout(radio);
  settings.projectDescription = ZR_GetItemText(id, Description);
  settings.officeDetails = ZR_GetItemText(id, OfficeDetails);
  // The name item is empty while ShowLogo is off, so this also records that no logo is wanted; the
  // sizes are stored either way.
  settings.logo = ZR_GetItemText(id, LogoName);
  settings.logoSizeA = DGGetItemValDouble(id, LogoWidth);
  settings.logoSizeB = DGGetItemValDouble(id, LogoHeight);
  settings.firstPage = static_cast<int16_t>(DGGetItemValLong(id, Enabled) != 0 ? 1 : 0);
}

void CDlgFirstPage::DrawLogo(const DGUserUpdateData* update) const {
  if (update == nullptr || update->drawContext == nullptr)
    return;
  // The picture needs the box ticked, a valid index and a successful draw. If any of these fails,
  // the white fill below covers the item, so no earlier picture remains visible.
  if (DGGetItemValLong(dialogId, ShowLogo) != 0 && logoIndex > 0 && ZR_ShowPictureInItem(update, logoIndex, true))
    return;
  ZR_ItemPainter painter(update, 0);
  const ZR_ColorBytes white{255, 255, 255};
  painter.FillPattern(painter.GetLocalRect(), white, white, nullptr);
}
