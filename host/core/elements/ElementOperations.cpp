// Element operations: get, count, filter, defaults, create, change, delete, memos, user data, links,
// element numbers and observation. All work on the current database.
#include <cmath>
#include <cstring>
#include <map>

#include "host/core/attributes/Attributes.h"
#include "host/core/plan/DrawingWindows.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/plan/Views.h"
#include "host/gsroot/MemoryManager.h"

using HostCore::ElementDatabase;
using HostCore::SlotRef;
using HostCore::StoredElement;

namespace {

ElementDatabase& Db() { return ElementDatabase::Instance(); }

// Zones count here as well. The answer decides whether HostElementChangeParams gives a changed
// element a new index.
bool IsLibraryPartType(int32_t typeID) {
  return typeID == APIElem::Window || typeID == APIElem::Door || typeID == APIElem::Object ||
         typeID == APIElem::Lamp || typeID == APIElem::Zone;
}

// The floor plan's elements are shown, not edited, in the 3D window: changes need the floor plan.
GSErrCode CheckEditable() {
  return Db().CurrentKind() == APIWind::ThreeD ? APIERR_BADDATABASE : NoError;
}

// The heads of a heads handle, checked against its size.
GSErrCode HeadsOf(GSHandle heads, int32_t count, API_Elem_Head*& list) {
  list = nullptr;
  // A count of 0 is valid even with a null handle; the list is then null and the callers' loops do
  // not run.
  if (count < 0 || (count > 0 && (heads == nullptr || *heads == nullptr)))
    return APIERR_BADPARS;
  if (count > 0 && BMGetHandleSize(heads) < static_cast<GSSize>(count * sizeof(API_Elem_Head)))
    return APIERR_BADPARS;
  // The list points into the caller's handle, so heads written to it by HostElementChangeParams
  // reach the caller directly.
  list = count > 0 ? reinterpret_cast<API_Elem_Head*>(*heads) : nullptr;
  return NoError;
}

// An element's layer and story exist: layer 0 is the host's default, and stories count in the floor
// plan only (other windows have none of their own).
GSErrCode CheckPlacement(const API_Elem_Head& head) {
  if (head.layer < 0 || (head.layer > 0 && !HostCore::GetAttributeEntry(API_LayerID, head.layer)))
    return APIERR_BADID;
  double level = 0;
  // The default DatabaseKey is the floor plan. Only the success of StoryLevel matters here; the
  // level it delivers is not used.
  if (Db().Current() == HostCore::DatabaseKey{} && !HostCore::Views::StoryLevel(head.story, level))
    return APIERR_BADID;
  return NoError;
}

// What the project file could not carry back (a number that is not finite or beyond its range) is
// refused before anything changes.
GSErrCode CheckStorable(const StoredElement& element) {
  if (!HostCore::ElementFields::RealsInRange(element.record) || HostCore::MemoFault(element.memo) != nullptr)
    return APIERR_BADPARS;
  return NoError;
}

// Everything a new or changed element must satisfy before it is stored.
GSErrCode CheckChanged(const StoredElement& element) {
  // Placement comes first, so that the lock is asked only of a layer known to exist.
  if (GSErrCode err = CheckPlacement(element.record.header); err != NoError)
    return err;
  if (HostCore::LayerLocked(element.record.header.layer))
    return APIERR_REFUSED;  // our choice of code: the host refuses work on a locked layer
  return CheckStorable(element);
}

// Selection entries are matched by guid, so the caller must have read the guid before the element
// is removed.
void RemoveFromSelection(const API_Guid& guid) {
  auto& selection = Db().Selection();
  std::erase_if(selection, [&](const API_Neig& n) { return n.guid == guid; });
}

}  // namespace

HOST_CORE_OPERATION(HostElementGet, (API_Element* element)) {
  if (element == nullptr)
    return APIERR_BADPARS;
  SlotRef ref;
  // Resolve accepts a head that names the element by guid or by type and index; other operations
  // here fill in just one of the two.
  if (GSErrCode err = Db().Resolve(element->header, ref); err != NoError)
    return err;
  *element = Db().Find(ref)->record;
  return NoError;
}

