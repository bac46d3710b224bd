// The elements' section of the project document: every database with its elements (records, memos,
// user data, links), the default elements and the selection.
#include "host/core/project/ElementsJson.h"

#include <charconv>
#include <cstring>

#include <nlohmann/json.hpp>

#include "host/core/addons/Addons.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/plan/Views.h"
#include "host/core/project/LibraryJson.h"
#include "host/core/project/Project.h"
#include "host/gsroot/UniString.h"

namespace HostCore {

// --- Project file ------------------------------------------------------------------------------------

namespace {

using ElementFields::GuidText;

// Writing starts at index from, so a caller with a 1-based array passes 1 and the unused entry 0
// stays out of the file: (0,0), (1,2), (3,4) from 1 gives [[1,2],[3,4]]. With no points past from
// the result is [], not null.
nlohmann::json Coords(const std::vector<API_Coord>& coords, std::size_t from) {
  nlohmann::json a = nlohmann::json::array();
  for (std::size_t i = from; i < coords.size(); ++i)
    a.push_back({coords[i].x, coords[i].y});
  return a;
}

// Reverses Coords. With withEntry0 the (0,0) entry is put back in front, so [[1,2],[3,4]] becomes
// three entries and a stored index 2 means the point (3,4) again, as it did before saving.
std::vector<API_Coord> CoordsFrom(const ProjectValue& a, bool withEntry0) {
  std::vector<API_Coord> coords;
  std::size_t n = a.Size(kMaxMemoItems);
  coords.reserve(n + 1);
  if (withEntry0)
    coords.push_back({0, 0});
  for (std::size_t i = 0; i < n; ++i) {
    ProjectValue c = a[i];
    c.Items(2);
    coords.push_back({c[0].Real(), c[1].Real()});
  }
  return coords;
}

// The indices are written unshifted although the points lose their entry 0 in the file; that works
// because CoordsFrom restores the entry, so both ends of an arc keep their meaning.
nlohmann::json Arcs(const std::vector<API_PolyArc>& arcs) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& arc : arcs)
    a.push_back({arc.begIndex, arc.endIndex, arc.arcAngle});
  return a;
}

// Only the shape of each triple is read here. The finished arcs are judged together with the
// points they refer to, by MemoFault for a memo and by PolygonFault for a polygon primitive.
std::vector<API_PolyArc> ArcsFrom(const ProjectValue& a) {
  std::vector<API_PolyArc> arcs;
  std::size_t n = a.Size(kMaxMemoItems);
  for (std::size_t i = 0; i < n; ++i) {
    ProjectValue arc = a[i];
    arc.Items(3);
    arcs.push_back({arc[0].Int<int32_t>(), arc[1].Int<int32_t>(), arc[2].Real()});
  }
  return arcs;
}

// 1-based arrays are written without their unused entry 0.
template <typename T>
nlohmann::json Tail(const std::vector<T>& v) {
  // For example 0, 5, 9 is written as [5, 9]. An array holding entry 0 alone gives [], and so does
  // an empty one, which is why callers test for size() > 1 first.
  nlohmann::json a = nlohmann::json::array();
  for (std::size_t i = 1; i < v.size(); ++i)
    a.push_back(v[i]);
  return a;
}

template <typename T>
std::vector<T> TailFrom(const ProjectValue& a) {
  std::size_t n = a.Size(kMaxMemoItems);
  // The braces matter: they make a vector of one zero element, the unused entry 0. With
  // parentheses the zero would be taken as a size and the vector would start empty, moving every
  // value one index down.
  std::vector<T> v{T{}};
  v.reserve(n + 1);
  for (std::size_t i = 0; i < n; ++i) {
    // The branch is picked per element type at compile time, so Int is never instantiated for
    // double.
    if constexpr (std::is_same_v<T, double>)
      v.push_back(a[i].Real());
    else
      v.push_back(a[i].Int<T>());
  }
  return v;
}

