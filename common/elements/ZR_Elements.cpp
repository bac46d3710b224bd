/*
 * Wraps the host's element, selection, window, story, undo and save requests in functions that
 * take plain records and lists. Lists travel to the host as handles: a function allocates one,
 * copies the records in, makes the call and kills it, while ZR_ElementsToNeigs and
 * ZR_NeigListToHandle leave the handle to their caller. Reading the selection goes through
 * ZR_ElementSelection::Collect, whose count also decides which database is current after
 * ZR_CreateElement. The one state kept here between calls is the undo answer that links
 * ZR_BeginUndoCommand to ZR_EndUndoCommand.
 */
#include "common/elements/ZR_Elements.h"


#include <cfloat>
#include <cstring>

#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Progress.h"
#include "host/dg/WinShell.h"


namespace {

using HostOps::FourCC;

// A host handle holding copies of the items; null when it cannot be had.
template <typename T>
GSHandle NewHandleOf(const T* items, int32_t count) {
  // The caller owns the handle and has to kill it. A count of 0 still asks for a handle, of 0
  // bytes, and copies nothing.
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(count * sizeof(T)), ALLCLEAR, 0);
  if (h != nullptr && count > 0)
    std::memcpy(*h, items, static_cast<std::size_t>(count) * sizeof(T));
  return h;
}

// The headOf function picks the head out of a record, so one body serves lists of whole elements
// and lists of bare heads.
template <typename Head>
GSErrCode DeleteHeads(const ZR_List<Head>& list, const API_Elem_Head& (*headOf)(const Head&)) {
  int32_t n = list.GetCount();
  GSHandle heads = BMAllocateHandle(static_cast<GSSize>(n * sizeof(API_Elem_Head)), ALLCLEAR, 0);
  if (heads == nullptr)
    return ZR_ERR_NOMEMORY;  // never success without deleting
  for (int32_t i = 0; i < n; ++i)
    reinterpret_cast<API_Elem_Head*>(*heads)[i] = headOf(list[i]);
  GSErrCode err = HostElementDelete(heads, n);
  BMKillHandle(&heads);
  return err;
}

const API_Elem_Head& HeadOfElement(const API_Element& e) { return e.header; }
const API_Elem_Head& HeadOfHead(const API_Elem_Head& h) { return h; }

GSErrCode FrontWindowKind(int32_t& kind) {
  API_WindowInfo info{};
  GSErrCode err = HostDatabaseRequest(FourCC("GWIN"), &info, nullptr);
  // The kind is written even when the request fails, so callers test the answer before they use
  // it.
  kind = info.typeID;
  return err;
}

GSErrCode ShowWindowKind(int32_t kind) {
  API_WindowInfo info{};
  info.typeID = kind;
  return HostAutomationRequest(FourCC("CHWD"), &info, nullptr);
}

// The stored answer of the last ZR_BeginUndoCommand.
GSErrCode undoAnswer = NoError;

}  // namespace

// --- Element records ---------------------------------------------------------------------------------

GSErrCode ZR_GetElementByIndex(API_Element* element, int32_t type, int32_t index) {
  *element = API_Element{};
  // In the cleared record the type and index are the search key, and the host's answer overwrites
  // the same record.
  element->header.typeID = type;
  element->header.index = index;
  return HostElementGet(element);
}

GSErrCode ZR_GetElementByGuid(API_Element* element, const API_Guid& guid, int32_t type) {
  API_Guid wanted = guid;  // the caller may pass the GUID of the very record cleared here
  *element = API_Element{};
  element->header.typeID = type;
  element->header.guid = wanted;
  return HostElementGet(element);
}

GSErrCode ZR_GetElementAndMemo(API_Element* element, API_ElementMemo* memo, int32_t type, int32_t variation) {
  *element = API_Element{};
  if (memo != nullptr)
    *memo = API_ElementMemo{};
  element->header.typeID = type;
  element->header.variationID = variation;
  return HostElementGetDefaults(element, memo);
}

// The memo is overwritten without freeing what it held, so one that was filled before must be
// freed by the caller first.
GSErrCode ZR_GetElementMemo(API_ElementMemo* memo, const API_Element& element) {
  *memo = API_ElementMemo{};
  return HostElementMemoGet(&element.header.guid, memo, APIMemoMask_All);
}

