/*
 * Converts the references that the add-on's elements keep to one another, from host element
 * numbers to GUID texts and back. Both directions make the floor plan current, convert the terrain
 * meshes while collecting two parallel lists of identity texts, and then convert the objects,
 * which look up their own identity reference in those lists. A Databases value travels through the
 * steps and resolves numbers and GUIDs in the plan even while a view is current. Road sections are
 * also walked view by view, and once more in the plan. An upgrade ends by replacing a library
 * folder and rebuilding the contour lines; a separate pass only renames the embedded contour
 * parts.
 */
#include "terrain/model/reactions/ObjectRelinking.h"

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/files/ZR_Location.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/api/APIDatabase.h"
#include "host/api/APILibrary.h"
#include "host/api/HostOperations.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/Location.h"
#include "terrain/model/ElementTag.h"
#include "terrain/model/reactions/TerrainReactions.h"
#include "terrain/model/TerrainUtils.h"

namespace {

using HostOps::FourCC;

// A GUID text of 36 characters plus three digits makes a suffix of 39, which leaves room for "CL"
// and four zeros in 45 characters.
constexpr int32_t kCurrentNameLength = 45;
constexpr int32_t kOlderNameLength = 20;
constexpr const char* kLibraryFolder = "Glendomar.lib";

// The parts whose objects are relinked, with their tag kind (GD3_ROAD's sections are kind 17).
struct RelinkedPart {
  const char* name;
  int32_t kind;
};
constexpr RelinkedPart kParts[] = {{"GD3_CONTOURLINES", 5}, {"GD3_PAINTER", 8},          {"GD3_ROAD", 6},
                                   {"GD3_PLATEAU", 7},      {"GD3_SLOPED_PLATEAU", 7},   {"GD3_SIDEWALK", 11},
                                   {"GD3_BUILDING", 9},     {"GD3_WALL", 10},            {"GD3_BASIN", 12},
                                   {"GD3_RETAINING_WALL", 15}, {"GD3_LEVEL_MARKER", 13}, {"GD3_POINT_MARKER", 14}};

// The long parameters that hold a kind's references in the older form, and the tag field each pairs
// with ("IDfill" with cutLink, "IDcut" with fillLink, as the stored projects have them).
enum class Link { Terrain, Result, Cut, Fill, Road };
struct Reference {
  const char* parameter;
  Link link;
};
// For kinds 5 and 8 the terrain entry must stay first, because UpgradeObjects takes links[0] as
// the terrain. A kind without entries gives an empty list, so the loops over it do nothing.
std::vector<Reference> ReferencesOf(int32_t kind) {
  switch (kind) {
    case 5: case 8: case 9: case 10: case 12: case 15:
      return {{"IDterrain", Link::Terrain}};
    case 6:
      return {{"IDterrain", Link::Terrain}, {"IDresult", Link::Result}, {"IDfill", Link::Cut},
              {"IDcut", Link::Fill}, {"IDoriginal", Link::Road}};
    case 7: case 11:
      return {{"IDterrain", Link::Terrain}, {"IDresult", Link::Result}, {"IDfill", Link::Cut}, {"IDcut", Link::Fill}};
    case 17:
      return {{"IDoriginal", Link::Road}};
    default:
      return {};
  }
}

// Returns a reference into the tag, so the same mapping serves for writing links in the upgrade
// and reading them in the downgrade. The default branch stands for Link::Road; a new Link value
// would land there too unless it gets its own case.
ZR_String& FieldOf(ElementTag& tag, Link link) {
  switch (link) {
    case Link::Terrain: return tag.terrainLink;
    case Link::Result: return tag.resultLink;
    case Link::Cut: return tag.cutLink;
    case Link::Fill: return tag.fillLink;
    default: return tag.roadLink;
  }
}

// An empty text counts as not numeric. The cast to unsigned char is needed because std::isdigit
// has undefined behaviour for negative char values.
bool IsDigits(const std::string& text) {
  if (text.empty())
    return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  return true;
}

// The library index -> tag kind of every relinked part found among the loaded ones.
std::map<int32_t, int32_t> FoundParts() {
  std::map<int32_t, int32_t> parts;
  for (const RelinkedPart& part : kParts) {
    const int32_t index = ZR_FindLibPart(part.name, ZR_LibPartTypeObject);
    if (index > 0)
      parts[index] = part.kind;
  }
  return parts;
}

// Every existing element of the type, read.
template <typename Visit>
void ForEachElement(int32_t type, Visit visit) {
  ZR_List<API_Element> elements;
  CollectElementsOfType(type, elements);
  for (int32_t i = 0; i < elements.GetCount(); ++i)
    visit(elements[i]);
}

// The tag kind of a relinked object (17 for a road's longitudinal section); 0 for any other object.
int32_t RelinkKindOf(const std::map<int32_t, int32_t>& parts, const API_Element& object) {
  auto found = parts.find(object.object.libInd);
  if (found == parts.end())
    return 0;
  return found->second == 6 && IsRoadSection(object) ? 17 : found->second;
}

// The database of the floor plan while a view's is current: numbers and GUIDs are the plan's.
struct Databases {
  API_DatabaseInfo plan{};
  const API_DatabaseInfo* view = nullptr;