HOST_CORE_OPERATION(HostElementGetCount, (int32_t typeID, int32_t* count)) {
  // Valid types run from 1 to APIElem::Last. The count is one of slots in the current database,
  // and HostElementFilter answers false for an index where no element is found.
  if (count == nullptr || typeID < 1 || typeID > APIElem::Last)
    return APIERR_BADPARS;
  *count = Db().SlotCount(Db().Current(), typeID);
  return NoError;
}

// Editable: on an unlocked layer; visible: on a layer that is not hidden.
HOST_CORE_OPERATION(HostElementFilter, (int32_t typeID, int32_t index, int32_t flags, int32_t variationID, bool* passes)) {
  if (passes == nullptr)
    return APIERR_BADPARS;
  *passes = false;
  const StoredElement* element = Db().Find(SlotRef{Db().Current(), typeID, index});
  // A missing element is no error: it simply does not pass, so a caller can walk the indices
  // without special cases.
  if (element == nullptr)
    return NoError;
  // A variationID of 0 accepts every variation. The tests that follow are joined by "and", and
  // flag bits other than the three tested here have no effect.
  if (variationID != 0 && element->record.header.variationID != variationID)
    return NoError;
  if ((flags & APIFilt_IsEditable) != 0 && HostCore::LayerLocked(element->record.header.layer))
    return NoError;
  if ((flags & APIFilt_OnVisLayer) != 0 && HostCore::LayerHidden(element->record.header.layer))
    return NoError;
  if ((flags & APIFilt_OnActStory) != 0) {
    if (element->record.header.story != HostCore::Views::CurrentStory())
      return NoError;
  }
  *passes = true;
  return NoError;
}

// The type and variation in the header choose the defaults and must be set before the call, which
// then overwrites the whole record. A memo, if asked for, receives new handles that the caller
// releases with HostElementMemoFree.
HOST_CORE_OPERATION(HostElementGetDefaults, (API_Element* element, API_ElementMemo* memo)) {
  if (element == nullptr || element->header.typeID < 1 || element->header.typeID > APIElem::Last)
    return APIERR_BADPARS;
  const StoredElement& defaults = Db().Defaults(element->header.typeID, element->header.variationID);
  *element = defaults.record;
  if (memo != nullptr)
    return HostCore::MemoToApi(defaults.memo, APIMemoMask_All, *memo);
  return NoError;
}

HOST_CORE_OPERATION(HostElementChangeDefaults, (const API_Element* element, const API_ElementMemo* memo, const API_Element* mask)) {
  if (element == nullptr || element->header.typeID < 1 || element->header.typeID > APIElem::Last)
    return APIERR_BADPARS;
  StoredElement& defaults = Db().Defaults(element->header.typeID, element->header.variationID);
  // Changes are made to a copy, so a bad memo or an unstorable number leaves the present defaults
  // as they were.
  StoredElement next = defaults;
  // No mask means the same as a full one: all fields are taken over, but of the header just the
  // story and layer. The rest of the header identifies these defaults and is kept.
  if (mask == nullptr || HostCore::ElementFields::MaskIsFull(*mask)) {
    next.record = *element;
    next.record.header = defaults.record.header;
    next.record.header.story = element->header.story;
    next.record.header.layer = element->header.layer;
  } else {
    HostCore::ElementFields::ApplyMask(next.record, *element, *mask);
  }
  // Only the parameters are taken from the memo, and a null params keeps the old ones because
  // withDelete is false.
  if (memo != nullptr)
    if (GSErrCode err = HostCore::MemoFromApi(*memo, APIMemoMask_AddPars, false, next.memo); err != NoError)
      return err;
  // The layer and story are not checked here, unlike for a placed element, which goes through
  // CheckChanged.
  if (GSErrCode err = CheckStorable(next); err != NoError)
    return err;
  defaults = std::move(next);
  HostCore::Journal("defaults changed for type " + std::to_string(element->header.typeID));
  return NoError;
}