// Each part is left out when it has nothing to say, and a memo with no parts gives an empty
// object, which ElementToJson then drops. The 1-based arrays count as empty while they hold only
// entry 0, hence the tests against 1 rather than 0.
nlohmann::json MemoToJson(const StoredMemo& m) {
  nlohmann::json j = nlohmann::json::object();
  if (m.coords.size() > 1) j["coords"] = Coords(m.coords, 1);
  if (m.pends.size() > 1) j["pends"] = Tail(m.pends);
  if (!m.parcs.empty()) j["arcs"] = Arcs(m.parcs);
  if (m.vertexIDs.size() > 1) j["vertexIDs"] = Tail(m.vertexIDs);
  if (m.meshPolyZ.size() > 1) j["meshZ"] = Tail(m.meshPolyZ);
  // Level points are written by hand instead of through Tail because each is a structure: a row of
  // x, y, z and the vertex ID, starting again at entry 1.
  if (m.meshLevelCoords.size() > 1) {
    nlohmann::json a = nlohmann::json::array();
    for (std::size_t i = 1; i < m.meshLevelCoords.size(); ++i) {
      const auto& p = m.meshLevelCoords[i];
      a.push_back({p.c.x, p.c.y, p.c.z, p.vertexID});
    }
    j["levelPoints"] = a;
  }
  if (m.meshLevelEnds.size() > 1) j["levelEnds"] = Tail(m.meshLevelEnds);
  if (m.params.Get() != nullptr) j["params"] = ParametersToJson(m.params.Get());
  // Stored text goes through UniString because JSON strings must be UTF-8, and the JSON library
  // raises an error when it writes bytes that are not. MemoFromJson converts back the same way.
  if (!m.textContent.empty()) j["text"] = GS::UniString(m.textContent.c_str()).ToUtf8();
  if (!m.bezierDirs.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& d : m.bezierDirs) a.push_back({d.lenPrev, d.lenNext, d.dirAng});
    j["splineDirs"] = a;
  }
  // The picture is raw bytes, which a JSON string cannot carry, so it travels as base64 text.
  if (!m.picture.empty()) j["picture"] = EncodeBase64(m.picture);
  return j;
}

// Refusing throws, so a caller never receives partly decoded bytes.
std::string Base64From(const ProjectValue& j) {
  std::string bytes;
  if (!DecodeBase64(j.Text(), bytes))
    j.Refuse("the data is not base64");
  return bytes;
}

// The memo is reset first, so a part the file leaves out ends up empty rather than keeping an
// earlier value. Unknown keys are refused before that, so a misspelt part is reported instead of
// being silently dropped.
void MemoFromJson(const ProjectValue& j, StoredMemo& m) {
  j.Keys({"coords", "pends", "arcs", "vertexIDs", "meshZ", "levelPoints", "levelEnds", "params", "text",
          "splineDirs", "picture"});
  m = StoredMemo{};
  if (j.Has("coords")) m.coords = CoordsFrom(j["coords"], true);
  if (j.Has("pends")) m.pends = TailFrom<int32_t>(j["pends"]);
  if (j.Has("arcs")) m.parcs = ArcsFrom(j["arcs"]);
  if (j.Has("vertexIDs")) m.vertexIDs = TailFrom<uint32_t>(j["vertexIDs"]);
  if (j.Has("meshZ")) m.meshPolyZ = TailFrom<double>(j["meshZ"]);
  if (j.Has("levelPoints")) {
    ProjectValue points = j["levelPoints"];
    std::size_t n = points.Size(kMaxMemoItems);
    // Entry 0 is created first, so the first row of the file lands at index 1, matching the loop
    // in MemoToJson that starts there.
    m.meshLevelCoords.assign(1, API_MeshLevelCoord{});
    for (std::size_t i = 0; i < n; ++i) {
      ProjectValue p = points[i];
      p.Items(4);
      // The trailing member after the vertex ID is not part of the file and is set to 0.
      m.meshLevelCoords.push_back({{p[0].Real(), p[1].Real(), p[2].Real()}, p[3].Int<int32_t>(), 0});
    }
  }
  if (j.Has("levelEnds")) m.meshLevelEnds = TailFrom<int32_t>(j["levelEnds"]);
  if (j.Has("params")) {
    std::string error;
    // A null handle means the parameters could not be built; error then holds the reason, which is
    // passed on as the refusal at this place in the file.
    GSHandle params = ParametersFromJson(j["params"].Json(), error);
    if (params == nullptr)
      j["params"].Refuse(error);
    m.params = StoredParams(params);
  }
  if (j.Has("text")) m.textContent = GS::UniString::FromUtf8(j["text"].Text()).ToCStr();
  if (j.Has("splineDirs")) {
    ProjectValue dirs = j["splineDirs"];
    std::size_t n = dirs.Size(kMaxMemoItems);
    for (std::size_t i = 0; i < n; ++i) {
      ProjectValue d = dirs[i];
      d.Items(3);
      m.bezierDirs.push_back({d[0].Real(), d[1].Real(), d[2].Real()});
    }
  }
  if (j.Has("picture")) m.picture = Base64From(j["picture"]);
  // This check comes last because it looks at the whole memo, so all parts must have been read. A
  // null result means no fault was found.
  if (const char* fault = MemoFault(m))
    j.Refuse(fault);
}