  template <typename Convert>
  bool InPlan(Convert convert) const {
    // If the plan cannot be made current, the conversion does not run and the answer is false, so
    // a number is never looked up in the view's database by mistake.
    if (view != nullptr && HostDatabaseRequest(FourCC("CDAT"), const_cast<API_DatabaseInfo*>(&plan), nullptr) != NoError)
      return false;
    const bool done = convert();
    // The view is made current again whether or not the conversion succeeded, since the caller
    // goes on to write to elements of that view.
    if (view != nullptr)
      HostDatabaseRequest(FourCC("CDAT"), const_cast<API_DatabaseInfo*>(view), nullptr);
    return done;
  }
  // -1 gives the null GUID; a number no element has too.
  API_Guid GuidOf(int32_t number) const {
    API_Guid guid{};
    if (number != -1)
      InPlan([&] { return HostElementIdToGuid(number, &guid) == NoError; });
    return guid;
  }
  // The null GUID gives -1; so does a GUID no element has.
  int32_t NumberOf(const API_Guid& guid) const {
    int32_t number = -1;
    // The number is reset to -1 on failure because the failed call may have written to it. Callers
    // test for -1 or for a negative number.
    if (!ZR_GuidsEqual(guid, API_Guid{}) &&
        !InPlan([&] { return HostElementGuidToId(&guid, &number) == NoError; }))
      number = -1;
    return number;
  }
};

// Besides making the plan current, this records its database info, which InPlan and InViews need
// to come back to it. On false neither conversion may go on.
bool EnterPlan(Databases& databases) {
  return ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) == NoError &&
         HostDatabaseRequest(FourCC("GDAT"), &databases.plan, nullptr) == NoError;
}

// The object's memo with its parameters attached; released by the destructor.
struct ObjectMemo {
  API_ElementMemo memo{};
  ZR_ParamAccessor accessor;
  bool read = false;
  explicit ObjectMemo(const API_Element& element) {
    // `read` guards both ends: parameters are attached, and the memo is freed, only after a
    // successful read. Callers check it before they use the accessor.
    read = ZR_GetElementMemo(&memo, element) == NoError;
    if (read)
      accessor.Attach(memo.params, true, true);
  }
  ~ObjectMemo() {
    if (read)
      HostElementMemoFree(&memo);
  }
  // Reading and writing share one accessor call, and the last argument picks the direction: 0
  // reads into value, 1 writes it. A written value reaches the element only through a later Store
  // or another change call that is given this memo.
  bool ReadLong(const char* name, int32_t& value) { return accessor.TransferLong(value, name, 0); }
  bool WriteLong(const char* name, int32_t value) { return accessor.TransferLong(value, name, 1); }
  bool Store(API_Element& element) {
    API_Element mask;
    // Setting every bit of the mask passes the whole element as changed, together with the memo.
    std::memset(&mask, 0xFF, sizeof mask);
    return ZR_ChangeElement(&element, &memo, &mask) == NoError;
  }
};

// Exact, case-sensitive comparison; with duplicates the first position wins. The result is used as
// an index into the other list of the pair, so both lists must be filled in step.
int32_t IndexOf(const ZR_List<ZR_String>& list, const ZR_String& text) {
  for (int32_t i = 0; i < list.GetCount(); ++i)
    if (std::strcmp(list[i].GetText(), text.GetText()) == 0)
      return i;
  return -1;
}

// The embedded part's identity reference of a contour-line (kind 5) or painter (kind 8) object.
ZR_String& IdentityRefOf(ElementTag& tag, int32_t kind) { return kind == 5 ? tag.terrainIdRef : tag.auxText; }