// The caller's record and memo are copied into a new element, checked and added to the current
// database. On success the caller's record is replaced by the stored one; on failure it is left
// untouched.
HOST_CORE_OPERATION(HostElementCreate, (API_Element* element, const API_ElementMemo* memo)) {
  if (element == nullptr || element->header.typeID < 1 || element->header.typeID > APIElem::Last)
    return APIERR_BADPARS;
  if (GSErrCode err = CheckEditable(); err != NoError)
    return err;
  StoredElement stored{};
  stored.record = *element;
  API_Elem_Head& head = stored.record.header;
  // Identity fields are cleared so that a record copied from an existing element does not bring
  // along that element's index, guid or number.
  head.index = 0;
  head.guid = APINULLGuid;
  head.elementNumber = 0;
  head.headerValue = 0;
  if (memo != nullptr)
    if (GSErrCode err = HostCore::MemoFromApi(*memo, APIMemoMask_All, true, stored.memo); err != NoError)
      return err;
  // The counts must agree with the memo before the checks and the storing; those in the caller's
  // record may be stale.
  HostCore::SyncPolyCounts(stored);
  if (GSErrCode err = CheckChanged(stored); err != NoError)
    return err;
  // Room is checked beforehand because Add takes the element by move and its result is used
  // without a test.
  if (!Db().CanAdd(Db().Current()))
    return APIERR_MEMFULL;
  SlotRef ref = Db().Add(Db().Current(), std::move(stored));
  *element = Db().Find(ref)->record;
  HostCore::Journal("element created: type " + std::to_string(ref.typeID) + " index " + std::to_string(ref.index));
  if (ref.database.kind == APIWind::AddOnDrawing)
    HostCore::Journal(HostCore::DrawingWindows::ElementLine(*Db().Find(ref)));
  return NoError;
}

// The present element is copied, the masked fields and chosen memo groups are laid over the copy,
// and the copy is stored only after all checks pass. A null mask leaves the record's fields alone,
// so a memo can be changed by itself.
HOST_CORE_OPERATION(HostElementChange, (API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                                        uint32_t memoMask, bool withDelete)) {
  if (element == nullptr)
    return APIERR_BADPARS;
  if (GSErrCode err = CheckEditable(); err != NoError)
    return err;
  SlotRef ref;
  if (GSErrCode err = Db().Resolve(element->header, ref); err != NoError)
    return err;
  StoredElement next = *Db().Find(ref);
  // The lock is tested on the present layer here and on the resulting layer in CheckChanged. An
  // element can therefore be moved neither off a locked layer nor onto one.
  if (HostCore::LayerLocked(next.record.header.layer))
    return APIERR_REFUSED;
  if (mask != nullptr)
    HostCore::ElementFields::ApplyMask(next.record, *element, *mask);
  if (memo != nullptr && memoMask != 0)
    if (GSErrCode err = HostCore::MemoFromApi(*memo, memoMask, withDelete, next.memo); err != NoError)
      return err;
  HostCore::SyncPolyCounts(next);
  if (GSErrCode err = CheckChanged(next); err != NoError)
    return err;
  Db().Stamp(next.record.header);
  // The record is copied after Stamp and before the move, as next must not be read once Put has
  // taken it.
  API_Element result = next.record;
  Db().Put(ref, std::move(next), APINotifyElement::Change);
  // Just the header goes back to the caller; the other fields of its record stay as it passed
  // them.
  element->header = result.header;
  return NoError;
}

