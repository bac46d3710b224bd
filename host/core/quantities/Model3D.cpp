// The 3D model of meshes and slabs, and the operations that read it: Host3DGetElementInfo and
// Host3DGetComponent. The operators act with the bodies OperatorBodies.cpp gives them; those without a
// body there leave the target unchanged.
#include "host/core/quantities/Model3D.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <unordered_set>
#include <unordered_map>

#include "host/api/APIAttributes.h"
#include "host/api/APIErrors.h"
#include "host/api/APIParameters.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/HostCore.h"
#include "host/core/OperatorBodies.h"
#include "host/core/plan/Views.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/attributes/WorkingUnits.h"
#include "host/gsroot/Guid.h"

namespace HostCore {

namespace {

using Geometry::Body3D;

// The contours of a memo's polygon with a height per point; arcs become the host's number of chords,
// their heights running evenly from one end to the other. The repeated closing point is dropped.
std::vector<std::vector<API_Coord3D>> Contours(const StoredMemo& memo, const std::vector<double>* heights,
                                               double base) {
  std::vector<std::vector<API_Coord3D>> contours;
  const int32_t chords = std::max<int32_t>(1, ArcChords());
  auto height = [&](int32_t i) {
    return base + (heights != nullptr && static_cast<std::size_t>(i) < heights->size() ? (*heights)[static_cast<std::size_t>(i)] : 0.0);
  };
  for (std::size_t c = 1; c < memo.pends.size(); ++c) {
    const int32_t first = memo.pends[c - 1] + 1;
    const int32_t last = memo.pends[c];
    std::vector<API_Coord3D> ring;
    for (int32_t i = first; i <= last; ++i) {
      const API_Coord& p = memo.coords[static_cast<std::size_t>(i)];
      ring.push_back({p.x, p.y, height(i)});
      if (i == last)
        break;
      const API_PolyArc* arc = nullptr;
      for (const API_PolyArc& a : memo.parcs)
        if (a.begIndex == i && a.endIndex == i + 1)
          arc = &a;
      if (arc == nullptr || arc->arcAngle == 0.0)
        continue;
      const API_Coord& q = memo.coords[static_cast<std::size_t>(i + 1)];
      const double angle = arc->arcAngle;
      const double chord = std::hypot(q.x - p.x, q.y - p.y);
      if (chord == 0.0)
        continue;
      // The centre lies on the chord's perpendicular bisector, on the left for a positive turn.
      const double k = 1.0 / std::tan(angle / 2.0);
      const double cx = ((p.x + q.x) - (q.y - p.y) * k) / 2.0;
      const double cy = ((q.x - p.x) * k + (p.y + q.y)) / 2.0;
      const double radius = std::hypot(p.x - cx, p.y - cy);
      const double start = std::atan2(p.y - cy, p.x - cx);
      for (int32_t s = 1; s < chords; ++s) {
        const double t = static_cast<double>(s) / chords;
        ring.push_back({cx + radius * std::cos(start + t * angle), cy + radius * std::sin(start + t * angle),
                        height(i) + t * (height(i + 1) - height(i))});
      }
    }
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
      ring.pop_back();
    contours.push_back(std::move(ring));
  }
  return contours;
}

double StoryBase(const StoredElement& element) {
  double level = 0.0;
  Views::StoryLevel(element.record.header.story, level);
  return level;
}

// How the journal names an operator: its library part's name (a placed object) and its GUID.
std::string OperatorName(const StoredElement& op) {
  std::string name;
  if (op.record.header.typeID == APIElem::Object)
    if (const LibraryStore::Part* part = LibraryStore::PartAt(op.record.object.libInd))
      name = "\"" + part->name + "\" ";
  return name + ElementFields::GuidText(op.record.header.guid);
}

// The target's operators, in the order of their links. An operator whose body cannot be built is named
// in the journal and left out: the target and its other operators still have their bodies (one unusable
// road must not leave the whole terrain without a volume).
bool Operators(const StoredElement& target, const TargetExtent& extent, std::vector<Geometry::SolidOperator>& operators,
               std::string&) {
  operators.clear();
  ElementDatabase& db = ElementDatabase::Instance();
  for (const StoredSolidLink& link : target.solidLinks) {
    auto ref = db.FindGuid(link.operatorGuid);
    const StoredElement* op = ref ? db.Find(*ref) : nullptr;
    if (op == nullptr)
      continue;
    const std::size_t before = operators.size();
    std::string why;
    if (!AppendOperators(link, *op, extent, operators, why)) {
      operators.resize(before);
      Journal("operator " + OperatorName(*op) + " of " + ElementFields::GuidText(target.record.header.guid) +
              " left out: " + why);
    }
  }
  return true;
}

TargetExtent MeshExtent(const Geometry::MeshSurface& mesh) {
  TargetExtent extent{mesh.bottom, mesh.bottom};
  for (const auto* lines : {&mesh.contours, &mesh.levelLines})
    for (const auto& line : *lines)
      for (const API_Coord3D& p : line)
        if (std::isfinite(p.z))
          extent.top = std::max(extent.top, p.z);
  return extent;
}

struct Model {
  std::vector<std::shared_ptr<const Body3D>> bodies;  // body i is bodies[i - 1]; null: replaced
  std::unordered_map<API_Guid, std::pair<int32_t, int32_t>> ranges;
  int32_t current = 0;
};

Model& TheModel() {
  static Model model;
  return model;
}

const bool resetRegistered = (RegisterSessionReset([] { TheModel() = Model{}; }), true);

}  // namespace

std::vector<Geometry::PlanRing> PlanRingsOf(const StoredMemo& memo) {
  std::vector<Geometry::PlanRing> rings;
  for (const auto& contour : Contours(memo, nullptr, 0.0)) {
    Geometry::PlanRing ring;
    for (const API_Coord3D& p : contour)
      ring.push_back({p.x, p.y});
    rings.push_back(std::move(ring));
  }
  return rings;
}

Geometry::MeshSurface MeshSurfaceOf(const StoredElement& element) {
  const API_Element& r = element.record;
  Geometry::MeshSurface mesh;
  const double base = StoryBase(element) + r.mesh.level;
  mesh.contours = Contours(element.memo, &element.memo.meshPolyZ, base);
  const auto& levels = element.memo.meshLevelCoords;
  const auto& ends = element.memo.meshLevelEnds;
  for (std::size_t k = 1; k < ends.size(); ++k) {
    std::vector<API_Coord3D> line;
    for (int32_t i = ends[k - 1] + 1; i <= ends[k] && static_cast<std::size_t>(i) < levels.size(); ++i)
      line.push_back({levels[static_cast<std::size_t>(i)].c.x, levels[static_cast<std::size_t>(i)].c.y,
                      base + levels[static_cast<std::size_t>(i)].c.z});
    if (!line.empty())
      mesh.levelLines.push_back(std::move(line));
  }
  // The skirt is a depth below the mesh's level.
  mesh.bottom = base - r.mesh.skirtLevel;
  return mesh;
}

namespace {

// A mesh's surface as made from its memo and levels, with the inputs it was made of.
struct KeptSurface {
  double base = 0.0;
  double skirtLevel = 0.0;
  int32_t chords = 0;
  StoredMemo inputs;  // the polygon and the level points only
  Geometry::MeshSurface surface;
  TargetExtent extent{0.0, 0.0};
};

// The same numbers, byte for byte (a difference in padding only makes the surface anew).
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The surfaces of the meshes read last: a level reading asks for a terrain's model again and again while
// the terrain stays the same, and making its surface from the memo costs as much as the reading itself.
// A surface is found by everything it is made of, so any change of the mesh makes it anew.
const KeptSurface& KeptSurfaceOf(const StoredElement& element) {
  static std::list<KeptSurface> kept;
  constexpr std::size_t kKept = 4;
  const StoredMemo& memo = element.memo;
  const double base = StoryBase(element) + element.record.mesh.level;
  const double skirtLevel = element.record.mesh.skirtLevel;
  const int32_t chords = ArcChords();
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    const StoredMemo& was = it->inputs;
    if (std::memcmp(&it->base, &base, sizeof base) == 0 && std::memcmp(&it->skirtLevel, &skirtLevel, sizeof skirtLevel) == 0 &&
        it->chords == chords && SameBytes(was.coords, memo.coords) && SameBytes(was.pends, memo.pends) &&
        SameBytes(was.parcs, memo.parcs) && SameBytes(was.meshPolyZ, memo.meshPolyZ) &&
        SameBytes(was.meshLevelCoords, memo.meshLevelCoords) && SameBytes(was.meshLevelEnds, memo.meshLevelEnds)) {
      kept.splice(kept.begin(), kept, it);
      return kept.front();
    }
  }
  KeptSurface made;
  made.base = base;
  made.skirtLevel = skirtLevel;
  made.chords = chords;
  made.inputs.coords = memo.coords;
  made.inputs.pends = memo.pends;
  made.inputs.parcs = memo.parcs;
  made.inputs.meshPolyZ = memo.meshPolyZ;
  made.inputs.meshLevelCoords = memo.meshLevelCoords;
  made.inputs.meshLevelEnds = memo.meshLevelEnds;
  made.surface = MeshSurfaceOf(element);
  made.extent = MeshExtent(made.surface);
  kept.push_front(std::move(made));
  if (kept.size() > kKept)
    kept.pop_back();
  return kept.front();
}

}  // namespace