// --- Upgrade -------------------------------------------------------------------------------------------

// Survey points (kind 1) keep their level and code; lines (2) and outlines (3) carry no fields.
void ConvertSimpleTags(int32_t type, int32_t kind, bool upgrade) {
  ForEachElement(type, [&](const API_Element& element) {
    ElementTag tag;
    // Reading the tag in the form being left is the test for membership: elements without such a
    // tag of this kind are not touched. A cleared tag is still written for kinds 2 and 3, so the
    // element stays marked with its kind.
    if (!(upgrade ? tag.ReadVersion1(kind, element.header) : tag.ReadFromHead(kind, element.header)))
      return;
    if (kind != 1)
      tag.Clear();
    if (upgrade)
      tag.Rewrite(kind, element.header);
    else
      tag.WriteVersion1(kind, element.header);
  });
}

// Survey points, survey lines and outlines.
void ConvertSurveyTags(bool upgrade) {
  ConvertSimpleTags(APIElem::Hotspot, 1, upgrade);
  ConvertSimpleTags(APIElem::Line, 2, upgrade);
  ConvertSimpleTags(APIElem::Fill, 3, upgrade);
}

// Fills both lists in step: position i of oldTexts and of newTexts belong to the same terrain. For
// example, "812_003" becomes the GUID text of element 812 followed by "_003".
void UpgradeTerrainTags(ZR_List<ZR_String>& oldTexts, ZR_List<ZR_String>& newTexts, const Databases& databases) {
  oldTexts.Clear();
  newTexts.Clear();
  ForEachElement(APIElem::Mesh, [&](API_Element& mesh) {
    ElementTag tag;
    if (!tag.ReadVersion1(4, mesh.header))
      return;
    ZR_String number, digits;
    if (!SplitTerrainIdentity(tag.terrainId, false, number, digits))
      return;
    const API_Guid guid = databases.GuidOf(ZR_String::ToLong(number.GetText()));
    ZR_String identity = ZR_GuidToString(guid);
    identity += "_";
    identity += digits.GetText();
    const ZR_String old = tag.terrainId;
    // The old text is copied first because Clear empties the tag it comes from; afterwards the
    // identity is the one field set again.
    tag.Clear();
    tag.terrainId = identity;
    // The pair is recorded only once the terrain's tag is written, so no object is later pointed
    // at an identity that its terrain does not carry.
    if (!tag.Rewrite(4, mesh.header))
      return;
    oldTexts.Insert(old, -1);
    newTexts.Insert(identity, -1);
    // The mesh is stored again with its polygon so that the host takes the new tag with it.
    API_ElementMemo memo{};
    if (ZR_GetElementMemo(&memo, mesh) == NoError) {
      API_Element mask{};
      HostElementChange(&mesh, &mask, &memo, APIMemoMask_Polygon, true);
      HostElementMemoFree(&memo);
    }
  });
}