// A library-part element whose fields or parameters change is placed anew at a fresh index, as the
// callers expect; other elements keep theirs.
HOST_CORE_OPERATION(HostElementChangeParams, (GSHandle heads, int32_t count, const API_Element* element,
                                              const API_ElementMemo* memo, const API_Element* mask)) {
  API_Elem_Head* list = nullptr;
  if (element == nullptr)
    return APIERR_BADPARS;
  if (GSErrCode err = HeadsOf(heads, count, list); err != NoError)
    return err;
  if (GSErrCode err = CheckEditable(); err != NoError)
    return err;
  // All heads are resolved before anything is stored, because storing can change indices and a
  // later head might then name another element.
  std::vector<SlotRef> refs(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    if (GSErrCode err = Db().Resolve(list[i], refs[static_cast<std::size_t>(i)]); err != NoError)
      return err;
  bool full = mask != nullptr && HostCore::ElementFields::MaskIsFull(*mask);
  std::vector<StoredElement> nexts;
  // This first pass only builds and checks the new elements. An error at the last one still leaves
  // the database and the caller's heads unchanged.
  for (int32_t i = 0; i < count; ++i) {
    const SlotRef& ref = refs[static_cast<std::size_t>(i)];
    StoredElement next = *Db().Find(ref);
    if (HostCore::LayerLocked(next.record.header.layer))
      return APIERR_REFUSED;
    // With a full mask each element takes all fields of the given record but keeps its own header,
    // except for story and layer. Copying the whole header would give all listed elements one
    // identity.
    if (full) {
      API_Elem_Head keep = next.record.header;
      next.record = *element;
      next.record.header = keep;
      next.record.header.story = element->header.story;
      next.record.header.layer = element->header.layer;
    } else if (mask != nullptr) {
      HostCore::ElementFields::ApplyMask(next.record, *element, *mask);
    }
    // Without parameters in the memo each element keeps its own.
    if (memo != nullptr && memo->params != nullptr)
      if (GSErrCode err = HostCore::MemoFromApi(*memo, APIMemoMask_AddPars, false, next.memo); err != NoError)
        return err;
    if (GSErrCode err = CheckChanged(next); err != NoError)
      return err;
    nexts.push_back(std::move(next));
  }
  // Every element can take the change: now they all do. An element listed twice changes once.
  std::map<SlotRef, API_Elem_Head> done;
  for (int32_t i = 0; i < count; ++i) {
    const SlotRef& ref = refs[static_cast<std::size_t>(i)];
    // The second mention of an element gets the head recorded at the first. Its old slot may have
    // been given up by Reindex, so it must not be looked up again.
    if (auto it = done.find(ref); it != done.end()) {
      list[i] = it->second;
      continue;
    }
    StoredElement next = std::move(nexts[static_cast<std::size_t>(i)]);
    Db().Stamp(next.record.header);
    // The element is read back through now, since after Reindex the old ref no longer names it.
    SlotRef now = ref;
    if (IsLibraryPartType(ref.typeID))
      now = Db().Reindex(ref, std::move(next));
    else
      Db().Put(ref, std::move(next), APINotifyElement::Change);
    list[i] = Db().Find(now)->record.header;
    // The key is the old ref, because that is what a repeated head was resolved to in the first
    // pass.
    done[ref] = list[i];
  }
  return NoError;
}

// Nothing is deleted unless every listed element can be.
HOST_CORE_OPERATION(HostElementDelete, (GSHandle heads, int32_t count)) {
  API_Elem_Head* list = nullptr;
  if (GSErrCode err = HeadsOf(heads, count, list); err != NoError)
    return err;
  if (GSErrCode err = CheckEditable(); err != NoError)
    return err;
  // The first pass resolves every head and tests every lock; the second deletes.
  std::vector<SlotRef> refs(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    if (GSErrCode err = Db().Resolve(list[i], refs[static_cast<std::size_t>(i)]); err != NoError)
      return err;
    if (HostCore::LayerLocked(Db().Find(refs[static_cast<std::size_t>(i)])->record.header.layer))
      return APIERR_REFUSED;
  }
  for (const SlotRef& ref : refs) {
    const StoredElement* element = Db().Find(ref);
    if (element == nullptr)
      continue;  // listed twice
    // The guid is copied before Put removes the element, because the selection and the solid links
    // are cleaned up by guid.
    API_Guid guid = element->record.header.guid;
    RemoveFromSelection(guid);
    Db().Put(ref, std::nullopt, APINotifyElement::Delete);
    // A solid link goes with either of its elements.
    Db().DropSolidLinksTo(guid);
  }
  // The number is that of the heads passed in, so an element listed twice counts twice.
  HostCore::Journal("elements deleted: " + std::to_string(count));
  return NoError;
}

HOST_CORE_OPERATION(HostElementMemoGet, (const API_Guid* guid, API_ElementMemo* memo, uint32_t mask)) {
  if (guid == nullptr || memo == nullptr)
    return APIERR_BADPARS;
  // The element is looked up by guid alone; type and index stay zero in the head.
  API_Elem_Head head{};
  head.guid = *guid;
  SlotRef ref;
  if (GSErrCode err = Db().Resolve(head, ref); err != NoError)
    return err;
  // The memo is overwritten without releasing handles it already holds. The new ones belong to the
  // caller, who releases them with HostElementMemoFree.
  return HostCore::MemoToApi(Db().Find(ref)->memo, mask, *memo);
}

// A null memo is accepted and there is no error answer, so a caller can use it on any exit path.
HOST_CORE_OPERATION(HostElementMemoFree, (API_ElementMemo* memo)) {
  if (memo != nullptr)
    HostCore::MemoFreeApi(*memo);
  return NoError;
}

HOST_CORE_OPERATION(HostElementUserDataGet, (const API_Elem_Head* head, API_ElementUserData* userData)) {
  if (head == nullptr || userData == nullptr)
    return APIERR_BADPARS;
  SlotRef ref;
  if (GSErrCode err = Db().Resolve(*head, ref); err != NoError)
    return err;
  const StoredElement* element = Db().Find(ref);
  // Having no user data is told apart from having an empty block: only the first gives
  // APIERR_NOUSERDATA.
  if (!element->userData)
    return APIERR_NOUSERDATA;
  const HostCore::StoredUserData& data = *element->userData;
  GSHandle block = BMAllocateHandle(static_cast<GSSize>(data.block.size()), ALLCLEAR, 0);
  if (block == nullptr)
    return APIERR_MEMFULL;
  if (!data.block.empty())
    std::memcpy(*block, data.block.data(), data.block.size());
  // The fields are filled after the allocation has succeeded, so an error leaves the caller's
  // struct untouched. The handle is a copy of the stored block and belongs to the caller.
  userData->dataVersion = data.version;
  userData->platformSign = data.platformSign;
  userData->flags = data.flags;
  userData->reserved = 0;
  userData->dataHdl = block;
  return NoError;
}

// The block is copied: the caller keeps its handle.
HOST_CORE_OPERATION(HostElementUserDataSet, (const API_Elem_Head* head, const API_ElementUserData* userData)) {
  if (head == nullptr || userData == nullptr)
    return APIERR_BADPARS;
  SlotRef ref;
  if (GSErrCode err = Db().Resolve(*head, ref); err != NoError)
    return err;
  HostCore::StoredUserData data;
  data.version = userData->dataVersion;
  data.platformSign = userData->platformSign;
  data.flags = userData->flags;
  // A null handle stores an empty block together with the version, sign and flags, so the element
  // still counts as carrying user data.
  if (userData->dataHdl != nullptr && *userData->dataHdl != nullptr)
    data.block.assign(*userData->dataHdl, static_cast<std::size_t>(BMGetHandleSize(userData->dataHdl)));
  StoredElement next = *Db().Find(ref);
  next.userData = std::move(data);
  // Put gets 0 here instead of APINotifyElement::Change, and the header is not stamped: user data
  // is stored without being reported as a change of the element.
  Db().Put(ref, std::move(next), 0);
  return NoError;
}

// Clearing an element that carries no user data answers APIERR_NOUSERDATA and changes nothing.
HOST_CORE_OPERATION(HostElementUserDataClear, (const API_Elem_Head* head)) {
  if (head == nullptr)
    return APIERR_BADPARS;
  SlotRef ref;
  if (GSErrCode err = Db().Resolve(*head, ref); err != NoError)
    return err;
  if (!Db().Find(ref)->userData)
    return APIERR_NOUSERDATA;
  // The element is copied, altered and put back, so that the change goes through Put like the
  // others.
  StoredElement next = *Db().Find(ref);
  next.userData.reset();
  Db().Put(ref, std::move(next), 0);
  return NoError;
}

HOST_CORE_OPERATION(HostElementObserve, (const API_Elem_Head* head, int32_t flags)) {
  if (head == nullptr)
    return APIERR_BADPARS;
  SlotRef ref;
  if (GSErrCode err = Db().Resolve(*head, ref); err != NoError)
    return err;
  // The guid is taken from the stored record, since the caller's head may name the element by type
  // and index only.
  Db().Observe(Db().Find(ref)->record.header.guid);
  return NoError;
}

// A link runs one way: the guid of the target is added to the source's list, and the target itself
// is not changed. Both elements must exist at the time of the call.
HOST_CORE_OPERATION(HostElementLink, (const API_Guid* from, const API_Guid* to, int32_t flags)) {
  if (from == nullptr || to == nullptr)
    return APIERR_BADPARS;
  auto source = Db().FindGuid(*from);
  if (!source || !Db().FindGuid(*to))
    return APIERR_BADID;
  StoredElement next = *Db().Find(*source);
  // Each target appears once in the list; a repeated request is answered with APIERR_LINKEXIST and
  // stores nothing.
  for (const API_Guid& g : next.links)
    if (g == *to)
      return APIERR_LINKEXIST;
  next.links.push_back(*to);
  Db().Put(*source, std::move(next), 0);
  return NoError;
}

HOST_CORE_OPERATION(HostElementGetLinks, (const API_Guid* guid, GSHandle* links, int32_t* count)) {
  if (guid == nullptr || links == nullptr || count == nullptr)
    return APIERR_BADPARS;
  *links = nullptr;
  *count = 0;
  auto found = Db().FindGuid(*guid);
  if (!found)
    return APIERR_BADID;
  // Guids whose element is gone are skipped in the answer but not removed from the stored list.
  // With three links and one target deleted, the caller receives two.
  std::vector<API_Guid> live;
  for (const API_Guid& g : Db().Find(*found)->links)
    if (Db().FindGuid(g))
      live.push_back(g);
  // No live links is a success with a null handle and a count of 0, so the caller has nothing to
  // release.
  if (live.empty())
    return NoError;
  // The handle holds the guids one after another and belongs to the caller. If it cannot be had,
  // the outputs keep the null and 0 set above.
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(live.size() * sizeof(API_Guid)), ALLCLEAR, 0);
  if (h == nullptr)
    return APIERR_MEMFULL;
  std::memcpy(*h, live.data(), live.size() * sizeof(API_Guid));
  *links = h;
  *count = static_cast<int32_t>(live.size());
  return NoError;
}

HOST_CORE_OPERATION(HostElementIdToGuid, (int32_t elementNumber, API_Guid* guid)) {
  if (guid == nullptr)
    return APIERR_BADPARS;
  // Numbers are looked up in the current database only, so the same number may have no answer
  // after a switch to another one.
  auto ref = Db().FindNumber(Db().Current(), elementNumber);
  if (!ref)
    return APIERR_BADID;
  *guid = Db().Find(*ref)->record.header.guid;
  return NoError;
}

HOST_CORE_OPERATION(HostElementGuidToId, (const API_Guid* guid, int32_t* elementNumber)) {
  if (guid == nullptr || elementNumber == nullptr)
    return APIERR_BADPARS;
  // The head carries only the guid, which is enough for Resolve; an unknown guid returns the error
  // of Resolve and leaves elementNumber unchanged.
  API_Elem_Head head{};
  head.guid = *guid;
  SlotRef ref;
  if (GSErrCode err = Db().Resolve(head, ref); err != NoError)
    return err;
  *elementNumber = Db().Find(ref)->record.header.elementNumber;
  return NoError;
}
