#pragma once
// Services of the survey add-on's shell that the stair and facade add-ons share unchanged.
#include <cstddef>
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

// Reads the element of that type and GUID into the cleared record; the host's answer.
GSErrCode ZR_GetElementByTypeGuid(API_Element* element, int32_t type, const API_Guid& guid);

// The element type a selection item's type names; 0 when the host does not know it.
int32_t NeigTypeToElemType(int32_t neigType);

// The text (8-bit code page) as UTF-16 with its terminating zero, cut to fit the buffer of `size` units.
void TextToUniChars(char16_t* buffer, std::size_t size, const char* text);

// Runs the host's settings dialog of one tool. Given an element or a memo (each may be null), the dialog
// opens on them (the marked fields of the mask; all fields without one). The selection is cleared for
// the dialog and the same elements are selected again afterwards, whatever the way out. On 0 the
// outputs (either may be null) hold the settings chosen; with `restore` the tool's defaults are put back
// as they were before. -7003 when the selection cannot be read; else the host's code (a cancel too).
GSErrCode ZR_RunToolSettingsDialog(API_Element* elementOut, API_ElementMemo* memoOut, int32_t type, int32_t variation,
                                   const API_Element* elementIn, const API_ElementMemo* memoIn, const API_Element* mask,
                                   bool restore);

// Lets the user choose a library part in the tool's settings dialog. A negative index opens the tool's
// own defaults; otherwise the dialog opens on that part (doors, windows and zones: the part only;
// objects and lamps also its sizes A and B) with the parameters given in *params (taken over and
// cleared) or else the part's defaults. On 0 *index is the part chosen and, when params is given,
// *params its parameter list, the caller's to free; an error (a cancel too) leaves *index.
GSErrCode ZR_ChooseLibPartFromSettings(int32_t* index, GSHandle* params, int32_t type, int32_t variation, bool restore);