// Takes the lists as new, then old, the reverse of UpgradeTerrainTags. Both have the same type, so
// swapped arguments would compile. It must run after the terrains, whose pairs it looks up.
void UpgradeObjects(const ZR_List<ZR_String>& newTexts, const ZR_List<ZR_String>& oldTexts, const Databases& databases) {
  const std::map<int32_t, int32_t> parts = FoundParts();
  ForEachElement(APIElem::Object, [&](API_Element& object) {
    const int32_t kind = RelinkKindOf(parts, object);
    if (kind == 0)
      return;
    ElementTag tag;
    // These two kinds hold no references, so an empty tag in the current form is written without
    // reading an older one.
    if (kind == 13 || kind == 14) {
      tag.Rewrite(kind, object.header);
      return;
    }
    // A road section needs no older tag, because its one link comes from the "IDoriginal"
    // parameter.
    if (kind != 17 && !tag.ReadVersion1(kind, object.header))
      return;
    // A contour or painter object whose terrain was not converted stays whole, in the older form.
    int32_t translated = -1;
    ZR_String digits;
    if (kind == 5 || kind == 8) {
      ZR_String number;
      translated = IndexOf(oldTexts, IdentityRefOf(tag, kind));
      // The identity reference must be both in the list and splittable. Its three digits are kept
      // for the part name built below.
      if (translated < 0 || !SplitTerrainIdentity(IdentityRefOf(tag, kind), false, number, digits))
        return;
    }
    ObjectMemo memo(object);
    if (!memo.read)
      return;
    std::vector<std::pair<Link, API_Guid>> links;
    // Every reference is read before anything is written, so one unreadable parameter leaves the
    // object entirely in the older form.
    for (const Reference& reference : ReferencesOf(kind)) {
      int32_t number = 0;
      if (!memo.ReadLong(reference.parameter, number))
        return;
      links.emplace_back(reference.link, databases.GuidOf(number));
    }
    // With a terrain found, the embedded part's name is rebuilt from the GUID text and the three
    // digits: "CL", "0000", then 39 characters. The memo is stored before the tag is rewritten, so
    // a refused store leaves the older tag in place.
    if ((kind == 5 || kind == 8) && !ZR_GuidsEqual(links[0].second, API_Guid{})) {
      ZR_String suffix = ZR_GuidToString(links[0].second);
      suffix += digits.GetText();
      const ZR_String name = ContourMacroName(suffix.GetText(), kCurrentNameLength);
      if (memo.accessor.SetString("macro_name", name.GetText()) < 0 || !memo.Store(object))
        return;
    }
    // Starts from an empty tag, so nothing of the older one carries over except what is set here:
    // the translated identity and the links.
    ElementTag fresh;
    if (kind == 5 || kind == 8)
      IdentityRefOf(fresh, kind) = newTexts[translated];
    for (const auto& [link, guid] : links)
      FieldOf(fresh, link) = ZR_GuidToString(guid);
    fresh.Rewrite(kind, object.header);
  });
}

// Works on whichever database is current: a view when called through InViews, the plan when called
// directly. It recognises sections by IsRoadSection alone, without looking up the road part. A
// section whose parameter cannot be read is skipped and the rest go on.
void UpgradeRoadSections(Databases& databases) {
  HostSelectionSet(nullptr, 0, false);
  ZR_List<API_Element> objects;
  CollectElementsOfType(APIElem::Object, objects);
  for (int32_t i = 0; i < objects.GetCount(); ++i) {
    if (!IsRoadSection(objects[i]))
      continue;
    ObjectMemo memo(objects[i]);
    int32_t number = 0;
    if (!memo.read || !memo.ReadLong("IDoriginal", number))
      continue;
    ElementTag tag;
    // GuidOf switches to the plan for the lookup and back to the view, so the Rewrite that follows
    // acts with the section's own database current.
    tag.roadLink = ZR_GuidToString(databases.GuidOf(number));
    tag.Rewrite(17, objects[i].header);
  }
}

// Calls work(databases) with each view database of the marker types current, then the plan again.
template <typename Work>
void InViews(Databases& databases, std::initializer_list<int32_t> markerTypes, Work work) {
  // The markers of every type are gathered while the plan is current, before the first switch. If
  // one type cannot be collected, no view is visited at all.
  std::vector<API_Element> markers;
  for (int32_t type : markerTypes) {
    ZR_List<API_Element> some;
    if (!CollectElementsOfType(type, some))
      return;
    for (int32_t i = 0; i < some.GetCount(); ++i)
      markers.push_back(some[i]);
  }
  for (const API_Element& marker : markers) {
    API_DatabaseInfo view{};
    // The marker's type decides the window type of its database; anything that is neither a
    // section nor an elevation marker is taken as an interior elevation.
    view.typeID = marker.header.typeID == APIElem::SectionMarker     ? APIWind::Section
                  : marker.header.typeID == APIElem::ElevationMarker ? APIWind::Elevation
                                                                      : APIWind::InteriorElevation;
    view.databaseId[0] = marker.marker.databaseId[0];
    view.databaseId[1] = marker.marker.databaseId[1];
    if (HostDatabaseRequest(FourCC("CDAT"), &view, nullptr) != NoError)
      continue;
    // Set only after the view has become current, so that InPlan knows where to return. It is
    // cleared before the switch back because `view` is local to this pass of the loop.
    databases.view = &view;
    work(databases);
    databases.view = nullptr;
    HostDatabaseRequest(FourCC("CDAT"), &databases.plan, nullptr);
  }
}