GSErrCode ZR_GetElementMemoPart(API_ElementMemo* memo, const API_Element& element) {
  *memo = API_ElementMemo{};
  // Only the parts chosen by this mask are requested; the other fields of the memo stay cleared.
  return HostElementMemoGet(&element.header.guid, memo, APIMemoMask_AddPars);
}

GSErrCode ZR_ChangeElement(API_Element* element, const API_ElementMemo* memo, const API_Element* mask) {
  GSHandle heads = NewHandleOf(&element->header, 1);
  if (heads == nullptr)
    return ZR_ERR_NOMEMORY;
  API_Element empty{};
  // Without a mask an all-zero one is passed, which marks no field of the element for change and
  // leaves the memo as the only source of changes.
  GSErrCode err = HostElementChangeParams(heads, 1, element, memo, mask != nullptr ? mask : &empty);
  // The head is taken back from the handle, where the host may have updated it; after a failure
  // the caller's header stays as it was.
  if (err == NoError)
    element->header = reinterpret_cast<API_Elem_Head*>(*heads)[0];
  BMKillHandle(&heads);
  return err;
}

GSErrCode ZR_ChangeElementMemo(API_Element* element, const API_ElementMemo* memo) {
  API_Element mask{};
  return ZR_ChangeElement(element, memo, &mask);
}

// One host call applies the same marked fields to all the elements. Afterwards only the headers in
// the list are renewed, so the other fields still hold the values from before the change until the
// elements are read again.
GSErrCode ZR_ChangeElements(ZR_List<API_Element>& elements, const API_Element& element, const API_Element& mask) {
  int32_t n = elements.GetCount();
  GSHandle heads = BMAllocateHandle(static_cast<GSSize>(n * sizeof(API_Elem_Head)), ALLCLEAR, 0);
  if (heads == nullptr)
    return ZR_ERR_NOMEMORY;
  for (int32_t i = 0; i < n; ++i)
    reinterpret_cast<API_Elem_Head*>(*heads)[i] = elements[i].header;
  GSErrCode err = HostElementChangeParams(heads, n, &element, nullptr, &mask);
  if (err == NoError)
    for (int32_t i = 0; i < n; ++i)
      elements[i].header = reinterpret_cast<API_Elem_Head*>(*heads)[i];
  BMKillHandle(&heads);
  return err;
}

GSErrCode ZR_DeleteElement(const API_Elem_Head& head) {
  GSHandle heads = NewHandleOf(&head, 1);
  if (heads == nullptr)
    return ZR_ERR_NOMEMORY;
  GSErrCode err = HostElementDelete(heads, 1);
  BMKillHandle(&heads);
  return err;
}

GSErrCode ZR_DeleteElements(const ZR_List<API_Element>& elements) { return DeleteHeads(elements, HeadOfElement); }
GSErrCode ZR_DeleteElementHeads(const ZR_List<API_Elem_Head>& heads) { return DeleteHeads(heads, HeadOfHead); }

GSErrCode ZR_GetElementBox3D(double box[6], const API_Element& element) {
  API_Elem_Head head = element.header;
  API_Box3D b{};
  GSErrCode err = HostDatabaseRequest(FourCC("CABO"), &head, &b);
  if (err != NoError) {
    // A failure gives an inverted box, minima at DBL_MAX and maxima at -DBL_MAX, so merging it
    // into another box by minimum and maximum changes nothing.
    for (int i = 0; i < 3; ++i) {
      box[i] = DBL_MAX;
      box[i + 3] = -DBL_MAX;
    }
    return err;
  }
  box[0] = b.xMin; box[1] = b.yMin; box[2] = b.zMin;
  box[3] = b.xMax; box[4] = b.yMax; box[5] = b.zMax;
  return NoError;
}

GSErrCode ZR_ApplyElementTool(const ZR_List<API_Elem_Head>* heads, int32_t toolCode) {
  // Null and an empty list differ: null calls the tool with no elements given, while an empty list
  // returns success without calling the host.
  if (heads == nullptr)
    return HostElementTool(nullptr, 0, toolCode);
  int32_t n = heads->GetCount();
  if (n == 0)
    return NoError;
  GSHandle h = NewHandleOf(&(*heads)[0], n);
  if (h == nullptr)
    return ZR_ERR_NOMEMORY;
  GSErrCode err = HostElementTool(h, n, toolCode);
  BMKillHandle(&h);
  return err;
}