// The kind decides which extra keys are written, so a radius appears only for an arc and text only
// for a text primitive. PrimitiveFromJson fills the ones left out with defaults.
nlohmann::json PrimitiveToJson(const StoredPrimitive& p) {
  nlohmann::json j = {{"kind", p.kind}};
  // Only polygons keep 1-based points with an unused entry 0; the other kinds start at 0. The
  // reader makes the same choice from the kind, and the two must change together or points shift
  // by one.
  if (!p.coords.empty()) j["coords"] = Coords(p.coords, p.kind == APIPrim::Polygon ? 1 : 0);
  if (p.pends.size() > 1) j["pends"] = Tail(p.pends);
  if (!p.parcs.empty()) j["arcs"] = Arcs(p.parcs);
  if (p.kind == APIPrim::Arc) { j["r"] = p.r; j["begAng"] = p.begAng; j["endAng"] = p.endAng; }
  if (p.kind == APIPrim::Text) j["text"] = GS::UniString(p.text.c_str()).ToUtf8();
  if (p.kind == APIPrim::FillAttrBegin) j["contour"] = p.contour;
  if (p.kind == APIPrim::ElementRef) j["element"] = GuidText(p.nested);
  return j;
}

StoredPrimitive PrimitiveFromJson(const ProjectValue& j) {
  j.Keys({"kind", "coords", "pends", "arcs", "r", "begAng", "endAng", "text", "contour", "element"});
  StoredPrimitive p;
  // The kind is read before the points because it decides whether CoordsFrom adds entry 0.
  p.kind = static_cast<int32_t>(j["kind"].IntIn(APIPrim::Point, APIPrim::ElementRef));
  // These two numbers lie inside the range accepted above, so they need a refusal of their own.
  if (p.kind == 8 || p.kind == 9)
    j["kind"].Refuse("primitive kind " + std::to_string(p.kind) + " is not known");
  if (j.Has("coords")) p.coords = CoordsFrom(j["coords"], p.kind == APIPrim::Polygon);
  if (j.Has("pends")) p.pends = TailFrom<int32_t>(j["pends"]);
  if (j.Has("arcs")) p.parcs = ArcsFrom(j["arcs"]);
  p.r = j.RealOr("r", 0.0);
  p.begAng = j.RealOr("begAng", 0.0);
  p.endAng = j.RealOr("endAng", 0.0);
  if (j.Has("text")) p.text = GS::UniString::FromUtf8(j["text"].Text()).ToCStr();
  // The writer gives contour only for FillAttrBegin, so for every other kind it comes back as
  // true.
  p.contour = j.BoolOr("contour", true);
  if (j.Has("element")) p.nested = j["element"].Guid();
  // Each kind needs the points it is drawn from.
  std::size_t points = p.coords.size();
  // A line with one point is refused because it needs 2. Kinds not named here need 0, so the count
  // never refuses them; polygons are checked separately below.
  std::size_t needed = p.kind == APIPrim::Point || p.kind == APIPrim::Arc || p.kind == APIPrim::Text ? 1
                       : p.kind == APIPrim::Line                                                      ? 2
                       : p.kind == APIPrim::Triangle                                                  ? 3
                                                                                                      : 0;
  if (points < needed)
    j.Refuse("primitive kind " + std::to_string(p.kind) + " needs " + std::to_string(needed) + " points");
  if (p.kind == APIPrim::Polygon)
    if (const char* fault = PolygonFault(p.coords, p.pends, p.parcs))
      j.Refuse(fault);
  if (p.kind == APIPrim::ElementRef && p.nested.IsNull())
    j.Refuse("a nested element primitive names no element");
  return p;
}

