/*
 * Wraps host requests on libraries, elements and tool settings. A part lookup tries the loaded
 * libraries, then the add-on's folder, then a folder the user picks. The settings run uses the
 * tool's defaults as its channel to the host's dialog: they are saved, overwritten with what the
 * dialog should show, read again afterwards and, on request, put back. Choosing a library part
 * builds on that run, with memos and parameter handles changing owner on the way.
 */
#include "common/services/SurveyServices.h"

#include <algorithm>
#include <cstring>

#include "common/addon/ZR_AddOn.h"
#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/dg/FileDialog.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "host/gsroot/UniString.h"
#include "host/io/Location.h"

// The same record as every add-on's; these add-ons answer 1 where the others answer 2.
int32_t SurveyDescribeAddOn(API_EnvirParams* envir, const char* productText, const char* shortName) {
  return ZR_DescribeAddOn(envir, productText, shortName) != 0 ? 1 : 0;
}

int32_t ZR_FindLibPartLoadingLibrary(const char* partName, const char* folderName, int32_t type) {
  int32_t index = ZR_FindLibPart(partName, type);
  if (index != -1)
    return index;
  // The answer is not looked at: the second lookup alone decides whether adding the folder helped.
  ZR_AddLibraryIfMissing(folderName, true);
  index = ZR_FindLibPart(partName, type);
  if (index != -1)
    return index;
  ZR_String text = ZR_GetLangString(ZR_CommonStringList(), 13);
  // A cancelled or refused folder skips the last lookup and ends in -1; there is no second prompt.
  if (ZR_ChooseLibraryFolder(text.GetText(), true)) {
    index = ZR_FindLibPart(partName, type);
    if (index != -1)
      return index;
  }
  return -1;
}

bool ZR_ChooseLibraryFolder(const char* text, bool withName) {
  ZR_String title("");
  if (withName)
    (title += ZR_AddOn.name) += ": ";
  title += text != nullptr ? text : "";
  DG::FolderDialog dialog;
  // Without the name and with a null or empty text there is nothing to show, so no title is set.
  if (title.GetLength() > 0)
    dialog.SetTitle(GS::UniString(title.GetText()));
  if (!dialog.Invoke())
    return false;
  ZR_Location chosen;
  chosen.SetFromIOLocation(dialog.GetFolder());
  IO::Location folder;
  chosen.ToIOLocation(folder);
  return HostEnvironmentRequest(HostOps::FourCC("ALIB"), &folder, nullptr) == NoError;
}

GSErrCode ZR_GetElementMemoByIndex(API_ElementMemo* memo, int32_t type, int32_t index) {
  *memo = API_ElementMemo{};
  API_Element element{};
  element.header.typeID = type;
  element.header.index = index;
  if (GSErrCode err = HostElementGet(&element); err != NoError)
    return err;
  // The memo is asked for by GUID, which the caller does not supply; it comes from the element
  // just read by type and index.
  return HostElementMemoGet(&element.header.guid, memo, APIMemoMask_All);
}

GSErrCode ZR_GetElementByTypeGuid(API_Element* element, int32_t type, const API_Guid& guid) {
  *element = API_Element{};
  element->header.typeID = type;
  element->header.guid = guid;
  return HostElementGet(element);
}

int32_t NeigTypeToElemType(int32_t neigType) {
  int32_t type = 0;
  if (HostNeigToElemType(neigType, &type) != NoError)
    return 0;
  return type;
}

void TextToUniChars(char16_t* buffer, std::size_t size, const char* text) {
  if (buffer == nullptr || size == 0)
    return;
  const GS::UniString converted(text != nullptr ? text : "");
  const std::u16string& units = converted.Units();
  // One unit stays reserved for the zero: with size 4, a text of 6 units copies 3 and the zero
  // goes to buffer[3]. Size 0 has returned above, so size - 1 cannot wrap round.
  const std::size_t length = std::min(units.size(), size - 1);
  std::copy(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(length), buffer);
  buffer[length] = u'\0';
}

namespace {

// A change mask that marks every field.
API_Element FullMask() {
  API_Element mask;
  std::memset(&mask, 0xFF, sizeof mask);
  return mask;
}

GSErrCode ToolDefaults(int32_t type, int32_t variation, API_Element& element, API_ElementMemo& memo) {
  element = API_Element{};
  element.header.typeID = type;
  element.header.variationID = variation;
  memo = API_ElementMemo{};
  GSErrCode err = HostElementGetDefaults(&element, &memo);
  // On failure the memo is freed here, so a caller owns one only after NoError.
  if (err != NoError)
    HostElementMemoFree(&memo);
  return err;
}

// The tool settings dialog proper, the selection already put aside.
GSErrCode OpenToolSettings(int32_t type, int32_t variation) {
  int32_t typeID = type;
  int32_t variationID = variation;
  return HostInterfaceRequest(HostOps::FourCC("SETD"), &typeID, &variationID);
}

}  // namespace

