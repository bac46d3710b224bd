#include "common/services/SurveyServices.h"

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/dg/FileDialog.h"
#include "host/glue/HostCalls.h"
#include "host/io/Location.h"

// The same record as every add-on's; these add-ons answer 1 where the others answer 2.
int32_t SurveyDescribeAddOn(API_EnvirParams* envir, const char* productText, const char* shortName) {
  return ZR_DescribeAddOn(envir, productText, shortName) != 0 ? 1 : 0;
}

int32_t ZR_FindLibPartLoadingLibrary(const char* partName, const char* folderName, int32_t type) {
  int32_t index = ZR_FindLibPart(partName, type);
  if (index != -1)
    return index;
  ZR_AddLibraryIfMissing(folderName, true);
  index = ZR_FindLibPart(partName, type);
  if (index != -1)
    return index;
  ZR_String text = ZR_GetLangString(ZR_CommonStringList(), 13);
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
  return HostElementMemoGet(&element.header.guid, memo, APIMemoMask_All);
}