// Identity goes at the top level, the remaining record values go under fields, and the optional
// parts appear only when the element has them. The index is the 1-based slot in which Load places
// the element again.
nlohmann::json ElementToJson(const StoredElement& e) {
  const API_Elem_Head& h = e.record.header;
  nlohmann::json j = {{"type", h.typeID}, {"index", h.index}, {"guid", GuidText(h.guid)},
                      {"number", h.elementNumber}, {"stamp", h.headerValue}};
  j["fields"] = std::move(*ElementFields::ToJson(e.record));
  nlohmann::json memo = MemoToJson(e.memo);
  if (!memo.empty()) j["memo"] = memo;
  if (e.userData)
    j["userData"] = {{"version", e.userData->version}, {"sign", e.userData->platformSign},
                     {"flags", e.userData->flags}, {"data", EncodeBase64(e.userData->block)}};
  if (!e.links.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& g : e.links) a.push_back(GuidText(g));
    j["links"] = a;
  }
  if (!e.primitives.empty()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& p : e.primitives) a.push_back(PrimitiveToJson(p));
    j["primitives"] = a;
  }
  if (!e.solidLinks.empty()) {
    nlohmann::json a = nlohmann::json::array();
    // The operation is written as text rather than as its number; ElementFromJson turns it back
    // with SolidOperationCode. The stamps form an array of exactly two.
    for (const auto& l : e.solidLinks)
      a.push_back({{"operator", GuidText(l.operatorGuid)}, {"operation", FourCCText(l.operation)}, {"flags", l.flags},
                   {"stamps", {l.stamp1, l.stamp2}}});
    j["solidLinks"] = a;
  }
  return j;
}

// A tool default carries no identity: its GUID is null and its index, number and stamp are 0.
StoredElement ElementFromJson(const ProjectValue& j, bool isDefault) {
  // Load uses this for placed elements and for defaults alike. It checks one element on its own;
  // slots, duplicates and references to other elements are left to Load, which knows the rest.
  j.Keys({"type", "index", "guid", "number", "stamp", "fields", "memo", "userData", "links", "primitives", "solidLinks"});
  StoredElement e{};
  API_Elem_Head& h = e.record.header;
  h.typeID = static_cast<int32_t>(j["type"].IntIn(1, APIElem::Last));
  // A missing index gives 0, which is no valid slot. That is fine for a default, while Load
  // refuses a placed element without one.
  h.index = static_cast<int32_t>(j.Has("index") ? j["index"].IntIn(isDefault ? 0 : 1, kMaxSlots) : 0);
  h.guid = j["guid"].Guid(isDefault);
  // The limit is one below INT32_MAX so that Load can set the next number to this one plus 1
  // without overflow. A missing number gives 0, which asks Load to assign one.
  h.elementNumber = static_cast<int32_t>(j.Has("number") ? j["number"].IntIn(0, INT32_MAX - 1) : 0);
  h.headerValue = j.Has("stamp") ? j["stamp"].IntIn(0, kMaxStamp) : 0;
  // The type is already in the header when the fields are read. Fields left out of the file stay
  // zero, as the record was zeroed at its creation.
  if (j.Has("fields"))
    ElementFields::FromJson(j["fields"], e.record);
  if (j.Has("memo"))
    MemoFromJson(j["memo"], e.memo);
  if (j.Has("userData")) {
    ProjectValue u = j["userData"];
    u.Keys({"version", "sign", "flags", "data"});
    StoredUserData data;
    data.version = u["version"].Int<int16_t>();
    data.platformSign = u["sign"].Int<int16_t>();
    data.flags = u["flags"].Int<int32_t>();
    data.block = Base64From(u["data"]);
    e.userData = std::move(data);
  }
  if (j.Has("links")) {
    ProjectValue links = j["links"];
    for (std::size_t i = 0, n = links.Size(kMaxMemoItems); i < n; ++i)
      e.links.push_back(links[i].Guid());
  }
  if (j.Has("primitives")) {
    ProjectValue primitives = j["primitives"];
    for (std::size_t i = 0, n = primitives.Size(kMaxMemoItems); i < n; ++i)
      e.primitives.push_back(PrimitiveFromJson(primitives[i]));
  }
  if (j.Has("solidLinks")) {
    ProjectValue links = j["solidLinks"];
    for (std::size_t i = 0, n = links.Size(kMaxMemoItems); i < n; ++i) {
      ProjectValue l = links[i];
      l.Keys({"operator", "operation", "flags", "stamps"});
      std::string operation = l["operation"].Text();
      // Code 0 stands for a text that names no solid operation.
      int32_t code = SolidOperationCode(operation);
      if (code == 0)
        l["operation"].Refuse("solid operation \"" + operation + "\" is not known");
      StoredSolidLink link{l["operator"].Guid(), code, l.IntOr<int32_t>("flags", 0)};
      if (l.Has("stamps")) {
        ProjectValue stamps = l["stamps"];
        if (stamps.Size(2) != 2)
          stamps.Refuse("a solid link has two stamps");
        link.stamp1 = stamps[0].Int<int32_t>();
        // The second stamp is unsigned, so it is read against the full 32-bit range, unlike the
        // signed first one.
        link.stamp2 = static_cast<uint32_t>(stamps[1].IntIn(0, UINT32_MAX));
      }
      if (link.operatorGuid == h.guid)
        l["operator"].Refuse("an element cannot operate on itself");
      // The links read so far are searched, so each operator appears at most once per element.
      if (std::any_of(e.solidLinks.begin(), e.solidLinks.end(),
                      [&](const StoredSolidLink& o) { return o.operatorGuid == link.operatorGuid; }))
        l["operator"].Refuse("the solid link to " + GuidText(link.operatorGuid) + " is given twice");
      e.solidLinks.push_back(link);
    }
  }
  return e;
}

