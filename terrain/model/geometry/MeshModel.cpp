/*
 * Measures terrain heights at plan positions by letting the host cut the terrain with a temporary
 * slab and reading the vertices that remain. MeasureNodeLevels runs the steps in a fixed order:
 * create the slab, link it, read the 3D model, strip the floor, then match vertices to nodes. The
 * steps hand data on through the members terrain, slab and vertices, so none of the later ones
 * works without those before it. NodeCells is a spatial hash that keeps the matching from
 * comparing every vertex with every node.
 */
#include "terrain/model/geometry/MeshModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "host/glue/HostCalls.h"

namespace {

// Tolerance for plan positions and heights alike.
constexpr double kEqual = 1e-7;
constexpr double kFarEnough = 200.0;
// The two start values are swapped extremes, so the first real height replaces both.
constexpr double kStartLowest = 1.79769313486231e308;
constexpr double kStartHighest = -1.79769313486231e308;

// Copies the items into a host memory handle; null when the allocation fails, which the caller has
// to test.
template <typename T>
GSHandle NewHandle(const std::vector<T>& items) {
  GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLCLEAR, 0);
  if (h != nullptr && !items.empty())
    std::memcpy(*h, items.data(), items.size() * sizeof(T));
  return h;
}

// The nodes by plan position: each node is listed in every cell its tolerance square touches, so a
// vertex finds the nodes it may match in the one cell it lies in. Cells are far wider than the
// tolerance (a node rarely touches two) and wide enough that no node's cell number overflows; the cells
// are kept in an open-addressed table, each with the chain of its nodes.
class NodeCells {
public:
  NodeCells(const ZR_List<ZR_Coord3DLong>& nodes, int32_t count) {
    double reach = 0.0;
    minX_ = minY_ = std::numeric_limits<double>::infinity();
    maxX_ = maxY_ = -std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < count; ++i) {
      reach = std::max({reach, std::fabs(nodes[i].x), std::fabs(nodes[i].y)});
      minX_ = std::min(minX_, nodes[i].x);
      maxX_ = std::max(maxX_, nodes[i].x);
      minY_ = std::min(minY_, nodes[i].y);
      maxY_ = std::max(maxY_, nodes[i].y);
    }
    minX_ -= kEqual;
    minY_ -= kEqual;
    maxX_ += kEqual;
    maxY_ += kEqual;
    // Dividing by at least (reach + 1) / 1e15 keeps cell numbers within about 1e15, which int64_t
    // holds and a double still represents exactly. The 1e-3 minimum applies until coordinates
    // reach about 1e12.
    cell_ = std::max(1e-3, (reach + 1.0) / 1e15);
    // A node lies in up to four cells (one on a cell corner: round coordinates do); the table stays at
    // most half full.
    std::size_t capacity = 16;
    while (capacity < static_cast<std::size_t>(count) * 8)
      capacity *= 2;
    // The capacity is a power of two, so the mask can replace a modulo. Five nodes ask for 40
    // slots and get 64, of which they fill at most 20.
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    for (int32_t i = 0; i < count; ++i) {
      // With cells of 0.001, a node at x = 2.0 spans 1.9999999 to 2.0000001 and is listed in cells
      // 1999 and 2000.
      const int64_t x0 = Cell(nodes[i].x - kEqual), x1 = Cell(nodes[i].x + kEqual);
      const int64_t y0 = Cell(nodes[i].y - kEqual), y1 = Cell(nodes[i].y + kEqual);
      for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y) {
          Slot& slot = Place(x, y);
          // The new link points to the former head of the chain, or to -1 for a fresh slot. The
          // slot reference stays valid because only chain_ grows here.
          chain_.push_back({i, slot.first});
          slot.first = static_cast<int32_t>(chain_.size()) - 1;
        }
    }
  }

  // Calls match(node) for every node listed in the point's cell.
  template <typename Match>
  void ForNodesAt(double x, double y, Match match) const {
    // Besides saving work, this keeps far-off or NaN coordinates away from the integer conversion
    // in Cell, where they would be undefined.
    if (!(x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_))
      return;
    const int64_t cx = Cell(x), cy = Cell(y);
    for (std::size_t at = Hash(cx, cy) & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      // An empty slot ends the probe: nothing is ever removed, so the cell would have been placed
      // here at the latest.
      if (slot.first < 0)
        return;
      if (slot.x == cx && slot.y == cy) {
        for (int32_t k = slot.first; k >= 0; k = chain_[static_cast<std::size_t>(k)].next)
          match(chain_[static_cast<std::size_t>(k)].node);
        return;
      }
    }
  }