GSErrCode ZR_RunToolSettingsDialog(API_Element* elementOut, API_ElementMemo* memoOut, int32_t type, int32_t variation,
                                   const API_Element* elementIn, const API_ElementMemo* memoIn, const API_Element* mask,
                                   bool restore) {
  API_Element before{};
  API_ElementMemo beforeMemo{};
  if (GSErrCode err = ToolDefaults(type, variation, before, beforeMemo); err != NoError)
    return err;
  // Writes the saved defaults back with every field marked. It reads beforeMemo, so it has to run
  // before that memo is freed.
  auto putBack = [&] {
    const API_Element full = FullMask();
    return HostElementChangeDefaults(&before, &beforeMemo, &full);
  };
  if (elementIn != nullptr || memoIn != nullptr) {
    // With only a memo given, the tool's present defaults serve as the element. Type and variation
    // are set over the caller's header, so that the change reaches the tool whose dialog opens.
    API_Element shown = elementIn != nullptr ? *elementIn : before;
    shown.header.typeID = type;
    shown.header.variationID = variation;
    const API_Element full = FullMask();
    GSErrCode err = HostElementChangeDefaults(&shown, memoIn != nullptr ? memoIn : &beforeMemo,
                                              mask != nullptr ? mask : &full);
    if (err != NoError) {
      HostElementMemoFree(&beforeMemo);
      return err;
    }
  }
  ZR_ElementSelection selection;
  // The selection is collected before it is cleared below, as the list is what it is rebuilt from.
  // On failure the dialog never opens, but the defaults may already be changed, hence the put-back
  // here.
  if (!selection.Collect(true, 0, false, false, 0)) {
    if (restore)
      putBack();
    HostElementMemoFree(&beforeMemo);
    return -7003;
  }
  HostSelectionSet(nullptr, 0, false);
  GSErrCode err = OpenToolSettings(type, variation);
  API_Element chosen{};
  API_ElementMemo chosenMemo{};
  // The choice is read from the tool's defaults after the dialog. This must come before putBack,
  // which would overwrite the choice with the old settings.
  if (err == NoError)
    err = ToolDefaults(type, variation, chosen, chosenMemo);
  // With the restore flag the tool keeps the defaults it had, whether the user chose or cancelled.
  if (restore)
    putBack();
  HostElementMemoFree(&beforeMemo);
  // Runs after a cancel or a failed read too, because err is tested only once the selection is
  // back.
  if (selection.elements.GetCount() > 0)
    ZR_SelectElements(selection.elements, true);
  if (err != NoError)
    return err;
  if (elementOut != nullptr)
    *elementOut = chosen;
  // On success the memo's contents pass to the caller; without a taker they have to be freed here.
  if (memoOut != nullptr)
    *memoOut = chosenMemo;
  else
    HostElementMemoFree(&chosenMemo);
  return NoError;
}

GSErrCode ZR_ChooseLibPartFromSettings(int32_t* index, GSHandle* params, int32_t type, int32_t variation, bool restore) {
  if (index == nullptr)
    return APIERR_BADPARS;
  API_Element chosen{};
  API_ElementMemo chosenMemo{};
  GSErrCode err = NoError;
  if (*index < 0) {
    err = ZR_RunToolSettingsDialog(&chosen, &chosenMemo, type, variation, nullptr, nullptr, nullptr, restore);
  } else {
    // From here on this function owns the handle. Clearing *params at once means that after an
    // error the caller finds null and cannot free the same handle again.
    GSHandle given = params != nullptr ? *params : nullptr;
    if (params != nullptr)
      *params = nullptr;  // taken over
    API_Element shown{};
    API_ElementMemo defaultsMemo{};
    if (err = ToolDefaults(type, variation, shown, defaultsMemo); err != NoError) {
      HostLibPartParamsFree(&given);
      return err;
    }
    HostElementMemoFree(&defaultsMemo);
    GSHandle partParams = given;
    // Reached with a null handle only when the caller gave no parameters, so a failed read leaves
    // nothing of the caller's to free.
    if (partParams == nullptr && !ZR_GetLibPartParams(*index, &partParams, nullptr, nullptr, nullptr))
      return -7003;  // the part's parameters cannot be read: nothing was chosen
    ZR_ParamAccessor accessor(partParams, true, true);
    // The mask starts empty and marks only the fields set below, so the rest of the dialog opens
    // on the tool's own defaults.
    API_Element mask{};
    shown.object.libInd = *index;
    API_ELEMENT_MASK_SET(mask, object, libInd);
    if (type == APIElem::Object || type == APIElem::Lamp) {
      shown.object.xRatio = accessor.GetDouble("A");
      shown.object.yRatio = accessor.GetDouble("B");
      API_ELEMENT_MASK_SET(mask, object, xRatio);
      API_ELEMENT_MASK_SET(mask, object, yRatio);
    }
    API_ElementMemo shownMemo{};
    // The memo only borrows the handle. It is freed once, through partParams after the dialog, and
    // shownMemo itself is not freed.
    shownMemo.params = partParams;
    err = ZR_RunToolSettingsDialog(&chosen, &chosenMemo, type, variation, &shown, &shownMemo, &mask, restore);
    HostLibPartParamsFree(&partParams);
  }
  if (err != NoError)
    return err;
  *index = chosen.object.libInd;
  if (params != nullptr) {
    *params = chosenMemo.params;
    // The handle now belongs to the caller; nulling the field keeps it out of the memo's release
    // below.
    chosenMemo.params = nullptr;
  }
  HostElementMemoFree(&chosenMemo);
  return NoError;
}
