#pragma once
// Services of the survey add-on's shell that the stair and facade add-ons share unchanged.
#include <cstdint>

#include "host/api/APIAddon.h"
#include "host/api/APIElements.h"

// The check-environment answer: 0 (nothing written) when the host asks the add-on not to load;
// otherwise the product text into the record's name field and the short name into its description
// field, and 1.
int32_t SurveyDescribeAddOn(API_EnvirParams* envir, const char* productText, const char* shortName);

// The library part's index (as ZR_FindLibPart answers it), or -1. When the part is missing, the add-on's
// library folder of that name beside the add-on is added and the part looked up again; when still
// missing the user is asked once for a library folder ("Library Selection").
int32_t ZR_FindLibPartLoadingLibrary(const char* partName, const char* folderName, int32_t type);

// Lets the user choose a folder (title: the text, after the add-on's name and ": " when withName) and
// adds it to the project's libraries; true when a folder was chosen and the host took it.
bool ZR_ChooseLibraryFolder(const char* text, bool withName);

// Reads the element of that type and index, then its whole memo into the cleared record; the first
// host error, else 0. The caller frees the memo (HostElementMemoFree).
GSErrCode ZR_GetElementMemoByIndex(API_ElementMemo* memo, int32_t type, int32_t index);