bool ElementBodies(const StoredElement& element, std::vector<Body3D>& bodies, std::string& error) {
  bodies.clear();
  const API_Element& r = element.record;
  const double story = StoryBase(element);
  switch (r.header.typeID) {
    case APIElem::Mesh: {
      const KeptSurface& mesh = KeptSurfaceOf(element);
      std::vector<Geometry::SolidOperator> operators;
      return Operators(element, mesh.extent, operators, error) &&
             Geometry::MeshBodies(mesh.surface, operators, bodies, error);
    }
    case APIElem::Slab: {
      const double top = story + r.slab.level;
      std::vector<Geometry::SolidOperator> operators;
      return Operators(element, TargetExtent{top, top - r.slab.thickness}, operators, error) &&
             Geometry::PrismBodies(PlanRingsOf(element.memo), top - r.slab.thickness, top, operators, bodies, error);
    }
    default:
      return true;
  }
}

namespace {

void PutLE(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The form of a saved model is ours. Its 3D script places the triangles of binary section 1 as they
// stood in the project; the transformations before it are the neutral ones:
//   ! <file>: ...                         (a comment naming the file, first and last line)
//   MULX 1 / MULY 1 / MULZ 1 / ADDX 0 / ADDY 0 / ADDZ 0 / BINARY 1 / DEL 6
// Binary section "3DBN" 1, little-endian: the 32-bit triangle count, then per triangle its three
// corners as x, y, z doubles.
// Placed objects (panels) are not triangulated: each stands in the script as the block its "A", "B"
// and "ZZYZX" give, after a comment naming the host, one scaling line "MULZ ZZYZX/<model height>" and,
// per object, its material as "material_1 = IND (MATERIAL, \"<name>\")" then "MATERIAL material_1",
// "ADD x, y, z", "ROTZ <degrees>", "BLOCK a, b, h", "DEL 2"; the block ends with "DEL 1".
std::string ModelScript(const std::string& file, const std::vector<std::string>& objectLines) {
  std::vector<std::string> lines{"! " + file + ": the model of the 3D window, its triangles in data section 1",
                                 "MULX 1", "MULY 1", "MULZ 1", "ADDX 0", "ADDY 0", "ADDZ 0", "BINARY 1", "DEL 6"};
  lines.insert(lines.end(), objectLines.begin(), objectLines.end());
  lines.push_back("! end of " + file);
  std::string script;
  for (const std::string& line : lines)
    script += line + "\r\n";
  return script;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A placed object's parameter value by name; `fallback` when it has none.
double ObjectParam(const StoredElement& element, const char* name, double fallback) {
  GSConstHandle params = element.memo.params.Get();
  if (params == nullptr)
    return fallback;
  const API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0; i < API_AddParCount(params); ++i)
    if (std::strcmp(records[i].name, name) == 0 && records[i].typeID != API_ParT_CString &&
        !API_AddParIsArray(records[i]))
      return records[i].value.real;
  return fallback;
}

// "{main}-{revision}" with a main identity that no part of the library holds: a later session on a saved
// project draws the same sequence and must not give its new part the identity of an earlier one.
std::string NewPartIdentity() {
  for (;;) {
    // The revision is drawn first, as the parts saved so far were made.
    const std::string revision = "{" + GS::Guid::Generate().ToString() + "}";
    const std::string main = "{" + GS::Guid::Generate().ToString() + "}";
    const std::string key = LibraryStore::Lowered(main);
    bool held = false;
    for (const LibraryStore::Part& part : LibraryStore::TheLibrary().parts)
      held = held || LibraryStore::Lowered(part.identity).rfind(key, 0) == 0;
    if (!held)
      return main + "-" + revision;
  }
}

// The objects' lines of the script (see ModelScript); their z extent widens the box.
std::vector<std::string> ObjectLines(const std::vector<const StoredElement*>& objects, API_Box3D& box, bool& any) {
  std::vector<std::string> body;
  double low = 0.0, high = 0.0;
  bool first = true;
  for (const StoredElement* element : objects) {
    const API_Element& r = element->record;
    const double a = ObjectParam(*element, "A", 1.0);
    const double b = ObjectParam(*element, "B", 1.0);
    const double h = ObjectParam(*element, "ZZYZX", 0.0);
    const double z = StoryBase(*element) + r.object.level;
    const int16_t material = static_cast<int16_t>(ObjectParam(*element, "material_1", 0.0));
    const std::optional<AttributeEntry> entry = GetAttributeEntry(API_MaterialID, material);
    const std::string name = entry ? entry->name : std::string();
    body.push_back("material_1 = IND (MATERIAL, \"" + name + "\")");
    body.push_back("MATERIAL material_1");
    body.push_back("ADD " + Number(r.object.pos.x) + ", " + Number(r.object.pos.y) + ", " + Number(z));
    body.push_back("ROTZ " + Number(r.object.angle * 180.0 / 3.141592653589793));
    body.push_back("BLOCK " + Number(a) + ", " + Number(b) + ", " + Number(h));
    body.push_back("DEL 2");
    const double c = std::cos(r.object.angle), s = std::sin(r.object.angle);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{a, 0.0}, std::pair{a, b}, std::pair{0.0, b}}) {
      const double px = r.object.pos.x + c * x - s * y, py = r.object.pos.y + s * x + c * y;
      if (!any)
        box = {px, py, z, px, py, z + h};
      box = {std::min(box.xMin, px), std::min(box.yMin, py), std::min(box.zMin, z),
             std::max(box.xMax, px), std::max(box.yMax, py), std::max(box.zMax, z + h)};
      any = true;
    }
    low = first ? z : std::min(low, z);
    high = first ? z + h : std::max(high, z + h);
    first = false;
  }
  if (body.empty())
    return body;
  std::vector<std::string> lines{"! ArchiCAD 3D model: the placed objects, one block each",
                                 "MULZ ZZYZX/" + Number(high > low ? high - low : 1.0)};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("DEL 1");
  return lines;
}

}  // namespace