private:
  struct Slot {
    int64_t x = 0, y = 0;
    int32_t first = -1;  // -1: an empty slot
  };
  struct Link {
    int32_t node;
    int32_t next;
  };

  int64_t Cell(double v) const { return static_cast<int64_t>(std::floor(v / cell_)); }
  // The mask keeps only low bits, so the high half is folded down; two different factors keep (x,
  // y) and (y, x) apart.
  static std::size_t Hash(int64_t x, int64_t y) {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
  // Finds the cell's slot or claims an empty one. A claimed slot still counts as empty until the
  // caller sets its first.
  Slot& Place(int64_t x, int64_t y) {
    for (std::size_t at = Hash(x, y) & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.first < 0) {
        slot.x = x;
        slot.y = y;
        return slot;
      }
      if (slot.x == x && slot.y == y)
        return slot;
    }
  }

  double cell_ = 1.0;
  double minX_, minY_, maxX_, maxY_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::vector<Link> chain_;
};

}  // namespace

MeshBody::~MeshBody() { Clear(); }

void MeshBody::Clear() {
  body = API_BodyType{};
  vertices.Clear();
  edges.Clear();
}

MeshModel::MeshModel() { Clear(); }

MeshModel::~MeshModel() { Clear(); }

// ReadTerrainVertices only appends, so a reused model needs this before another measurement.
void MeshModel::Clear() {
  terrain = API_Element{};
  slab = API_Element{};
  bodies.Clear();
  vertices.Clear();
  polylines.Clear();
  values.Clear();
}

bool MeshModel::MeasureNodeLevels(const API_Element& terrainElement, ZR_List<ZR_Coord3DLong>& nodes, double& lowest,
                                  double& highest) {
  terrain = terrainElement;
  slab = API_Element{};
  bool created = false;
  bool answer = false;
  if (CreateCuttingSlab(nodes, created)) {
    GSErrCode linked = HostSolidLinkCreate(&terrain.header.guid, &slab.header.guid, HostOps::FourCC("SSUD"), 1);
    if ((linked == NoError || linked == APIERR_LINKEXIST) && ReadTerrainVertices()) {
      // Has to come before the assignment: it supplies the fallback height and removes the floor
      // vertices from the list.
      LevelRange(lowest, highest);
      answer = AssignNodeLevels(nodes, lowest);
    }
  }
  // The slab's link to the terrain goes with it.
  if (created)
    ZR_DeleteElement(slab.header);
  return answer;
}