nlohmann::json KeyToJson(const DatabaseKey& k) {
  return {{"kind", k.kind}, {"index", k.index}, {"ids", {k.id0, k.id1}}};
}

// These are the window kinds whose databases a project file may hold; KeyFromJson refuses the
// rest.
bool SavedDatabaseKind(int32_t kind) {
  return kind == APIWind::FloorPlan || kind == APIWind::Section || kind == APIWind::AddOnDrawing ||
         kind == APIWind::Elevation || kind == APIWind::InteriorElevation;
}

DatabaseKey KeyFromJson(const ProjectValue& j) {
  DatabaseKey k;
  k.kind = j["kind"].Int<int32_t>();
  if (!SavedDatabaseKind(k.kind))
    j["kind"].Refuse("database kind " + std::to_string(k.kind) + " is not known");
  k.index = j.IntOr<int32_t>("index", 0);
  if (j.Has("ids")) {
    ProjectValue ids = j["ids"];
    k.id0 = ids.Items(2)[0].Int<int32_t>();
    k.id1 = ids[1].Int<int32_t>();
  }
  return k;
}

}  // namespace

// Databases, defaults, selection and stamp are written in a form that Load can rebuild without any
// other state. Empty slots are kept as counts, not as entries.
nlohmann::json ElementsJson::Save(const ElementDatabase& self) {
  nlohmann::json section = nlohmann::json::object();
  nlohmann::json dbs = nlohmann::json::array();
  for (const auto& [key, slots] : self.databases_) {
    nlohmann::json db = KeyToJson(key);
    db["nextNumber"] = slots.nextNumber;
    nlohmann::json counts = nlohmann::json::object();
    nlohmann::json elements = nlohmann::json::array();
    for (const auto& [type, list] : slots.byType) {
      // The count includes empty slots, so indices survive a reload: three slots with the second
      // one empty are saved as a count of 3 and elements with index 1 and 3.
      counts[std::to_string(type)] = list.size();
      for (const auto& slot : list)
        if (slot)
          elements.push_back(ElementToJson(*slot));
    }
    db["slots"] = counts;
    db["elements"] = elements;
    dbs.push_back(db);
  }
  section["databases"] = dbs;
  nlohmann::json defaults = nlohmann::json::array();
  for (const auto& [key, element] : self.defaults_)
    defaults.push_back(ElementToJson(element));
  section["defaults"] = defaults;
  nlohmann::json selection = nlohmann::json::array();
  for (const API_Neig& n : self.selection_)
    if (self.guids_.count(n.guid) != 0)  // items whose element is gone (undone, say) are not saved
      selection.push_back({{"kind", n.neigID}, {"guid", GuidText(n.guid)}, {"inIndex", n.inIndex}});
  section["selection"] = selection;
  section["stamp"] = self.stamp_;
  return section;
}