// Rebuilds the host's library list without the folders of this name and with the add-on's own copy
// appended. Each location received from the host is either deleted in the loop or moved to `kept`
// and deleted at the end, once the new list has been sent.
void ReplaceAddOnLibrary() {
  API_LibraryList list{};
  if (HostEnvironmentRequest(FourCC("GLIB"), &list, nullptr) != NoError)
    return;
  std::vector<IO::Location*> kept;
  auto* entries = list.entries != nullptr ? reinterpret_cast<API_LibraryInfo*>(*list.entries) : nullptr;
  for (int32_t i = 0; i < list.count; ++i) {
    IO::Location* location = entries[i].location;
    const std::string path = location != nullptr ? location->ToNative() : std::string();
    // Accepts both path separators. A path without one is compared whole, since the start then
    // falls back to 0.
    const std::size_t slash = path.find_last_of("/\\");
    // Only a folder named exactly so, in whatever case the file system keeps names.
    if (location != nullptr && path.substr(slash == std::string::npos ? 0 : slash + 1) == kLibraryFolder)
      delete location;
    else
      kept.push_back(location);
  }
  // Freed only after the loop, because `entries` points into this handle. The location objects
  // themselves live on in `kept`.
  BMKillHandle(&list.entries);
  IO::Location own;
  ZR_GetAddOnLocation(true).ToIOLocation(own);
  if (own.AppendName(kLibraryFolder) == NoError)
    kept.push_back(new IO::Location(own));
  // The last value is the index of the final entry, which is the add-on's own folder when it could
  // be appended. With three kept locations and the new one, the count is 4 and the index 3.
  API_LibraryList replaced{static_cast<int32_t>(kept.size()),
                           BMAllocateHandle(static_cast<GSSize>(kept.size() * sizeof(API_LibraryInfo)), ALLCLEAR, 0),
                           static_cast<int32_t>(kept.size()) - 1};
  if (replaced.entries != nullptr) {
    auto* out = reinterpret_cast<API_LibraryInfo*>(*replaced.entries);
    for (std::size_t i = 0; i < kept.size(); ++i)
      out[i].location = kept[i];
    HostEnvironmentRequest(FourCC("SLIB"), &replaced, nullptr);
    BMKillHandle(&replaced.entries);
  }
  for (IO::Location* location : kept)
    delete location;
}

// Passes on only meshes that carry a terrain tag in the current form, so it has to follow
// UpgradeTerrainTags. The callback must not be empty: calling an empty std::function throws.
void RebuildAllContourLines(const TerrainContourRebuild& rebuildContours) {
  ForEachElement(APIElem::Mesh, [&](const API_Element& mesh) {
    ElementTag tag;
    if (tag.ReadFromHead(4, mesh.header))
      rebuildContours(mesh.header);
  });
}

// --- Downgrade -----------------------------------------------------------------------------------------


void DowngradeTerrainTags(ZR_List<ZR_String>& newTexts, ZR_List<ZR_String>& oldTexts, const Databases& databases) {
  // The mirror of UpgradeTerrainTags: the first list receives the older-form texts just written
  // and the second the current-form texts they replace, position by position.
  newTexts.Clear();
  oldTexts.Clear();
  ForEachElement(APIElem::Mesh, [&](const API_Element& mesh) {
    ElementTag tag;
    if (!tag.ReadFromHead(4, mesh.header))
      return;
    ZR_String guidText, digits;
    if (!SplitTerrainIdentity(tag.terrainId, true, guidText, digits))
      return;
    API_Guid guid{};
    ZR_GuidFromString(&guid, guidText.GetText());
    const int32_t number = databases.NumberOf(guid);
    // A terrain whose GUID has no element number keeps its current tag and adds no pair to the
    // lists.
    if (number < 0)
      return;
    ZR_String identity = ZR_String::FromLong(number, 0);
    identity += "_";
    identity += digits.GetText();
    const ZR_String old = tag.terrainId;
    tag.Clear();
    tag.terrainId = identity;
    if (!tag.WriteVersion1(4, mesh.header))
      return;
    newTexts.Insert(identity, -1);
    oldTexts.Insert(old, -1);
  });
}