GSErrCode ZR_ObserveElement(int32_t type, int32_t index) {
  API_Elem_Head head{};
  head.typeID = type;
  head.index = index;
  return HostElementObserve(&head, 0);
}

// With the 3D window in front the element goes into the floor plan. When something was selected there,
// the new element joins the selection and the floor plan stays current; otherwise the 3D window's
// database comes back and the 3D view is rebuilt.
GSErrCode ZR_CreateElement(API_Element* element, API_ElementMemo* memo, bool freeMemo) {
  // The memo is freed after the host has used it, whether or not the creation succeeded.
  auto create = [&] {
    GSErrCode err = HostElementCreate(element, memo);
    if (freeMemo && memo != nullptr)
      HostElementMemoFree(memo);
    return err;
  };
  if (!ZR_Is3DWindowFront())
    return create();
  if (GSErrCode err = ZR_SetCurrentDatabaseKind(APIWind::FloorPlan); err != NoError)
    return err;
  // Counted after the switch to the floor plan and before the creation, so the new element is not
  // included. A count of -1 means the selection could not be read; then nothing is created and the
  // 3D database comes back.
  int32_t selected = ZR_CountSelection(true, 0, false, false, 0);
  if (selected < 0) {
    ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
    ZR_Rebuild(0);
    return ZR_ERR_NOMEMORY;
  }
  GSErrCode err = create();
  if (selected == 0) {
    ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
    ZR_Rebuild(0);
    return err;
  }
  if (err != NoError)
    return err;
  API_Neig neig{};
  // An element whose type has no selection kind cannot be selected, but it has been created, so
  // the answer is success.
  if (!ZR_ElemHeadToNeig(&neig, element->header))
    return NoError;
  GSHandle item = NewHandleOf(&neig, 1);
  if (item == nullptr)
    return ZR_ERR_NOMEMORY;
  GSErrCode selectErr = HostSelectionSet(item, 1, true);
  BMKillHandle(&item);
  // A failed selection is answered with ZR_ERR_NOMEMORY although the element exists by then, so a
  // caller cannot take this code as proof that nothing was created.
  return selectErr == NoError ? NoError : ZR_ERR_NOMEMORY;
}

GSErrCode ZR_GetUserDataByIndex(int32_t type, int32_t index, API_ElementUserData* userData) {
  API_Elem_Head head{};
  head.typeID = type;
  head.index = index;
  *userData = API_ElementUserData{};
  return HostElementUserDataGet(&head, userData);
}

GSErrCode ZR_GetUserDataByGuid(int32_t type, const API_Guid& guid, API_ElementUserData* userData) {
  API_Elem_Head head{};
  head.typeID = type;
  head.guid = guid;
  *userData = API_ElementUserData{};
  return HostElementUserDataGet(&head, userData);
}

GSErrCode ZR_SetUserData(int32_t type, int32_t index, const API_ElementUserData* userData) {
  API_Elem_Head head{};
  head.typeID = type;
  head.index = index;
  return HostElementUserDataSet(&head, userData);
}

// --- Selection -------------------------------------------------------------------------------------

