/*
 * Keeps groups of three linked objects (result, cut and fill) consistent, finding a member's
 * partners through GUIDs in its tag and parameters. The operator text gives a member's role, and
 * the role decides which two links lead to its partners. The list operations complete, dissolve or
 * select groups, while the sync reads all three members, copies settings between them in memory
 * and then stores just the partners that changed. Memos are host memory, so every path that reads
 * one has to free it, either by hand or through the destructor of the small holder struct.
 */
#include "terrain/model/reactions/ResultGroups.h"

#include <cstring>
#include <string>

#include "common/elements/ZR_Elements.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/TerrainUtils.h"

namespace {


// Matches the callback form that the list's Find expects; the untyped pointer must be an API_Guid,
// as Listed passes it.
bool SameGuid(const API_Element* element, const void* guid) {
  return ZR_GuidsEqual(element->header.guid, *static_cast<const API_Guid*>(guid));
}

bool Listed(const ZR_List<API_Element>& list, const API_Guid& guid) {
  int32_t index = -1;
  return list.Find(SameGuid, index, &guid);
}

// A member's element, memo and parameters.
// The bytes of a memo's parameters (arrays stay in handles of their own, which no sync copies).
std::string ParamBytes(const API_ElementMemo& memo) {
  // Both the handle and the block it points to are checked, so a memo without parameters compares
  // as an empty string.
  if (memo.params == nullptr || *memo.params == nullptr)
    return {};
  // The length is given explicitly because parameter data may hold zero bytes, at which a plain C
  // string would end.
  return std::string(*memo.params, static_cast<std::size_t>(BMGetHandleSize(memo.params)));
}

// Owns the memo's handles from ReadMemo until destruction, so an early return needs no cleanup. Do
// not copy one after ReadMemo: both copies would free the same handles.
struct Member {
  API_Element element{};
  API_ElementMemo memo{};
  BaseIDLP lp;
  explicit Member(int32_t kind) : lp(kind) {}
  ~Member() { HostElementMemoFree(&memo); }
  bool ReadMemo() {
    if (ZR_GetElementMemo(&memo, element) != NoError)
      return false;
    // The parameter object works on this memo's own handle, so later parameter copies land in the
    // memo that is stored back.
    lp.AttachMemoParams(memo, true, true);
    return true;
  }
};

}  // namespace

int16_t GroupRole(const char* operatorText) {
  // The comparison is exact and case-sensitive: "Result" or an empty text falls through to 1.
  if (std::strcmp(operatorText, "result") == 0)
    return 3;
  if (std::strcmp(operatorText, "fill") == 0)
    return 2;
  return 1;
}

bool ElementTag::ReadGroupPartners(int32_t kind, const API_Elem_Head& member, int16_t role, API_Guid& first,
                                   API_Guid& second, bool switchDatabase) {
  if (!ReadByIndex(kind, member.index, member.typeID, switchDatabase))
    return false;
  // The partners come in a fixed order per role: role 3 gives cut then fill, role 2 gives result
  // then cut, role 1 gives result then fill. For role 2, a is resultLink and b is cutLink.
  const ZR_String& a = role == 2 || role == 1 ? resultLink : cutLink;
  const ZR_String& b = role == 2 ? cutLink : fillLink;
  ZR_GuidFromString(&first, a.GetText());
  ZR_GuidFromString(&second, b.GetText());
  return true;
}

bool StoreResultLinks(const API_Element& member, const API_Guid& result, const API_Guid& cut, const API_Guid& fill,
                      int16_t kind) {
  API_ElementMemo memo{};
  if (ZR_GetElementMemo(&memo, member) != NoError) {
    HostElementMemoFree(&memo);
    return false;
  }
  // Kinds outside these three skip the flags but still go through the store below.
  if (kind == 6 || kind == 7 || kind == 11) {
    BaseIDLP lp(kind);
    lp.AttachMemoParams(memo, true, true);
    API_Guid r = result, c = cut, f = fill;
    // The first flag that fails ends the chain before anything is stored, so the element keeps its
    // old parameters.
    if (!lp.TransferResultFlag(r, 1) || !lp.TransferCutFlag(c, 1) || !lp.TransferFillFlag(f, 1)) {
      HostElementMemoFree(&memo);
      return false;
    }
  }
  // The store works on a copy because it hands back a fresh head; the caller's member keeps the
  // head it came with.
  API_Element element = member;
  bool stored = ZR_ChangeElementMemo(&element, &memo) == NoError;
  HostElementMemoFree(&memo);
  return stored;
}