bool MeshVolume(const StoredElement& mesh, double& volume, std::string& error) {
  const Geometry::MeshSurface surface = MeshSurfaceOf(mesh);
  std::vector<Geometry::SolidOperator> operators;
  return Operators(mesh, MeshExtent(surface), operators, error) &&
         Geometry::MeshVolume(surface, operators, volume, error);
}

bool Window3DShowsSelectionOnly();

GSErrCode SaveModel3D(const std::string& path) {
  const std::filesystem::path target(path);
  std::error_code ec;
  const std::string folder = target.parent_path().string();
  if (target.filename().empty() || !std::filesystem::is_directory(folder, ec))
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  std::unordered_set<API_Guid> selected;
  for (const API_Neig& n : db.Selection())
    selected.insert(n.guid);
  API_DatabaseInfo plan{};
  plan.typeID = APIWind::FloorPlan;
  std::string triangles;
  uint32_t count = 0;
  API_Box3D box{};
  bool any = false;
  std::vector<const StoredElement*> objects;
  for (const SlotRef& ref : db.LiveElements(ElementDatabase::KeyOf(plan))) {
    const StoredElement* element = db.Find(ref);
    if (Window3DShowsSelectionOnly() && selected.count(element->record.header.guid) == 0)
      continue;
    // Our rule: placed objects are in the saved model while they are selected (the panels of a module).
    if (element->record.header.typeID == APIElem::Object) {
      if (selected.count(element->record.header.guid) != 0)
        objects.push_back(element);
      continue;
    }
    std::vector<Geometry::Body3D> bodies;
    std::string error;
    if (!ElementBodies(*element, bodies, error)) {
      Journal("3D model refused: " + error);
      return APIERR_GENERAL;
    }
    for (const Geometry::Body3D& body : bodies)
      for (const auto& t : body.triangles) {
        for (int32_t i : t) {
          const API_Coord3D& v = body.vertices[static_cast<std::size_t>(i)];
          for (double c : {v.x, v.y, v.z})
            PutLE(triangles, std::bit_cast<uint64_t>(c), 8);
          if (!any)
            box = {v.x, v.y, v.z, v.x, v.y, v.z};
          box = {std::min(box.xMin, v.x), std::min(box.yMin, v.y), std::min(box.zMin, v.z),
                 std::max(box.xMax, v.x), std::max(box.yMax, v.y), std::max(box.zMax, v.z)};
          any = true;
        }
        ++count;
      }
  }
  const std::vector<std::string> objectLines = ObjectLines(objects, box, any);
  std::string binary;
  PutLE(binary, count, 4);
  binary += triangles;

  LibraryStore::Part part;
  part.fileName = target.filename().string();
  part.name = target.stem().string();
  part.type = API_LibType_Object;
  part.identity = NewPartIdentity();
  part.a = any ? box.xMax - box.xMin : 1.0;
  part.b = any ? box.yMax - box.yMin : 1.0;
  part.isPlaceable = true;
  part.sections = {LibraryStore::Section{LibraryStore::kParamSectionType, 0, {}},
                   LibraryStore::Section{"2DSC", 0, "PROJECT2 3, 270, 2\r\n"},
                   LibraryStore::Section{"3DSC", 0, ModelScript(part.fileName, objectLines)},
                   LibraryStore::Section{"3DBN", 1, binary}};
  std::string file;
  if (LibraryStore::StorePart(std::move(part), folder, 0, file) == 0)
    return APIERR_GENERAL;
  Journal("3D model saved " + file + " (" + std::to_string(count) + " triangles)");
  return NoError;
}

}  // namespace HostCore