bool ZR_ElementSelection::Collect(bool clearFirst, int32_t typeFilter, bool onlyEditable, bool switchDatabase,
                                  int32_t libPartFilter) {
  bool front3D = ZR_Is3DWindowFront();
  if (clearFirst)
    Clear();
  API_SelectionInfo info{};
  GSHandle neigs = nullptr;
  GSErrCode err = HostSelectionGet(&info, &neigs, onlyEditable);
  // The marquee coordinates arrive as a handle of their own. They are not needed and are released
  // before the first return.
  GSHandle marquee = reinterpret_cast<GSHandle>(info.marqueeCoords);
  BMKillHandle(&marquee);
  // An empty selection is a success that adds nothing; false is kept for a selection that could
  // not be read.
  if (err == APIERR_NOSEL) {
    BMKillHandle(&neigs);
    return true;
  }
  if (err != NoError) {
    BMKillHandle(&neigs);
    return false;
  }
  int32_t count = onlyEditable ? info.sel_nElemEdit : info.sel_nElem;
  if (count <= 0 || neigs == nullptr) {
    BMKillHandle(&neigs);
    return true;
  }
  // The handle's size limits the count: if the info reports 10 elements and the handle holds 8
  // records, 8 are read.
  count = std::min(count, static_cast<int32_t>(BMGetHandleSize(neigs) / static_cast<GSSize>(sizeof(API_Neig))));
  // The switch happens only when it is asked for and the 3D window is in front. The elements are
  // then read from the floor plan's database, and the 3D one is made current again after the loop.
  bool switched = switchDatabase && front3D;
  if (switched && ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) != NoError) {
    BMKillHandle(&neigs);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    API_Neig neig = reinterpret_cast<API_Neig*>(*neigs)[i];
    int32_t type = 0;
    // A kind that cannot be translated becomes type 0. It fails every type filter other than 0,
    // and without a filter the element is looked up with its GUID and type 0.
    if (HostNeigToElemType(neig.neigID, &type) != NoError)
      type = 0;
    if (typeFilter != 0 && type != typeFilter)
      continue;
    API_Element element{};
    // An element that cannot be read is left out and does not make the whole collection fail.
    if (ZR_GetElementByGuid(&element, neig.guid, type) != NoError)
      continue;
    // A filter of 0 or less is off. A positive one admits only windows, doors, objects and lamps,
    // and the type is tested first so that libInd is not read for other types.
    if (libPartFilter > 0) {
      bool libType = type == APIElem::Window || type == APIElem::Door || type == APIElem::Object || type == APIElem::Lamp;
      if (!libType || element.object.libInd != libPartFilter)
        continue;
    }
    // Both lists grow together, so within one collection entry i of heads and entry i of elements
    // belong to the same element.
    heads.Insert(element.header, -1);
    elements.Insert(element, -1);
  }
  BMKillHandle(&neigs);
  if (switched)
    ZR_SetCurrentDatabaseKind(APIWind::ThreeD);
  return true;
}

void ZR_ElementSelection::Clear() {
  heads.Clear();
  elements.Clear();
}

// The selection object is new on each call, so clearFirst has no effect on the count. -1 means
// failure and must be told apart from 0, an empty selection.
int32_t ZR_CountSelection(bool clearFirst, int32_t typeFilter, bool onlyEditable, bool switchDatabase, int32_t libPartFilter) {
  ZR_ElementSelection selection;
  if (!selection.Collect(clearFirst, typeFilter, onlyEditable, switchDatabase, libPartFilter))
    return -1;
  return selection.elements.GetCount();
}

namespace {

// Appends one list of a fresh selection (its elements or their heads) to the caller's list.
template <typename Record>
bool AppendSelected(ZR_List<Record>& out, ZR_List<Record> ZR_ElementSelection::*part, bool clearFirst,
                    int32_t typeFilter, bool onlyEditable, bool switchDatabase, int32_t libPartFilter) {
  // The list is cleared before the selection is read, so with clearFirst a failure leaves it
  // empty; without clearFirst a failure leaves it unchanged.
  if (clearFirst)
    out.Clear();
  ZR_ElementSelection selection;
  if (!selection.Collect(true, typeFilter, onlyEditable, switchDatabase, libPartFilter))
    return false;
  const ZR_List<Record>& found = selection.*part;
  for (int32_t i = 0; i < found.GetCount(); ++i)
    out.Insert(found[i], -1);
  return true;
}

}  // namespace

bool ZR_ReadSelectedElements(ZR_List<API_Element>& out, bool clearFirst, int32_t typeFilter, bool onlyEditable,
                             bool switchDatabase, int32_t libPartFilter) {
  return AppendSelected(out, &ZR_ElementSelection::elements, clearFirst, typeFilter, onlyEditable, switchDatabase,
                        libPartFilter);
}

bool ZR_ReadSelectedHeads(ZR_List<API_Elem_Head>& out, bool clearFirst, int32_t typeFilter, bool onlyEditable,
                          bool switchDatabase, int32_t libPartFilter) {
  return AppendSelected(out, &ZR_ElementSelection::heads, clearFirst, typeFilter, onlyEditable, switchDatabase,
                        libPartFilter);
}

