/*
 * Shows a modal dialog with one button for each language and puts the checked one into the global
 * language variables. The handler prepares the items when the dialog opens, ends it by returning
 * OK or Cancel from a click, and reads the buttons only when it closes after OK, so Cancel leaves
 * the language alone. The version text and its shown state live in a local record of the opening
 * function, which the modal call outlasts.
 */
#include "common/dialogs/ZR_LanguageDialog.h"

#include <cstring>

#include "common/addon/ZR_AddOn.h"
#include "common/dialogs/ZR_DialogHandler.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"

namespace {

constexpr int16_t kLanguageDialog = 32734;
constexpr int16_t kFirstLanguageItem = 5;  // items 5..9: Italian .. Spanish
constexpr int16_t kCustomItem = 10;        // the sixth button: the custom language
constexpr int16_t kVersionSwitchItem = 11;
constexpr int16_t kVersionItem = 12;
constexpr int16_t kUnusedPopUpItem = 14;
constexpr int32_t kCancelEntry = 5;

struct LanguageDialogData {
  char versionText[256];
  bool versionShown;
};

void Init(int16_t dialId) {
  DGSetDialogTitle(dialId, ZR_AddOn.name);
  DGSetItemText(dialId, DG_OK, "OK");
  DGSetItemText(dialId, DG_CANCEL, ZR_GetLangString(ZR_CommonStringList(), kCancelEntry).GetText());
  const bool customTexts = ZR_CustomTexts.GetCount() > 0;
  if (!customTexts)
    DGHideItem(dialId, kCustomItem);
  // Items 5 to 9 stand for languages 0 to 4, so language 2 checks item 7; Store subtracts the same
  // 5 on the way back.
  for (int16_t language = 0; language <= 4; ++language)
    DGSetItemValLong(dialId, static_cast<int16_t>(kFirstLanguageItem + language), ZR_Language == language ? 1 : 0);
  DGSetItemValLong(dialId, kCustomItem, customTexts && ZR_Language == ZR_CustomLanguageValue ? 1 : 0);
  DGHideItem(dialId, kUnusedPopUpItem);
  DGSetFocus(dialId, DG_NO_ITEM);
  DGSetDialogSize(dialId, 0, 439, 248);
  DGHideItem(dialId, kVersionItem);
}

// The checked language button stores its language; with none checked the language stays as it was.
void Store(int16_t dialId) {
  // The first checked item wins and ends the search: item 8 gives language 3 and no extended
  // language, while item 10 puts the custom value in both variables.
  for (int16_t item = kFirstLanguageItem; item <= kCustomItem; ++item) {
    if (DGGetItemValLong(dialId, item) == 0)
      continue;
    if (item == kCustomItem) {
      ZR_Language = ZR_CustomLanguageValue;
      ZR_Language_Ext = ZR_CustomLanguageValue;
    } else {
      ZR_Language = static_cast<uint16_t>(item - kFirstLanguageItem);
      ZR_Language_Ext = ZR_NoExtendedLanguage;
    }
    ZR_ComputeLanguageOffset();
    ZR_SaveLanguage();
    return;
  }
}

void ToggleVersion(int16_t dialId, LanguageDialogData& data) {
  DGMousePosData mouse{};
  DGGetMousePosition(dialId, &mouse);
  if ((mouse.modifiers & DG_MOD_OPTION) == 0)
    return;
  if (!data.versionShown) {
    DGSetItemText(dialId, kVersionItem, data.versionText);
    DGShowItem(dialId, kVersionItem);
  } else {
    DGHideItem(dialId, kVersionItem);
    DGSetItemText(dialId, kVersionItem, "");
  }
  data.versionShown = !data.versionShown;
}

struct LanguageHandler : ZR_DialogHandler<LanguageHandler, LanguageDialogData> {
  void OnInit() { Init(dialId); }

  int16_t OnClick() {
    if (item == DG_OK || item == DG_CANCEL)
      return item;
    if (item == kVersionSwitchItem)
      ToggleVersion(dialId, dialog);
    return 0;
  }

  void OnClose() {
    if (item == DG_OK)
      Store(dialId);
  }
};

}  // namespace

bool ZR_ChooseLanguageDialog(const char* versionText) {
  LanguageDialogData data{};
  // At most 255 characters are copied into the zeroed record, so its last byte stays 0 and ends a
  // longer text.
  std::strncpy(data.versionText, versionText != nullptr ? versionText : "", sizeof data.versionText - 1);
  data.versionShown = false;
  return ZR_ModalDialog(kLanguageDialog, LanguageHandler::Callback, reinterpret_cast<DGUserData>(&data), nullptr);
}