using HostCore::ElementDatabase;

HOST_CORE_OPERATION(Host3DGetElementInfo, (int32_t typeID, int32_t index, API_ElemInfo3D* info)) {
  if (info == nullptr)
    return APIERR_BADPARS;
  ElementDatabase& db = ElementDatabase::Instance();
  API_DatabaseInfo plan{};
  plan.typeID = APIWind::FloorPlan;
  const HostCore::StoredElement* element = db.Find(HostCore::SlotRef{ElementDatabase::KeyOf(plan), typeID, index});
  if (element == nullptr)
    return APIERR_BADID;
  std::vector<Geometry::Body3D> bodies;
  std::string error;
  if (!HostCore::ElementBodies(*element, bodies, error)) {
    HostCore::Journal("3D model refused: " + error);
    return APIERR_GENERAL;
  }
  HostCore::Model& model = HostCore::TheModel();
  const API_Guid& guid = element->record.header.guid;
  // The element's former bodies give way to the new ones.
  if (auto old = model.ranges.find(guid); old != model.ranges.end())
    for (int32_t b = old->second.first; b <= old->second.second; ++b)
      model.bodies[static_cast<std::size_t>(b - 1)].reset();
  *info = API_ElemInfo3D{};
  info->firstBody = static_cast<int32_t>(model.bodies.size()) + 1;
  bool any = false;
  for (Geometry::Body3D& body : bodies) {
    for (const API_Coord3D& v : body.vertices) {
      API_Box3D& b = info->bounds;
      if (!any)
        b = {v.x, v.y, v.z, v.x, v.y, v.z};
      b = {std::min(b.xMin, v.x), std::min(b.yMin, v.y), std::min(b.zMin, v.z),
           std::max(b.xMax, v.x), std::max(b.yMax, v.y), std::max(b.zMax, v.z)};
      any = true;
    }
    model.bodies.push_back(std::make_shared<const Geometry::Body3D>(std::move(body)));
  }
  info->lastBody = static_cast<int32_t>(model.bodies.size());
  model.ranges[guid] = {info->firstBody, info->lastBody};
  return NoError;
}