bool ZR_ElemHeadToNeig(API_Neig* neig, const API_Elem_Head& head) {
  *neig = API_Neig{};
  int32_t kind = APINeig::FromElemType(head.typeID);
  // On false the record stays cleared, so callers skip the element or stop before using it.
  if (kind == 0)
    return false;
  neig->neigID = kind;
  neig->guid = head.guid;
  neig->inIndex = (head.typeID == APIElem::Column || head.typeID == APIElem::Window || head.typeID == APIElem::Door) ? 0 : 1;
  return true;
}

// Elements without a selection kind are left out, so the handle can hold fewer records than the
// list: 5 elements, 2 of them without a kind, give 3. The count must therefore come from the
// handle's size, as ZR_SelectElements takes it.
bool ZR_ElementsToNeigs(const ZR_List<API_Element>& elements, GSHandle* handle) {
  ZR_List<API_Neig> neigs;
  for (int32_t i = 0; i < elements.GetCount(); ++i) {
    API_Neig neig{};
    if (ZR_ElemHeadToNeig(&neig, elements[i].header))
      neigs.Insert(neig, -1);
  }
  return ZR_NeigListToHandle(neigs, handle);
}

// On success the caller owns the handle and must kill it, also when the list was empty.
bool ZR_NeigListToHandle(const ZR_List<API_Neig>& neigs, GSHandle* handle) {
  int32_t n = neigs.GetCount();
  *handle = BMAllocateHandle(static_cast<GSSize>(n * sizeof(API_Neig)), ALLCLEAR, 0);
  if (*handle == nullptr)
    return false;
  for (int32_t i = 0; i < n; ++i)
    reinterpret_cast<API_Neig*>(**handle)[i] = neigs[i];
  return true;
}

bool ZR_SelectElement(const API_Element& element, bool add) {
  API_Neig neig{};
  // An element without a selection kind answers true although the selection is unchanged; false
  // means that the handle or the host call failed.
  if (!ZR_ElemHeadToNeig(&neig, element.header))
    return true;
  GSHandle item = NewHandleOf(&neig, 1);
  if (item == nullptr)
    return false;  // nothing was selected
  GSErrCode err = HostSelectionSet(item, 1, add);
  BMKillHandle(&item);
  return err == NoError;
}

bool ZR_SelectElements(const ZR_List<API_Element>& elements, bool add) {
  // The host reads an empty removal as "clear everything": an empty list selects and removes nothing
  // (clearing is ZR_DeselectAll's own call).
  if (elements.GetCount() == 0)
    return true;
  GSHandle items = nullptr;
  if (!ZR_ElementsToNeigs(elements, &items))
    return false;
  int32_t n = static_cast<int32_t>(BMGetHandleSize(items) / static_cast<GSSize>(sizeof(API_Neig)));
  if (n == 0) {  // no element had a selection kind
    BMKillHandle(&items);
    return true;
  }
  GSErrCode err = HostSelectionSet(items, n, add);
  BMKillHandle(&items);
  return err == NoError;
}

GSErrCode ZR_DeselectAll() { return HostSelectionSet(nullptr, 0, false); }

// --- Windows, databases, stories, rebuild, undo -------------------------------------------------------

bool ZR_Is3DWindowFront() {
  int32_t kind = 0;
  return FrontWindowKind(kind) == NoError && kind == APIWind::ThreeD;
}

bool ZR_IsFloorPlanFront() {
  int32_t kind = 0;
  return FrontWindowKind(kind) == NoError && kind == APIWind::FloorPlan;
}

GSErrCode ZR_Show3DWindow() { return ShowWindowKind(APIWind::ThreeD); }
GSErrCode ZR_ShowFloorPlanWindow() { return ShowWindowKind(APIWind::FloorPlan); }

GSErrCode ZR_ChangeWindow(const API_WindowInfo& window) {
  // The request takes a pointer to writable data, so a copy is passed and the caller's record
  // stays constant.
  API_WindowInfo info = window;
  return HostAutomationRequest(FourCC("CHWD"), &info, nullptr);
}

GSErrCode ZR_SetCurrentDatabase(const API_DatabaseInfo& database) {
  API_DatabaseInfo info = database;
  return HostDatabaseRequest(FourCC("CDAT"), &info, nullptr);
}

GSErrCode ZR_SetCurrentDatabaseKind(int32_t kind) {
  API_DatabaseInfo info{};
  info.typeID = kind;
  return ZR_SetCurrentDatabase(info);
}