bool RemoveElementLinks(const API_Elem_Head& element) {
  GSHandle list = nullptr;
  int32_t count = 0;
  GSErrCode err = HostSolidLinkGetList(&element.guid, &list, &count);
  // APIERR_MEMFULL is let through like NoError; if the list is then null, the loop is skipped and
  // the answer is true.
  if (err != NoError && err != APIERR_MEMFULL)
    return false;
  bool removed = true;
  for (int32_t i = 0; list != nullptr && i < count && removed; ++i) {
    // The handle is dereferenced anew on each pass and the GUID copied out before the removal
    // call, so no pointer into the block is held across it.
    API_Guid op = reinterpret_cast<const API_Guid*>(*list)[i];
    if (!op.IsNull())
      removed = HostSolidLinkRemove(&element.guid, &op) == NoError;
  }
  BMKillHandle(&list);
  return removed;
}

bool AddResultObjects(ZR_List<API_Element>& list, int32_t kind) {
  // The count is taken before the loop because the list grows inside it. Starting from a result
  // alone, its cut and fill are appended and the loop still ends after one pass.
  int32_t n = list.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    BaseIDLP lp(kind);
    API_Guid links[3] = {};
    if (!lp.LoadWithResultLinks(list[i], &links[0], &links[1], &links[2], nullptr, kind, false))
      return false;
    for (const API_Guid& guid : links) {
      // Testing against the growing list keeps it free of duplicates: if result and cut are both
      // listed, the result's pass adds the fill and the cut's pass finds nothing new.
      if (guid.IsNull() || Listed(list, guid))
        continue;
      API_Element partner{};
      if (ZR_GetElementByGuid(&partner, guid, APIElem::Object) != NoError)
        return false;
      list.Insert(partner, -1);
    }
  }
  return true;
}

bool UnlinkObjectsFromTerrain(ZR_List<API_Element>& list, int32_t kind, ZR_List<API_Element>& terrains) {
  BaseIDLP lp(kind);
  int32_t n = list.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    // A working copy: the list itself is neither shortened nor updated, so afterwards it still
    // holds records of deleted objects.
    API_Element element = list[i];
    ZR_String text("");
    API_Guid terrain{};
    // Operator and terrain link must be read first, since the element may be deleted a few lines
    // below.
    if (!lp.ReadOperator(element, text) || !lp.LoadLinkedTerrain(kind, element, &terrain, false))
      return false;
    // Any text other than "result" leads to deletion, in line with GroupRole treating unknown
    // texts as the cut.
    if (std::strcmp(text.GetText(), "result") == 0) {
      if (!lp.ResetResultLinks(element, kind) || !lp.SetShow2D(element, 1))
        return false;
    } else if (ZR_DeleteElement(element.header) != NoError) {
      return false;
    }
    // The test also covers terrains the caller put in the list beforehand.
    if (!terrain.IsNull() && !Listed(terrains, terrain)) {
      API_Element mesh{};
      if (ZR_GetElementByGuid(&mesh, terrain, APIElem::Mesh) != NoError)
        return false;
      terrains.Insert(mesh, -1);
    }
  }
  return true;
}

bool SelectResultObjects(ZR_List<API_Element>& list, int32_t kind) {
  PlanDatabase plan;
  if (!plan.Enter())
    return false;
  ZR_DeselectAll();
  // Groups are completed before filtering, so a list holding just a cut or a fill still leads to
  // its result object.
  if (!AddResultObjects(list, kind))
    return false;
  ShownLayers layers;
  layers.Show(list);
  BaseIDLP lp(kind);
  // The index advances only when an entry stays, because deletion moves the next one into its
  // place. With cut, result, fill: the cut goes at 0, the result stays at 0, the fill goes at 1.
  for (int32_t i = 0; i < list.GetCount();) {
    ZR_String text("");
    if (!lp.ReadOperator(list[i], text))
      return false;
    if (std::strcmp(text.GetText(), "result") != 0)
      list.Delete(i);
    else
      ++i;
  }
  ZR_SelectElements(list, true);
  return true;
}