// Looks up the object's reference in currentTexts and writes the text at the same position of
// olderTexts. The two lists share a type and are separated only by the databases argument, so mind
// their order.
void DowngradeObjects(const ZR_List<ZR_String>& olderTexts, const Databases& databases, const ZR_List<ZR_String>& currentTexts) {
  const std::map<int32_t, int32_t> parts = FoundParts();
  ForEachElement(APIElem::Object, [&](API_Element& object) {
    const int32_t kind = RelinkKindOf(parts, object);
    if (kind == 0)
      return;
    ElementTag tag;
    if (kind == 13 || kind == 14) {
      tag.WriteVersion1(kind, object.header);
      return;
    }
    // Unlike the upgrade, this requires a tag for road sections too, because in the current form
    // the links are in the tag and not in the parameters.
    if (!tag.ReadFromHead(kind, object.header))
      return;
    ObjectMemo memo(object);
    if (!memo.read)
      return;
    int32_t terrainNumber = -1;
    for (const Reference& reference : ReferencesOf(kind)) {
      API_Guid guid{};
      ZR_GuidFromString(&guid, FieldOf(tag, reference.link).GetText());
      const int32_t number = databases.NumberOf(guid);
      if (reference.link == Link::Terrain)
        terrainNumber = number;
      // A link without an element is written as -1, the value that GuidOf turns back into the null
      // GUID on a later upgrade.
      memo.WriteLong(reference.parameter, number);
    }
    if ((kind == 5 || kind == 8) && terrainNumber != -1) {
      ZR_String before, digits;
      if (SplitTerrainIdentity(IdentityRefOf(tag, kind), true, before, digits)) {
        // For terrain 812 and digits "003" the suffix is "812003", and the name becomes "CL",
        // twelve zeros and "812003", 20 characters in all.
        ZR_String suffix = ZR_String::FromLong(terrainNumber, 0);
        suffix += digits.GetText();
        memo.accessor.SetString("macro_name", ContourMacroName(suffix.GetText(), kOlderNameLength).GetText());
      }
    }
    // The parameters are stored before the tag is changed. If the host refuses, the object keeps
    // its current-form tag and its links with it.
    if (!memo.Store(object))
      return;
    if (kind == 17)
      return;  // keeps its current tag: only its "IDoriginal" is written
    if (kind == 5 || kind == 8) {
      const int32_t at = IndexOf(currentTexts, IdentityRefOf(tag, kind));
      // Without a pair for its terrain there is no older identity to write, so the object keeps
      // its current tag.
      if (at < 0)
        return;
      ElementTag older;
      IdentityRefOf(older, kind) = olderTexts[at];
      older.WriteVersion1(kind, object.header);
      return;
    }
    // The other kinds get an empty version-1 tag, since their references now stand in the long
    // parameters.
    ElementTag older;
    older.WriteVersion1(kind, object.header);
  });
}

// The counterpart of UpgradeRoadSections for the current database. It writes the road's number
// into "IDoriginal" and leaves the tag alone, so the GUID link stays readable.
void DowngradeRoadSections(Databases& databases) {
  HostSelectionSet(nullptr, 0, false);
  ZR_List<API_Element> objects;
  if (!CollectElementsOfType(APIElem::Object, objects))
    return;
  for (int32_t i = 0; i < objects.GetCount(); ++i) {
    if (!IsRoadSection(objects[i]))
      continue;
    ElementTag tag;
    if (!tag.ReadFromHead(17, objects[i].header))
      continue;
    API_Guid road{};
    ZR_GuidFromString(&road, tag.roadLink.GetText());
    ObjectMemo memo(objects[i]);
    if (!memo.read || !memo.WriteLong("IDoriginal", databases.NumberOf(road)))
      continue;
    // The change call takes its targets as a handle of element heads, here holding a single one.
    // The handle is freed right after the call, on each pass.
    GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), ALLCLEAR, 0);
    if (heads == nullptr)
      continue;
    *reinterpret_cast<API_Elem_Head*>(*heads) = objects[i].header;
    API_Element mask{};
    HostElementChangeParams(heads, 1, &objects[i], &memo.memo, &mask);
    BMKillHandle(&heads);
  }
}

}  // namespace

ZR_String ContourMacroName(const char* suffix, int32_t length) {
  const std::string tail = suffix != nullptr ? suffix : "";
  // Compares as signed values, so a length below 2 also gives "" and the casts to size_t below
  // never see a negative number.
  if (static_cast<int32_t>(tail.size()) > length - 2)
    return ZR_String("");
  std::string name = "CL" + std::string(static_cast<std::size_t>(length - 2), '0');
  // The text starts at full length and is cut to make room for the suffix. As the suffix is at
  // most length - 2 characters, the cut removes only zeros and "CL" survives. An empty or null
  // suffix gives "CL" and zeros alone.
  name.resize(static_cast<std::size_t>(length) - tail.size());
  name += tail;
  return ZR_String(name.c_str());
}