GSErrCode ZR_Rebuild(int32_t code) { return HostAutomationRequest(FourCC("RBLD"), &code, nullptr); }

bool ZR_ChangeStory(int16_t index) {
  API_StoryCmdType cmd{};
  cmd.action = 0;
  cmd.index = index;
  return HostDatabaseRequest(FourCC("CSTO"), &cmd, nullptr) == NoError;
}

int16_t ZR_GetCurrentStory() {
  API_StoryInfo info{};
  // -32768 marks a failed request, as stories can have negative indices.
  if (HostEnvironmentRequest(FourCC("GSTO"), &info, nullptr) != NoError)
    return -32768;
  // The request also delivers the list of stories in a handle, which is released here because only
  // the current index is wanted.
  GSHandle data = reinterpret_cast<GSHandle>(info.data);
  BMKillHandle(&data);
  return info.actStory;
}

double ZR_GetStoryLevel(int16_t index) {
  API_StoryInfo info{};
  if (HostEnvironmentRequest(FourCC("GSTO"), &info, nullptr) != NoError)
    return DBL_MAX;
  double level = DBL_MAX;
  GSHandle data = reinterpret_cast<GSHandle>(info.data);
  if (data != nullptr) {
    int32_t n = static_cast<int32_t>(BMGetHandleSize(data) / static_cast<GSSize>(sizeof(API_StoryType)));
    // The story is found by its index, not its place in the list: when the lowest story is -1,
    // record 0 holds index -1 and story 0 is record 1. DBL_MAX stays as the answer when no record
    // matches.
    for (int32_t i = 0; i < n; ++i)
      if (reinterpret_cast<API_StoryType*>(*data)[i].index == index) {
        level = reinterpret_cast<API_StoryType*>(*data)[i].level;
        break;
      }
  }
  BMKillHandle(&data);
  return level;
}

void ZR_BeginUndoCommand(int16_t listId, int16_t index, const char* text, bool append) {
  ZR_String name;
  // Both numbers must be other than 0 for the text to come from the string list; otherwise the
  // given text alone is the name and append has no effect. With a list text "Move" and the text "
  // walls", append gives "Move walls".
  if (listId != 0 && index != 0) {
    name = ZR_GetLangString(listId, index);
    if (name.GetLength() < 0)
      name = "";
    if (append && text != nullptr)
      name += text;
  } else {
    name = text != nullptr ? text : "";
  }
  // Only one answer is stored, so commands cannot be nested: each one must be ended before the
  // next begins.
  undoAnswer = HostUndoOpen(name.GetText());
}

void ZR_EndUndoCommand() {
  // The host's command is closed only if it was opened, so callers can end a command without
  // checking how it began. The answer then returns to NoError, so this must run just once for each
  // beginning.
  if (undoAnswer == NoError)
    HostUndoClose();
  undoAnswer = NoError;
}

// --- Values and texts ------------------------------------------------------------------------------

bool ZR_GuidsEqual(const API_Guid& a, const API_Guid& b) { return a == b; }
bool ZR_GuidsDiffer(const API_Guid& a, const API_Guid& b) { return !(a == b); }

ZR_String ZR_GuidToString(const API_Guid& guid) { return ZR_String(APIGuidToGSGuid(guid).ToString().c_str()); }

void ZR_GuidFromString(API_Guid* guid, const char* text) {
  // Text that cannot be read as a GUID gives the null GUID, so callers can detect the failure by
  // comparing with it.
  GS::Guid parsed;
  *guid = parsed.ConvertFromString(text) ? GSGuidToAPIGuid(parsed) : APINULLGuid;
}

ZR_String ZR_FitToBuffer(const ZR_String& text, int32_t n) {
  if (text.GetLength() <= 0)
    return ZR_String("");
  // The size n includes the ending zero. With n = 5 a text of 4 characters passes whole, while
  // "window" is cut to "wind".
  if (text.GetLength() < n)
    return text;
  return ZR_String(text.GetText(), n > 1 ? n - 1 : 0);
}

// --- Saving and projection -------------------------------------------------------------------------

