// Solid-operation links: a target element (a terrain mesh) undergoes the operations of its operator
// elements (cut and fill objects, the companion slab). The links live with the target's stored state,
// so the undoable step, undo and redo and the project file carry them; deleting either element drops
// them. The 3D model and the quantities apply them (Model3D.cpp).
#include <algorithm>
#include <cstring>

#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"

namespace {

using HostCore::ElementDatabase;
using HostCore::SlotRef;
using HostCore::StoredElement;
using HostCore::StoredSolidLink;

ElementDatabase& Db() { return ElementDatabase::Instance(); }

// The code is turned into text and looked up again; only a code that comes back unchanged is one
// of the four. Zero has to be ruled out first, because SolidOperationCode also returns 0 for text
// it does not know, and a zero code could otherwise equal that answer.
bool KnownOperation(int32_t code) { return code != 0 && HostCore::SolidOperationCode(HostCore::FourCCText(code)) == code; }

// The stored target of a GUID; APIERR_BADID when there is none.
GSErrCode Target(const API_Guid* guid, SlotRef& ref, const StoredElement*& element) {
  if (guid == nullptr)
    return APIERR_BADPARS;
  // The lookup has two steps, GUID to slot and slot to stored element, and either can come up
  // empty. Both cases end as a null `element` and the same error.
  std::optional<SlotRef> found = Db().FindGuid(*guid);
  element = found ? Db().Find(*found) : nullptr;
  if (element == nullptr)
    return APIERR_BADID;
  // `ref` is written only on success. Callers that change the element copy it first and hand the
  // copy to Put under this slot, rather than editing through the const pointer.
  ref = *found;
  return NoError;
}

// The links made in one undoable step share their first stamp: the step last given one, and its stamp.
struct StampedStep {
  // Zero stands for no step. HostSolidLinkCreate tests for it before comparing, so links made
  // outside a step never share a stamp through this record.
  uint64_t serial = 0;
  int32_t stamp1 = 0;
};
StampedStep lastStamped;
// The comma expression makes the registration run during static initialisation. Clearing the
// record keeps a step serial of the next session from matching one remembered from the last.
const bool resetRegistered = (HostCore::RegisterSessionReset([] { lastStamped = {}; }), true);

// The link between the pair; APIERR_LINKNOTFOUND when there is none.
GSErrCode LinkOf(const API_Guid* target, const API_Guid* operatorGuid, StoredSolidLink& link) {
  // The target is checked before the operator pointer, so an unknown target gives APIERR_BADID
  // even when `operatorGuid` is null.
  SlotRef ref;
  const StoredElement* element = nullptr;
  if (GSErrCode err = Target(target, ref, element); err != NoError)
    return err;
  if (operatorGuid == nullptr)
    return APIERR_BADPARS;
  // Only the GUIDs are compared and the operator is not looked up in the database, so a link whose
  // operator element does not exist is found too.
  for (const StoredSolidLink& l : element->solidLinks)
    if (l.operatorGuid == *operatorGuid) {
      // The link is copied out, so the caller's values do not depend on the stored element
      // afterwards.
      link = l;
      return NoError;
    }
  return APIERR_LINKNOTFOUND;
}

}  // namespace

