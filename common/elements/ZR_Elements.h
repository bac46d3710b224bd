#pragma once
// Element and selection functions: one-call wrappers of the host's element operations with the record
// set-up they need, the selection reader every command starts with, selection items, windows,
// databases, stories, undoable steps and a few general utilities. Functions answer the host's error
// code (0 success) unless said otherwise; -7003 means the memory or the selection a function needed
// could not be had.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/files/ZR_Location.h"
#include "common/text/ZR_String.h"
#include "host/glue/HostCalls.h"

constexpr GSErrCode ZR_ERR_NOMEMORY = -7003;

// --- Element records ---------------------------------------------------------------------------------
GSErrCode ZR_GetElementByIndex(API_Element* element, int32_t type, int32_t index);
GSErrCode ZR_GetElementByGuid(API_Element* element, const API_Guid& guid, int32_t type);
// The tool defaults of the type and variation, with their memo when memo is not null.
GSErrCode ZR_GetElementAndMemo(API_Element* element, API_ElementMemo* memo, int32_t type, int32_t variation);
// Every memo part but one (mask 0xEFFFFFFF); the caller frees the memo through the host.
GSErrCode ZR_GetElementMemo(API_ElementMemo* memo, const API_Element& element);
// The parameters only (mask 4).
GSErrCode ZR_GetElementMemoPart(API_ElementMemo* memo, const API_Element& element);
GSErrCode ZR_ChangeElement(API_Element* element, const API_ElementMemo* memo, const API_Element* mask);
// Only the memo changes (an all-zero mask).
GSErrCode ZR_ChangeElementMemo(API_Element* element, const API_ElementMemo* memo);
// Every listed element with the same values and mask in one host call; the heads the host returns are
// copied back into the list. -7003 when the heads handle cannot be had.
GSErrCode ZR_ChangeElements(ZR_List<API_Element>& elements, const API_Element& element, const API_Element& mask);
GSErrCode ZR_DeleteElement(const API_Elem_Head& head);
// In one host call; -7003 (and nothing deleted) when the heads handle cannot be had.
GSErrCode ZR_DeleteElements(const ZR_List<API_Element>& elements);
GSErrCode ZR_DeleteElementHeads(const ZR_List<API_Elem_Head>& heads);
// x, y, z minimum then x, y, z maximum ("CABO"); the empty box on a host error.
GSErrCode ZR_GetElementBox3D(double box[6], const API_Element& element);
// A host element tool on the listed elements (none for null); 0 for an empty list.
GSErrCode ZR_ApplyElementTool(const ZR_List<API_Elem_Head>* heads, int32_t toolCode);
GSErrCode ZR_ObserveElement(int32_t type, int32_t index);
// Creates the element (through the floor plan when the 3D window is in front; see the source).
GSErrCode ZR_CreateElement(API_Element* element, API_ElementMemo* memo, bool freeMemo);

// User data of an element named by type and index or by type and GUID.
GSErrCode ZR_GetUserDataByIndex(int32_t type, int32_t index, API_ElementUserData* userData);
GSErrCode ZR_GetUserDataByGuid(int32_t type, const API_Guid& guid, API_ElementUserData* userData);
GSErrCode ZR_SetUserData(int32_t type, int32_t index, const API_ElementUserData* userData);

// --- Selection -------------------------------------------------------------------------------------
class ZR_ElementSelection {
public:
  // Reads the host's selection into the lists (see the source); false on a host error.
  bool Collect(bool clearFirst, int32_t typeFilter, bool onlyEditable, bool switchDatabase, int32_t libPartFilter);
  // Empties both lists; their handles stay.
  void Clear();

  ZR_List<API_Elem_Head> heads;
  ZR_List<API_Element> elements;
};

// The number of elements Collect keeps; -1 when it fails.
int32_t ZR_CountSelection(bool clearFirst, int32_t typeFilter, bool onlyEditable, bool switchDatabase, int32_t libPartFilter);
bool ZR_ReadSelectedElements(ZR_List<API_Element>& out, bool clearFirst, int32_t typeFilter, bool onlyEditable,
                             bool switchDatabase, int32_t libPartFilter);
bool ZR_ReadSelectedHeads(ZR_List<API_Elem_Head>& out, bool clearFirst, int32_t typeFilter, bool onlyEditable,
                          bool switchDatabase, int32_t libPartFilter);
// The element's selection item; false for a type without selection kind (27-30, outside 1-32).
bool ZR_ElemHeadToNeig(API_Neig* neig, const API_Elem_Head& head);
// A new host handle of the elements' selection items (those without a kind left out); false when it
// cannot be had.
bool ZR_ElementsToNeigs(const ZR_List<API_Element>& elements, GSHandle* handle);
bool ZR_NeigListToHandle(const ZR_List<API_Neig>& neigs, GSHandle* handle);
// Adds (or removes) the element; true also for an element without selection kind; false when the host
// refuses or the one-item handle cannot be had.
bool ZR_SelectElement(const API_Element& element, bool add);
bool ZR_SelectElements(const ZR_List<API_Element>& elements, bool add);
GSErrCode ZR_DeselectAll();

// --- Windows, databases, stories, rebuild, undo -------------------------------------------------------
bool ZR_Is3DWindowFront();
bool ZR_IsFloorPlanFront();
GSErrCode ZR_Show3DWindow();
GSErrCode ZR_ShowFloorPlanWindow();
GSErrCode ZR_ChangeWindow(const API_WindowInfo& window);
GSErrCode ZR_SetCurrentDatabase(const API_DatabaseInfo& database);
// A database record of the kind (1 floor plan, 4 the 3D window's), otherwise cleared.
GSErrCode ZR_SetCurrentDatabaseKind(int32_t kind);
GSErrCode ZR_Rebuild(int32_t code);
bool ZR_ChangeStory(int16_t index);
// -32768 on a host error.
int16_t ZR_GetCurrentStory();
// 1.79769313486231e308 when the host fails or no story has the index.
double ZR_GetStoryLevel(int16_t index);
void ZR_BeginUndoCommand(int16_t listId, int16_t index, const char* text, bool append);
void ZR_EndUndoCommand();

// --- Values and texts ------------------------------------------------------------------------------
bool ZR_GuidsEqual(const API_Guid& a, const API_Guid& b);
bool ZR_GuidsDiffer(const API_Guid& a, const API_Guid& b);
ZR_String ZR_GuidToString(const API_Guid& guid);
// The null GUID when the text does not parse.
void ZR_GuidFromString(API_Guid* guid, const char* text);
// The whole text when shorter than n characters, else its first n - 1.
ZR_String ZR_FitToBuffer(const ZR_String& text, int32_t n);

// --- Saving and projection -------------------------------------------------------------------------
struct ZR_SaveOptions {
  int32_t kind;          // 1..4
  int32_t blocks[4][10]; // one block per kind
};
GSErrCode ZR_SaveAs(int32_t fileType, const char* path, const ZR_SaveOptions& options);
void ZR_InitProjection(API_3DProjectionInfo* projection);

// --- Files and texts -------------------------------------------------------------------------------
// False when the file does not exist; else asks the system to open it and answers true.
bool ZR_OpenDocument(const ZR_Location& location);
// Appends the lines of the handle's text (ends LF, CR or CR LF) to the list, each at most 255
// characters; with keepLineEnds one line-end character stays at the end of a line.
void ZR_SplitTextLines(GSConstHandle text, bool keepLineEnds, ZR_List<ZR_String>& out, const ZR_String& title,
                       bool progressOpen, bool showProgress);