// Every count is checked against its limit before anything is allocated, and every element against
// its slot: a refused file leaves an emptied database behind (the loader then resets the project).
void ElementsJson::Load(ElementDatabase& self, const ProjectValue& section) {
  // Resetting comes before the null test, so a project without this section ends up with no
  // elements instead of keeping the previous ones.
  self.ResetData();
  if (section.IsNull())
    return;
  section.Keys({"databases", "defaults", "selection", "stamp"});
  ProjectValue dbs = section["databases"];
  for (std::size_t d = 0, nd = dbs.Size(); d < nd; ++d) {
    ProjectValue db = dbs[d];
    db.Keys({"kind", "index", "ids", "nextNumber", "slots", "elements"});
    DatabaseKey key = KeyFromJson(db);
    // This must precede the lookup below, which creates the entry and would make every database
    // look like a duplicate.
    if (self.databases_.count(key) != 0)
      db.Refuse("the database is given twice");
    ElementDatabase::Slots& slots = self.databases_[key];
    // This is only a starting value: elements read below push it up whenever their own number
    // reaches it.
    slots.nextNumber = static_cast<int32_t>(db.Has("nextNumber") ? db["nextNumber"].IntIn(1, INT32_MAX) : 1);
    if (db.Has("slots")) {
      ProjectValue counts = db["slots"];
      counts.Object();
      for (auto it = counts.Json().begin(); it != counts.Json().end(); ++it) {
        ProjectValue count = counts[it.key()];
        int32_t type = 0;
        auto [end, ec] = std::from_chars(it.key().data(), it.key().data() + it.key().size(), type);
        // Parsing stops at the first character that is not a digit without reporting an error, so
        // "12a" would pass as 12 if the end were not compared too.
        if (ec != std::errc() || end != it.key().data() + it.key().size() || type < 1 || type > APIElem::Last)
          count.Refuse("\"" + it.key() + "\" is not an element type");
        auto& list = slots.byType[type];
        auto size = static_cast<std::size_t>(count.IntIn(0, kMaxSlots));
        // The limit covers the whole project. The list is already counted in TotalSlots, so its
        // old size is taken off before the new one is added: a total of 10 with a list going from
        // 4 to 6 gives 12.
        if (self.TotalSlots() - list.size() + size > kMaxSlots)
          count.Refuse("the project holds more than " + std::to_string(kMaxSlots) + " element slots");
        list.resize(size);
      }
    }
    ProjectValue elements = db["elements"];
    for (std::size_t i = 0, n = elements.Size(); i < n; ++i) {
      ProjectValue at = elements[i];
      StoredElement e = ElementFromJson(at, false);
      const API_Elem_Head& h = e.record.header;
      // Without an index h.index is 0, and the slot lookup below, at index minus 1, would fall
      // outside the list.
      if (!at.Has("index"))
        at.Refuse("the element has no index");
      auto& list = slots.byType[h.typeID];
      if (!db.Has("slots") && static_cast<std::size_t>(h.index) > list.size()) {
        // A hand-written file may leave the slot counts out: the elements give them.
        if (self.TotalSlots() + static_cast<std::size_t>(h.index) - list.size() > kMaxSlots)
          at["index"].Refuse("the project holds more than " + std::to_string(kMaxSlots) + " element slots");
        list.resize(static_cast<std::size_t>(h.index));
      }
      if (static_cast<std::size_t>(h.index) > list.size())
        at["index"].Refuse("index " + std::to_string(h.index) + " is beyond the " + std::to_string(list.size()) +
                           " slots of type " + std::to_string(h.typeID));
      // The slot test catches two elements at one index; the GUID test reaches across all
      // databases read so far.
      if (list[static_cast<std::size_t>(h.index - 1)] || self.guids_.count(h.guid) != 0)
        at.Refuse("element " + GuidText(h.guid) + " is given twice");
      if (h.elementNumber <= 0)
        e.record.header.elementNumber = slots.nextNumber;
      if (slots.byNumber.count(e.record.header.elementNumber) != 0)
        at.Refuse("element number " + std::to_string(e.record.header.elementNumber) + " is given twice");
      // Keeps nextNumber above every number in use. With nextNumber 5, an element numbered 7 moves
      // it to 8; a following element without a number then takes 8 and moves it to 9.
      if (e.record.header.elementNumber >= slots.nextNumber) {
        if (slots.nextNumber == INT32_MAX)
          at.Refuse("no element number is left for this element");
        slots.nextNumber = e.record.header.elementNumber + 1;
      }
      // The reference is built before the element is moved away, because h points into e.
      SlotRef ref{key, h.typeID, h.index};
      self.Place(ref, std::make_shared<const StoredElement>(std::move(e)));
    }
  }
  if (section.Has("defaults")) {
    ProjectValue defaults = section["defaults"];
    for (std::size_t i = 0, n = defaults.Size(); i < n; ++i) {
      StoredElement e = ElementFromJson(defaults[i], true);
      // Defaults are kept per type and variation, so one type may have several as long as their
      // variations differ.
      auto key = std::make_pair(e.record.header.typeID, e.record.header.variationID);
      if (self.defaults_.count(key) != 0)
        defaults[i].Refuse("the defaults of type " + std::to_string(key.first) + " are given twice");
      self.defaults_[key] = std::move(e);
    }
  }
  if (section.Has("selection")) {
    ProjectValue selection = section["selection"];
    for (std::size_t i = 0, count = selection.Size(); i < count; ++i) {
      ProjectValue j = selection[i];
      j.Keys({"kind", "guid", "inIndex"});
      API_Neig n{};
      n.neigID = j["kind"].Int<int32_t>();
      n.guid = j["guid"].Guid();
      n.inIndex = j.IntOr<int32_t>("inIndex", 0);
      // The selection is read after the elements, since each item must name one that has been
      // placed.
      if (!self.guids_.count(n.guid))
        j["guid"].Refuse("no element has the GUID " + GuidText(n.guid));
      self.selection_.push_back(n);
    }
  }
  self.stamp_ = section.Has("stamp") ? section["stamp"].IntIn(0, kMaxStamp) : 0;
  // References between elements resolve within the file.
  for (const auto& [key, slots] : self.databases_)
    for (const auto& [type, list] : slots.byType)
      for (const auto& e : list) {
        // A slot without an element has nothing to check.
        if (!e)
          continue;
        // The check waits until all databases are placed, because an element may refer to one that
        // comes later in the file or lies in another database.
        for (const API_Guid& link : e->links)
          if (!self.guids_.count(link))
            section.Refuse("element " + GuidText(e->record.header.guid) + " links to " + GuidText(link) +
                           ", which no element has");
        for (const StoredSolidLink& l : e->solidLinks)
          if (!self.guids_.count(l.operatorGuid))
            section.Refuse("element " + GuidText(e->record.header.guid) + " undergoes a solid operation of " +
                           GuidText(l.operatorGuid) + ", which no element has");
        for (const StoredPrimitive& p : e->primitives)
          if (p.kind == APIPrim::ElementRef && !self.guids_.count(p.nested))
            section.Refuse("element " + GuidText(e->record.header.guid) + " nests " + GuidText(p.nested) +
                           ", which no element has");
      }
}


namespace {
// The comma expression runs the registration while static objects are initialized and leaves true
// as the value. The callbacks fetch the database only when they are called, not at that moment.
const bool sectionRegistered =
    (RegisterProjectSection({"elements", [] { return JsonValue(ElementsJson::Save(ElementDatabase::Instance())); },
                             [](const ProjectValue& j) { ElementsJson::Load(ElementDatabase::Instance(), j); },
                             [] {
                               // An empty text means the references hold; anything else is thrown
                               // as a refusal of the elements section.
                               std::string fault = ElementDatabase::Instance().CheckReferences();
                               if (!fault.empty())
                                 throw ProjectRefusal("elements", fault);
                             }}),
     true);
}  // namespace

}  // namespace HostCore