bool SyncResultGroup(const API_Elem_Head& memberHead, int32_t kind, bool switchDatabase) {
  Member member(kind);
  if (ZR_GetElementByIndex(&member.element, memberHead.typeID, memberHead.index) != NoError || !member.ReadMemo())
    return false;
  ZR_String text("");
  if (!member.lp.TransferString(text, BaseIDLP::kOperatorParam, 0))
    return false;
  int16_t role = GroupRole(text.GetText());
  API_Guid first{}, second{};
  ElementTag tag;
  if (!tag.ReadGroupPartners(kind, member.element.header, role, first, second, switchDatabase))
    return false;
  // A member lacking either partner is not a full group; that counts as success with nothing
  // written.
  if (first.IsNull() || second.IsNull())
    return true;

  // Both holders are built in place while their memos are still empty, so no handle is shared.
  Member partners[2] = {Member(kind), Member(kind)};
  const API_Guid* guids[2] = {&first, &second};
  for (int p = 0; p < 2; ++p) {
    Member& partner = partners[p];
    if (ZR_GetElementByGuid(&partner.element, *guids[p], APIElem::Object) != NoError)
      return false;
    API_Guid links[3] = {};
    if (!partner.lp.LoadWithResultLinks(partner.element, &links[0], &links[1], &links[2], nullptr, kind,
                                        switchDatabase) ||
        !partner.ReadMemo())
      return false;
    // Both partners must name the member back in its own role's link.
    const API_Guid& back = role == 3 ? links[0] : role == 2 ? links[2] : links[1];
    // The links are ordered result, cut, fill. A fill (role 2) must therefore appear in links[2]
    // of both partners; if either names another element there, nothing is changed.
    if (!ZR_GuidsEqual(back, member.element.header.guid))
      return true;
  }

  // These snapshots must precede the copying below, which alters the partner records and memos in
  // place; taken later, they would always match and no partner would be stored.
  const API_Element before[2] = {partners[0].element, partners[1].element};
  const std::string paramsBefore[2] = {ParamBytes(partners[0].memo), ParamBytes(partners[1].memo)};
  ZR_List<API_Element> group;
  group.Insert(member.element, -1);
  group.Insert(partners[0].element, -1);
  group.Insert(partners[1].element, -1);
  ShownLayers layers;
  layers.Show(group);

  API_Element mask{};
  InitGroupSettingsMask(mask);
  CopyGroupSettings(member.element, partners[0].element, partners[1].element);
  // The whole copy happens in memory, so a failure in this loop leaves all three stored objects as
  // they were.
  for (int32_t i = 0; i < member.lp.accessor.count; ++i) {
    const char* name = member.lp.GetParamName(i);
    if (name == nullptr)
      return false;
    bool managed = false;
    // Parameters 3 to 7 carry the links and the operator, which differ between members; copying
    // them would give a partner this member's role. They are matched by name because i is a
    // position in the parameter list, not that number.
    for (int32_t number = 3; number <= 7; ++number)
      managed = managed || std::strcmp(name, member.lp.ParamName(number)) == 0;
    if (managed)
      continue;
    for (Member& partner : partners) {
      // Arrays differ in size between members (their outlines), so only same-sized ones would copy.
      bool isArray = false;
      bool isString = false;
      member.lp.accessor.GetKind(i, isArray, isString);
      if (isArray)
        continue;
      if (!member.lp.CopyParamTo(partner.lp, name, false))
        return false;
    }
  }
  for (int p = 0; p < 2; ++p) {
    Member& partner = partners[p];
    // A partner already in line is left alone: writing it anyway would notify its change, whose
    // reaction would bring the group in line again, and so on without end.
    if (std::memcmp(&partner.element, &before[p], sizeof before[p]) == 0 && ParamBytes(partner.memo) == paramsBefore[p])
      continue;
    // Storing the memo hands back the element's fresh head, which would drop the head settings just
    // copied: the change goes from the copied record under the fresh identity.
    API_Element settings = partner.element;
    if (ZR_ChangeElementMemo(&partner.element, &partner.memo) != NoError)
      return false;
    settings.header.index = partner.element.header.index;
    settings.header.headerValue = partner.element.header.headerValue;
    // No memo is passed, since the parameters were already stored by the call above; the mask
    // limits the change to the group settings.
    if (HostElementChange(&settings, &mask, nullptr, 0, true) != NoError)
      return false;
  }
  return true;
}