// Splits at the first '_', so "812_003" gives "812" and "003", while "812_03" is refused for its
// two digits. The outputs are assigned only on success; on false they keep what they held.
bool SplitTerrainIdentity(const ZR_String& identity, bool currentForm, ZR_String& before, ZR_String& digits) {
  const std::string text = identity.GetText() != nullptr ? identity.GetText() : "";
  const std::size_t at = text.find('_');
  if (at == std::string::npos)
    return false;
  const std::string head = text.substr(0, at), tail = text.substr(at + 1);
  if (tail.size() != 3 || !IsDigits(tail))
    return false;
  if (currentForm) {
    API_Guid guid{};
    ZR_GuidFromString(&guid, head.c_str());
    // The text must have the 36 characters of a GUID written without braces, and the null GUID is
    // refused because it names no terrain.
    if (head.size() != 36 || ZR_GuidsEqual(guid, API_Guid{}))
      return false;
  } else if (head.size() > 9 || !IsDigits(head)) {
    // At most nine digits are accepted, so the number fits in 32 bits when it is converted:
    // 999999999 is below 2147483647.
    return false;
  }
  before = head.c_str();
  digits = tail.c_str();
  return true;
}

// The order matters: terrains come before objects because the objects need the identity pairs, and
// the contour rebuild comes last because it reads the terrains' new tags. If the plan cannot be
// entered, nothing is converted.
void RelinkUpgrade(const TerrainContourRebuild& rebuildContours) {
  Databases databases;
  if (!EnterPlan(databases))
    return;
  ConvertSurveyTags(true);
  ZR_List<ZR_String> oldTexts, newTexts;
  UpgradeTerrainTags(oldTexts, newTexts, databases);
  UpgradeObjects(newTexts, oldTexts, databases);
  InViews(databases, {APIElem::SectionMarker, APIElem::ElevationMarker, APIElem::InteriorElevationMarker},
          [](Databases& d) { UpgradeRoadSections(d); });
  // InViews has returned to the plan, so this call covers the sections placed there.
  UpgradeRoadSections(databases);
  ReplaceAddOnLibrary();
  RebuildAllContourLines(rebuildContours);
}

// Runs the conversions in the same order as the upgrade, again with terrains before objects, but
// does not touch the library list or rebuild contour lines.
void RelinkDowngrade() {
  Databases databases;
  if (!EnterPlan(databases))
    return;
  ConvertSurveyTags(false);
  ZR_List<ZR_String> olderTexts, currentTexts;
  DowngradeTerrainTags(olderTexts, currentTexts, databases);
  DowngradeObjects(olderTexts, databases, currentTexts);
  // Every view the upgrade walks is walked back, elevations included.
  InViews(databases, {APIElem::SectionMarker, APIElem::ElevationMarker, APIElem::InteriorElevationMarker},
          [](Databases& d) { DowngradeRoadSections(d); });
  DowngradeRoadSections(databases);
}

// Renames the embedded parts from the GUID text inside each object's identity reference. No number
// has to be resolved, so it needs no Databases value. The tags are only read.
void RefreshContourMacroNames() {
  if (ZR_SetCurrentDatabaseKind(APIWind::FloorPlan) != NoError)
    return;
  const int32_t contours = ZR_FindLibPart("GD3_CONTOURLINES", ZR_LibPartTypeObject);
  const int32_t painters = ZR_FindLibPart("GD3_PAINTER", ZR_LibPartTypeObject);
  // Both parts must be found; with either one missing no object is renamed, not even those of the
  // other part.
  if (contours <= 0 || painters <= 0)
    return;
  ForEachElement(APIElem::Object, [&](API_Element& object) {
    const int32_t kind = object.object.libInd == contours ? 5 : object.object.libInd == painters ? 8 : 0;
    ElementTag tag;
    if (kind == 0 || !tag.ReadFromHead(kind, object.header))
      return;
    ZR_String before, digits;
    if (!SplitTerrainIdentity(IdentityRefOf(tag, kind), true, before, digits))
      return;
    ObjectMemo memo(object);
    if (!memo.read)
      return;
    ZR_String suffix = before;
    suffix += digits.GetText();
    // The object is stored only when the parameter accepted the name, so a failed SetString leaves
    // it as it was.
    if (memo.accessor.SetString("macro_name", ContourMacroName(suffix.GetText(), kCurrentNameLength).GetText()) >= 0)
      memo.Store(object);
  });
}