namespace HostCore {

// Subtraction with upward extrusion, addition, subtraction with downward extrusion, subtraction.
int32_t SolidOperationCode(const std::string& text) {
  using HostOps::FourCC;
  // The comparison is exact, so text in another letter case or with extra characters is not
  // recognised.
  for (int32_t code : {FourCC("SSUU"), FourCC("SADD"), FourCC("SSUD"), FourCC("SSUB")})
    if (FourCCText(code) == text)
      return code;
  // KnownOperation relies on 0 meaning that no operation matched.
  return 0;
}

// Returns a copy. An unknown target and a target without links both give an empty list, so the
// caller cannot tell them apart here.
std::vector<StoredSolidLink> SolidLinksOf(const API_Guid& target) {
  std::optional<SlotRef> ref = ElementDatabase::Instance().FindGuid(target);
  const StoredElement* element = ref ? ElementDatabase::Instance().Find(*ref) : nullptr;
  return element != nullptr ? element->solidLinks : std::vector<StoredSolidLink>{};
}

// Unlike HostSolidLinkCreate, this takes the operator GUID and the operation as given, which is
// what lets a link name an element that is not there. It also takes a new first stamp each time
// instead of sharing that of the open step.
bool AddDanglingSolidLink(const API_Guid& target, const API_Guid& missingOperator, int32_t operation) {
  std::optional<SlotRef> ref = Db().FindGuid(target);
  const StoredElement* element = ref ? Db().Find(*ref) : nullptr;
  if (element == nullptr)
    return false;
  StoredElement changed = *element;
  const auto [highest1, highest2] = Db().HighestLinkStamps();
  StoredSolidLink link{missingOperator, operation, 0};
  // The addition is done unsigned because signed overflow is undefined: a highest stamp of
  // 2147483647 is followed by -2147483648.
  link.stamp1 = static_cast<int32_t>(static_cast<uint32_t>(highest1) + 1u);
  link.stamp2 = highest2 + 1;
  changed.solidLinks.push_back(link);
  Db().Put(*ref, std::move(changed), 0);
  return true;
}

// Replaces both stamps of an existing link with the given values, unchecked. `lastStamped` is left
// alone, so later links in an open step still take the first stamp remembered there.
bool SetSolidLinkStamps(const API_Guid& target, const API_Guid& operatorGuid, int32_t stamp1, uint32_t stamp2) {
  std::optional<SlotRef> ref = Db().FindGuid(target);
  const StoredElement* element = ref ? Db().Find(*ref) : nullptr;
  if (element == nullptr)
    return false;
  StoredElement changed = *element;
  auto link = std::find_if(changed.solidLinks.begin(), changed.solidLinks.end(),
                           [&](const StoredSolidLink& l) { return l.operatorGuid == operatorGuid; });
  // Leaving before Put means that a missing link stores nothing.
  if (link == changed.solidLinks.end())
    return false;
  link->stamp1 = stamp1;
  link->stamp2 = stamp2;
  Db().Put(*ref, std::move(changed), 0);
  return true;
}

}  // namespace HostCore

// Both elements must exist before the pair itself is judged, so an unknown GUID gives APIERR_BADID
// even when the operation is wrong as well. The new link is added to a copy of the target, and Put
// stores that copy.
HOST_CORE_OPERATION(HostSolidLinkCreate, (const API_Guid* target, const API_Guid* operatorGuid, int32_t operation, int32_t flags)) {
  SlotRef ref;
  const StoredElement* element = nullptr;
  if (GSErrCode err = Target(target, ref, element); err != NoError)
    return err;
  SlotRef operatorRef;
  const StoredElement* op = nullptr;
  if (GSErrCode err = Target(operatorGuid, operatorRef, op); err != NoError)
    return err;
  // An element cannot be its own operator.
  if (!KnownOperation(operation) || *target == *operatorGuid)
    return APIERR_BADPARS;
  // A pair has at most one link here, whatever its operation. Changing the operation of a linked
  // pair therefore takes a removal followed by a new link.
  if (std::any_of(element->solidLinks.begin(), element->solidLinks.end(),
                  [&](const StoredSolidLink& l) { return l.operatorGuid == *operatorGuid; }))
    return APIERR_LINKEXIST;
  StoredSolidLink link{*operatorGuid, operation, flags};
  // Read before the new link is stored, so the highest stamps are those of the links already
  // there.
  const auto [highest1, highest2] = Db().HighestLinkStamps();
  const uint64_t serial = Db().OpenStepSerial();
  // Suppose the highest stamps are 7 and 12. The first link of a step gets 8 and 13, a second link
  // in the same step gets 8 and 14, and the first link of the next step gets 9 and 15.
  link.stamp1 = serial != 0 && serial == lastStamped.serial ? lastStamped.stamp1
                                                              : static_cast<int32_t>(static_cast<uint32_t>(highest1) + 1u);
  link.stamp2 = highest2 + 1;
  StoredElement changed = *element;
  changed.solidLinks.push_back(link);
  Db().Put(ref, std::move(changed), 0);
  // The serial is asked for again after Put, so a step that is open only from then on is still the
  // one remembered. Outside a step this stores 0, which matches nothing later.
  lastStamped = {Db().OpenStepSerial(), link.stamp1};
  Journal("solid link " + FourCCJournalText(operation) + " " + ElementFields::GuidText(*target) + " <- " +
          ElementFields::GuidText(*operatorGuid));
  return NoError;
}