bool MeshModel::CreateCuttingSlab(const ZR_List<ZR_Coord3DLong>& nodes, bool& created) {
  created = false;
  double box[6];
  if (ZR_GetElementBox3D(box, terrain) != NoError)
    return false;
  const double x0 = box[0] - kFarEnough, y0 = box[1] - kFarEnough;
  const double x1 = box[3] + kFarEnough, y1 = box[4] + kFarEnough;
  // Entry 0 is a filler, since the host counts polygon points from 1; points 1 to 5 are the closed
  // outer rectangle.
  std::vector<API_Coord> coords{{0, 0}, {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  for (int32_t i = 0; i < nodes.GetCount(); ++i)
    coords.push_back({nodes[i].x, nodes[i].y});
  // Four nodes, a closed triangle, give n = 9: the contour ends are 0, 5 and 9, and the hole is
  // points 6 to 9.
  const int32_t n = 5 + nodes.GetCount();

  slab = API_Element{};
  slab.header.typeID = APIElem::Slab;
  slab.header.variationID = 0;
  // The defaults fill the whole record, so the slab's own values are set after this call.
  if (HostElementGetDefaults(&slab, nullptr) != NoError)
    return false;
  slab.header.story = terrain.header.story;
  slab.header.layer = 1;
  slab.header.flagAfterLayer = 1;
  slab.slab.attribute108 = 1;
  // For a terrain from height 3 to 10 the thickness is 9 and the level 11 less the story's height;
  // measured down from there, the slab ends at 2, one below the terrain.
  slab.slab.thickness = std::fabs(box[5] - box[2]) + 2.0;
  slab.slab.level = box[5] + 1.0 - ZR_GetStoryLevel(terrain.header.story);
  slab.slab.poly = {n, 2, 0};
  API_ElementMemo memo{};
  memo.coords = reinterpret_cast<API_Coord**>(NewHandle(coords));
  memo.pends = reinterpret_cast<int32_t**>(NewHandle(std::vector<int32_t>{0, 5, n}));
  if (memo.coords == nullptr || memo.pends == nullptr) {
    // One of the two handles may have been allocated, so the memo is released as a whole.
    HostElementMemoFree(&memo);
    return false;
  }
  if (ZR_CreateElement(&slab, &memo, true) != NoError)
    return false;
  created = true;
  return true;
}

bool MeshModel::ReadTerrainVertices() {
  API_ElemInfo3D info{};
  if (Host3DGetElementInfo(terrain.header.typeID, terrain.header.index, &info) != NoError)
    return false;
  for (int32_t b = info.firstBody; b <= info.lastBody; ++b) {
    API_Component3D component{};
    if (Host3DGetComponent(API3DComponent::Body, b, &component) != NoError)
      return false;
    // The count is saved first because the vertex calls below overwrite the same component record.
    const int32_t count = component.body.vertexCount;
    for (int32_t v = 1; v <= count; ++v) {
      if (Host3DGetComponent(API3DComponent::Vertex, v, &component) != NoError)
        return false;
      vertices.Insert(API_Coord3D{component.vert.x, component.vert.y, component.vert.z}, -1);
    }
    if (vertices.GetCount() > 0)
      vertices.Delete(vertices.GetCount() - 1);
  }
  return true;
}

void MeshModel::LevelRange(double& lowest, double& highest) {
  lowest = kStartLowest;
  highest = kStartHighest;
  const int32_t count = vertices.GetCount();
  double floor = kStartLowest;
  for (int32_t i = 0; i < count; ++i)
    floor = std::min(floor, vertices[i].z);
  // The floor goes in one pass, keeping the order of the rest.
  int32_t kept = 0;
  // Heights 2, 5.5, 2 and 7.25 leave 5.5 and 7.25, so the range is 5.5 to 7.25. Writing in place
  // works because kept never passes i.
  for (int32_t i = 0; i < count; ++i) {
    if (std::fabs(vertices[i].z - floor) < kEqual)
      continue;
    vertices[kept++] = vertices[i];
    lowest = std::min(lowest, vertices[i].z);
    highest = std::max(highest, vertices[i].z);
  }
  vertices.SetSize(kept);
  // A bound still at its start value means no vertex was left, as when all lie at one height.
  if (std::fabs(lowest - kStartLowest) < kEqual)
    lowest = 0.0;
  if (std::fabs(highest - kStartHighest) < kEqual)
    highest = 0.0;
}

// Each node takes the highest vertex at its position. Vertices are not consumed by a match: a node
// at the position of an earlier one finds the same surface (where a consumed list left it the lowest
// height).
bool MeshModel::AssignNodeLevels(ZR_List<ZR_Coord3DLong>& nodes, double lowest) {
  const int32_t count = nodes.GetCount();
  // Leaves before the arrays are sized: with no nodes, measured would be -1.
  if (count < 2) {
    if (count == 1)
      nodes[0].z = nodes[count - 1].z;
    return true;
  }
  const int32_t measured = count - 1;
  std::vector<double> best(static_cast<std::size_t>(measured), kStartHighest);
  std::vector<bool> found(static_cast<std::size_t>(measured), false);
  // The table is built from x and y only, so writing z into the nodes later does not upset it.
  NodeCells cells(nodes, measured);
  for (int32_t v = 0; v < vertices.GetCount(); ++v) {
    const API_Coord3D& p = vertices[v];
    cells.ForNodesAt(p.x, p.y, [&](int32_t i) {
      // Sharing a cell is only a preselection, as a cell is at least 0.001 wide; this test applies
      // the real tolerance.
      if (std::fabs(p.x - nodes[i].x) < kEqual && std::fabs(p.y - nodes[i].y) < kEqual) {
        auto k = static_cast<std::size_t>(i);
        best[k] = found[k] ? std::max(best[k], p.z) : p.z;
        found[k] = true;
      }
    });
  }
  for (int32_t i = 0; i < measured; ++i)
    nodes[i].z = found[static_cast<std::size_t>(i)] ? best[static_cast<std::size_t>(i)] : lowest;
  // The last node repeats the first to close the polygon, so it is not matched itself.
  nodes[count - 1].z = nodes[0].z;
  return true;
}