GSErrCode ZR_SaveAs(int32_t fileType, const char* path, const ZR_SaveOptions& options) {
  // A kind outside 1 to 4 returns NoError without saving anything, so success alone does not prove
  // that a file was written.
  if (options.kind < 1 || options.kind > 4)
    return NoError;
  API_FileSavePars file{fileType, path};
  API_SaveOptions pars{};
  // Kind 4 fills the module options and kinds 1 to 3 the plan options; the block is chosen by kind
  // - 1, so kind 2 copies blocks[1]. One size serves both targets, so the two option fields must
  // stay equally large.
  int32_t* place = options.kind == 4 ? pars.moduleOptions : pars.planOptions;
  std::memcpy(place, options.blocks[options.kind - 1], sizeof(pars.planOptions));
  return HostAutomationRequest(FourCC("SAVE"), &file, &pars);
}

void ZR_InitProjection(API_3DProjectionInfo* projection) {
  *projection = API_3DProjectionInfo{};
  projection->kind = 0;
  projection->azimuth = 270.0;
  projection->viewAngle = 240.0;
  projection->sunAngle = 35.0;
  projection->value = 3;
  // The identity with the residues a sine and cosine computation leaves.
  const double t[12] = {1, -1.6081428723391245e-16, 0, 0, 2.4492127076447545e-16, 1, 0, 0, 0, 0, 1, 0};
  // The inverse has the same two residues with opposite signs, which cancels them in the product
  // except for terms far below double precision.
  const double inv[12] = {1, 1.6081428723391245e-16, 0, 0, -2.4492127076447545e-16, 1, 0, 0, 0, 0, 1, 0};
  std::memcpy(projection->tranmat, t, sizeof t);
  std::memcpy(projection->invtranmat, inv, sizeof inv);
}

// --- Files and texts -------------------------------------------------------------------------------

bool ZR_OpenDocument(const ZR_Location& location) {
  if (!ZR_FileExists(location))
    return false;
  ZR_String path(location.GetPath().GetText(), 319);
  ShellExecuteA(nullptr, "open", path.GetText(), nullptr, nullptr, SW_SHOWNORMAL);
  // True says that the file exists and the request to open it was made, not that a program has
  // opened it.
  return true;
}

void ZR_SplitTextLines(GSConstHandle text, bool keepLineEnds, ZR_List<ZR_String>& out, const ZR_String& title,
                       bool progressOpen, bool showProgress) {
  // Without text the list stays as it is and no progress window opens.
  if (text == nullptr || *text == nullptr)
    return;
  const char* bytes = *text;
  int32_t size = BMGetHandleSize(text);
  if (showProgress) {
    // The shared progress object may still hold phases from earlier, so they are replaced by a
    // single one. Its size is the number of bytes, which lets the read position serve directly as
    // the bar's value.
    ZR_TheProgress.phaseNames.Clear();
    ZR_TheProgress.phaseSizes.Clear();
    ZR_TheProgress.phaseNames.Insert(title, -1);
    ZR_TheProgress.phaseSizes.Insert(size, -1);
    ZR_TheProgress.Open(progressOpen);
  }
  char line[256];
  int32_t pos = 0;
  while (pos < size) {
    int32_t start = pos;
    while (pos < size && bytes[pos] != '\n' && bytes[pos] != '\r')
      ++pos;
    int32_t length = pos - start;
    char end = 0;
    if (pos < size) {
      end = bytes[pos];
      // A carriage return followed by a line feed counts as one line end, and either alone counts
      // too. For "a\r\nb" the position goes from 0 to 3 and then 4, giving "a" and "b". A line end
      // at the very end of the text adds no empty line after it.
      pos += (bytes[pos] == '\r' && pos + 1 < size && bytes[pos + 1] == '\n') ? 2 : 1;
    }
    // A line keeps at most 255 bytes; the rest is dropped, since the position has already moved
    // past it.
    int32_t kept = std::min(length, 255);
    std::memcpy(line, bytes + start, static_cast<std::size_t>(kept));
    // One character of the line end is kept, the carriage return for a pair. It needs a free place
    // below 255, so the ending zero still fits in the buffer, and a line already cut to 255 goes
    // without it.
    if (keepLineEnds && end != 0 && kept < 255)
      line[kept++] = end;
    line[kept] = 0;
    out.Insert(ZR_String(line), -1);
    if (showProgress)
      ZR_TheProgress.SetValue(pos);
  }
  if (showProgress)
    ZR_TheProgress.Close();
}
