/*
 * Runs two modal dialogs, an About box and a small info box, whose labels come from the common
 * string list in the current language. Each entry point fills a data object on its own stack and
 * passes its address as the dialog's user data; the callback casts it back, sets the items up on
 * the init message and then answers clicks. A callback result of 0 keeps the dialog open, while an
 * item number ends it. The About box can open the info box on top of itself.
 */
#include "common/dialogs/ZR_AboutDialog.h"

#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"

namespace {

constexpr int16_t kAboutDialog = 32730;
constexpr int16_t kInfoDialog = 32747;
constexpr int16_t kDefaultAboutPicture = 32730;
constexpr int16_t kDefaultCreditsPicture = 32731;

// Items of the About dialog.
constexpr int16_t kCloseItem = 3;
constexpr int16_t kManualItem = 4;
constexpr int16_t kShowAboutItem = 5;
constexpr int16_t kShowCreditsItem = 6;
constexpr int16_t kInfoItem = 7;
constexpr int16_t kPictureItem = 8;

// Entries of the common string list.
constexpr int32_t kHelpEntry = 7;
constexpr int32_t kPlugInEntry = 25;
constexpr int32_t kVersionEntry = 26;
constexpr int32_t kDateEntry = 27;
constexpr int32_t kUnknownDocumentEntry = 28;

ZR_String CommonText(int32_t entry) { return ZR_GetLangString(ZR_CommonStringList(), entry); }

// Set on the init message; AboutCallback ignores clicks that carry another dialog id.
int16_t aboutDialogId = 0;

void InitAbout(int16_t dialId, const ZR_AboutData& data) {
  ZR_String title = CommonText(kHelpEntry);
  if (data.name[0] != '\0') {
    title += " ";
    title += data.name;
  }
  DGSetDialogTitle(dialId, title.GetText());
  // With no picture given, the one in the dialog resource stays.
  if (data.aboutPicture != 0)
    DGSetItemPicture(dialId, kPictureItem, data.aboutPicture);
  // Both standard buttons are hidden, yet the callback still accepts their item numbers; the
  // visible close button is item 3.
  DGHideItem(dialId, DG_OK);
  DGHideItem(dialId, DG_CANCEL);
  // Items 5 and 6 are a toggle: just one shows at a time, and it offers the view not on display.
  DGShowItem(dialId, kShowCreditsItem);
  DGHideItem(dialId, kShowAboutItem);
  DGSetDialogSize(dialId, 0, 400, 410);
}

void OpenManual(const ZR_AboutData& data) {
  if (ZR_OpenDocument(data.document))
    return;
  // The temporary string lives until the end of this full expression, so its text pointer is valid
  // during the call.
  const ZR_String message = ZR_BuildMessage(CommonText(kUnknownDocumentEntry).GetText(), true, ": ", true);
  ZR_Alert(DG_ALERT_ERROR, "", message.GetText(), "");
}

int16_t AboutCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  auto& data = *reinterpret_cast<ZR_AboutData*>(userData);
  if (message == DG_MSG_INIT) {
    aboutDialogId = dialId;
    InitAbout(dialId, data);
    return 0;
  }
  if (dialId != aboutDialogId || message != DG_MSG_CLICK)
    return 0;
  switch (item) {
    case DG_OK:
    case DG_CANCEL:
    case DG_CLOSEBOX:
      return item;
    case kCloseItem:
      // Reported as DG_OK, so ZR_ShowAboutDialog answers 1; DG_CANCEL and the close box give 2.
      return DG_OK;
    case kManualItem:
      OpenManual(data);
      break;
    case kShowAboutItem:
      DGShowItem(dialId, kShowCreditsItem);
      DGHideItem(dialId, kShowAboutItem);
      // Unlike at init, a picture of 0 needs the default by number here, because the credits
      // picture has replaced the resource's own.
      DGSetItemPicture(dialId, kPictureItem, data.aboutPicture != 0 ? data.aboutPicture : kDefaultAboutPicture);
      break;
    case kShowCreditsItem:
      DGHideItem(dialId, kShowCreditsItem);
      DGShowItem(dialId, kShowAboutItem);
      DGSetItemPicture(dialId, kPictureItem, data.creditsPicture != 0 ? data.creditsPicture : kDefaultCreditsPicture);
      break;
    case kInfoItem:
      ZR_ShowInfoIfRequested(data.kind, data.product.GetText(), data.version.GetText(), data.date.GetText());
      break;
    default:
      break;
  }
  return 0;
}

int16_t InfoCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData, DGMessageData) {
  const auto& data = *reinterpret_cast<const ZR_InfoData*>(userData);
  if (message == DG_MSG_INIT) {
    data.Init(dialId);
    DGSetDialogSize(dialId, 0, 350, 132);
    DGSetFocus(dialId, DG_NO_ITEM);
  } else if (message == DG_MSG_CLICK) {
    return static_cast<int16_t>(ZR_FilterDialogResult(item));
  }
  return 0;
}

}  // namespace

void ZR_InfoData::Run(const char* plugInText, const char* versionText, const char* dateText) {
  plugIn = plugInText != nullptr ? plugInText : "";
  version = versionText != nullptr ? versionText : "";
  date = dateText != nullptr ? dateText : "";
  // The callback reads this object through the pointer, so the three texts must be stored before
  // the dialog starts.
  ZR_ModalDialog(kInfoDialog, InfoCallback, reinterpret_cast<DGUserData>(this), nullptr);
}

void ZR_InfoData::Init(int16_t dialId) const {
  DGSetDialogTitle(dialId, "Info");
  DGSetItemText(dialId, 1, "OK");
  // Items 3, 5 and 7 are the labels; 4, 6 and 8 hold the matching values.
  DGSetItemText(dialId, 3, CommonText(kPlugInEntry).GetText());
  DGSetItemText(dialId, 5, CommonText(kVersionEntry).GetText());
  DGSetItemText(dialId, 7, CommonText(kDateEntry).GetText());
  DGSetItemText(dialId, 4, plugIn.GetText());
  DGSetItemText(dialId, 6, version.GetText());
  DGSetItemText(dialId, 8, date.GetText());
  DGHideItem(dialId, 2);
}

int16_t ZR_ShowAboutDialog(const char* name, const ZR_Location* manual, int32_t kind, const char* product,
                           const char* version, const char* date, int16_t aboutPicture, int16_t creditsPicture) {
  ZR_AboutData data;
  // A name longer than the array less one byte is cut.
  std::strncpy(data.name, name != nullptr ? name : "", sizeof data.name - 1);
  if (manual != nullptr)
    data.document = *manual;
  data.aboutPicture = aboutPicture;
  data.creditsPicture = creditsPicture;
  data.kind = kind;
  data.product = product != nullptr ? product : "";
  data.version = version != nullptr ? version : "";
  data.date = date != nullptr ? date : "";
  // Starting from 0 means that a run which stores no item answers 2, like a cancel.
  int16_t closingItem = 0;
  ZR_ModalDialog(kAboutDialog, AboutCallback, reinterpret_cast<DGUserData>(&data), &closingItem);
  return closingItem == DG_OK ? 1 : 2;
}

void ZR_ShowInfoIfRequested(int32_t kind, const char* product, const char* version, const char* date) {
  // For another kind nothing opens, so a click on the About box's info item then has no effect.
  if (kind == 1 || kind == 2)
    ZR_ShowInfoDialog(product, version, date);
}

void ZR_ShowInfoDialog(const char* plugIn, const char* version, const char* date) {
  ZR_InfoData data;
  data.Run(plugIn, version, date);
}