// A body's vertex list ends with its first vertex again, closing it (the host's own listing form is not
// known to us; readers drop that last entry).
HOST_CORE_OPERATION(Host3DGetComponent, (int32_t kind, int32_t index, API_Component3D* component)) {
  if (component == nullptr)
    return APIERR_BADPARS;
  HostCore::Model& model = HostCore::TheModel();
  auto bodyAt = [&](int32_t i) -> const Geometry::Body3D* {
    if (i < 1 || static_cast<std::size_t>(i) > model.bodies.size())
      return nullptr;
    return model.bodies[static_cast<std::size_t>(i - 1)].get();
  };
  switch (kind) {
    case API3DComponent::Body: {
      const Geometry::Body3D* body = bodyAt(index);
      if (body == nullptr)
        return APIERR_BADID;
      model.current = index;
      component->kind = kind;
      component->body.vertexCount = static_cast<int32_t>(body->vertices.size()) + (body->vertices.empty() ? 0 : 1);
      component->body.triangleCount = static_cast<int32_t>(body->triangles.size());
      return NoError;
    }
    case API3DComponent::Vertex: {
      const Geometry::Body3D* body = bodyAt(model.current);
      if (body == nullptr || index < 1 || static_cast<std::size_t>(index) > body->vertices.size() + 1 ||
          body->vertices.empty())
        return APIERR_BADID;
      const std::size_t at = static_cast<std::size_t>(index) == body->vertices.size() + 1 ? 0 : static_cast<std::size_t>(index - 1);
      const API_Coord3D& v = body->vertices[at];
      component->kind = kind;
      component->vert = {v.x, v.y, v.z};
      return NoError;
    }
    default:
      return APIERR_BADPARS;
  }
}