HOST_CORE_OPERATION(HostSolidLinkGetList, (const API_Guid* target, GSHandle* operators, int32_t* count)) {
  if (operators == nullptr || count == nullptr)
    return APIERR_BADPARS;
  *operators = nullptr;
  *count = 0;
  // The outputs are already cleared at this point, so every failure from here on leaves the caller
  // with a null handle and a count of 0.
  SlotRef ref;
  const StoredElement* element = nullptr;
  if (GSErrCode err = Target(target, ref, element); err != NoError)
    return err;
  // A target without links ends in an error code and not in an empty list, so success means at
  // least one GUID.
  if (element->solidLinks.empty())
    return APIERR_MEMFULL;
  std::size_t n = element->solidLinks.size();
  GSHandle list = BMAllocateHandle(static_cast<GSSize>(n * sizeof(API_Guid)), 0, 0);
  if (list == nullptr)
    return APIERR_MEMFULL;
  // A handle points to the pointer to its block, hence the single dereference before the cast.
  auto* guids = reinterpret_cast<API_Guid*>(*list);
  for (std::size_t i = 0; i < n; ++i)
    guids[i] = element->solidLinks[i].operatorGuid;
  *operators = list;
  *count = static_cast<int32_t>(n);
  return NoError;
}

HOST_CORE_OPERATION(HostSolidLinkRemove, (const API_Guid* target, const API_Guid* operatorGuid)) {
  SlotRef ref;
  const StoredElement* element = nullptr;
  if (GSErrCode err = Target(target, ref, element); err != NoError)
    return err;
  if (operatorGuid == nullptr)
    return APIERR_BADPARS;
  StoredElement changed = *element;
  // The erase works on the copy. When nothing matched, the return comes before Put and the stored
  // element stays as it was.
  if (std::erase_if(changed.solidLinks, [&](const StoredSolidLink& l) { return l.operatorGuid == *operatorGuid; }) == 0)
    return APIERR_LINKNOTFOUND;
  Db().Put(ref, std::move(changed), 0);
  Journal("solid link removed " + ElementFields::GuidText(*target) + " <- " + ElementFields::GuidText(*operatorGuid));
  return NoError;
}

HOST_CORE_OPERATION(HostSolidLinkGetStamps, (const API_Guid* target, const API_Guid* operatorGuid, int32_t* stamp1, uint32_t* stamp2)) {
  if (stamp1 == nullptr || stamp2 == nullptr)
    return APIERR_BADPARS;
  // The link is fetched into a local first, so the caller's variables keep their values when there
  // is no such link.
  StoredSolidLink link;
  if (GSErrCode err = LinkOf(target, operatorGuid, link); err != NoError)
    return err;
  *stamp1 = link.stamp1;
  *stamp2 = link.stamp2;
  return NoError;
}

HOST_CORE_OPERATION(HostSolidLinkGetInfoA, (const API_Guid* target, const API_Guid* operatorGuid, int32_t* operation)) {
  if (operation == nullptr)
    return APIERR_BADPARS;
  StoredSolidLink link;
  if (GSErrCode err = LinkOf(target, operatorGuid, link); err != NoError)
    return err;
  *operation = link.operation;
  return NoError;
}

HOST_CORE_OPERATION(HostSolidLinkGetInfoB, (const API_Guid* target, const API_Guid* operatorGuid, int32_t* flags)) {
  if (flags == nullptr)
    return APIERR_BADPARS;
  // The flags are those passed to HostSolidLinkCreate; a link from AddDanglingSolidLink has 0.
  StoredSolidLink link;
  if (GSErrCode err = LinkOf(target, operatorGuid, link); err != NoError)
    return err;
  *flags = link.flags;
  return NoError;
}
