// Element primitives, their enumeration to an add-on (HostElementEnumeratePrimitives) and 3D boxes.
#include "host/core/elements/ElementGeometry.h"

#include "host/core/plan/DrawingHelpers.h"
#include "host/parts/PartTable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

#include "host/core/HostCore.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/plan/Views.h"

namespace HostCore {

namespace {

// The provider lives in a function-local static, built on first use, so a registration that runs
// during another file's static initialisation still finds it ready.
LibPartSymbolProvider& Provider() {
  static LibPartSymbolProvider provider;
  return provider;
}

// These four types keep their data in r.object, which the placing and box code below reads. Zone
// is left out, although the function of the same name in ElementOperations.cpp counts it: here a
// zone is drawn from its polygon.
bool IsLibraryPartType(int32_t typeID) {
  return typeID == APIElem::Window || typeID == APIElem::Door || typeID == APIElem::Object || typeID == APIElem::Lamp;
}

// The arrays are copied whole, including the slot at index 0 of coords, which is no vertex. Code
// that walks the coordinates of a Polygon therefore starts at 1.
StoredPrimitive PolygonOf(const StoredMemo& memo) {
  StoredPrimitive p;
  p.kind = APIPrim::Polygon;
  p.coords = memo.coords;
  p.pends = memo.pends;
  p.parcs = memo.parcs;
  return p;
}

// A part's symbol placed like the object: scaled to its A x B, mirrored, turned and moved.
std::vector<StoredPrimitive> PlaceSymbol(const API_ObjectType& o, std::vector<StoredPrimitive> symbol, double a, double b) {
  // A zero a or b leaves that axis unscaled instead of dividing by zero.
  double sx = a != 0 ? o.xRatio / a : 1.0, sy = b != 0 ? o.yRatio / b : 1.0;
  double c = std::cos(o.angle), s = std::sin(o.angle);
  // Scaling and mirroring come first, then the turn, then the move. With a = 1, xRatio = 2, a 90
  // degree angle and pos (10, 5), the point (0.5, 0) becomes (1, 0), turns to (0, 1) and lands at
  // (10, 6). Reflected, it lands at (10, 4).
  auto place = [&](API_Coord p) {
    double x = p.x * sx * (o.reflected ? -1 : 1), y = p.y * sy;
    return API_Coord{o.pos.x + c * x - s * y, o.pos.y + s * x + c * y};
  };
  for (StoredPrimitive& p : symbol) {
    for (std::size_t i = p.kind == APIPrim::Polygon ? 1 : 0; i < p.coords.size(); ++i)
      p.coords[i] = place(p.coords[i]);
    if (p.kind == APIPrim::Arc) {
      p.r *= sx;
      p.begAng += o.angle;
      p.endAng += o.angle;
    }
  }
  return symbol;
}

// The symbol's texts that show a parameter take the placed object's value; a row the value lacks, or an
// empty one, shows nothing. An object without the parameter keeps the symbol's own text.
std::vector<StoredPrimitive> ShowParameters(std::vector<StoredPrimitive> symbol, GSConstHandle params) {
  std::vector<StoredPrimitive> out;
  out.reserve(symbol.size());
  for (StoredPrimitive& p : symbol) {
    if (p.kind == APIPrim::Text && !p.param.empty() && Drawing::FindParam(params, p.param.c_str()) != nullptr) {
      std::string value;
      // Rows count from 1 in the symbol and from 0 in TextRow, so row 1 asks for index 0.
      if (!Drawing::TextRow(params, p.param.c_str(), p.row - 1, value) || value.empty())
        continue;
      // The cut to 255 comes after the conversion from UTF-8, so it measures the converted text
      // and not the UTF-8 bytes.
      p.text = GS::UniString::FromUtf8(value).ToCStr().substr(0, 255);
    }
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

// A later registration replaces the earlier one. Registering an empty function sends
// ElementPrimitives back to the symbols in LibraryStore.
void RegisterLibPartSymbolProvider(LibPartSymbolProvider provider) { Provider() = std::move(provider); }

// Sources are tried in a fixed order: the stored primitives, the shape the type implies, the
// symbol function of the part entry, the registered provider and last the description in
// LibraryStore. An empty result means there is nothing to draw and is no error. The caller gets
// its own copy.
std::vector<StoredPrimitive> ElementPrimitives(const StoredElement& e) {
  if (!e.primitives.empty())
    return e.primitives;
  const API_Element& r = e.record;
  std::vector<StoredPrimitive> out;
  StoredPrimitive p;
  switch (r.header.typeID) {
    case APIElem::Hotspot:
      p.kind = APIPrim::Point;
      p.coords = {r.hotspot.pos};
      out.push_back(p);
      break;
    case APIElem::Line:
      p.kind = APIPrim::Line;
      p.coords = {r.line.begC, r.line.endC};
      out.push_back(p);
      break;
    case APIElem::Wall:
      // A size of 1 is only the slot at index 0, so such a wall has no outline and is drawn as the
      // line from begC to endC.
      if (e.memo.coords.size() > 1) {
        out.push_back(PolygonOf(e.memo));
      } else {
        p.kind = APIPrim::Line;
        p.coords = {r.wall.begC, r.wall.endC};
        out.push_back(p);
      }
      break;
    case APIElem::Arc: case APIElem::Circle: {
      p.kind = APIPrim::Arc;
      p.coords = {r.arc.origC};
      p.r = r.arc.r;
      // A circle is read through r.arc as well. For a circle or a whole arc the stored angles are
      // ignored and a full turn is set, which Enumerate later recognises by the difference of 2
      // pi.
      bool whole = r.header.typeID == APIElem::Circle || r.arc.whole;
      p.begAng = whole ? 0.0 : r.arc.begAng;
      p.endAng = whole ? 2 * std::numbers::pi : r.arc.endAng;
      out.push_back(p);
      break;
    }
    case APIElem::PolyLine: case APIElem::Spline:
      if (e.memo.coords.size() > 1) {
        p.kind = APIPrim::PolyLine;
        // Unlike a polygon, a polyline drops the slot at index 0: five stored coordinates give
        // four points, the first of them at index 0.
        p.coords.assign(e.memo.coords.begin() + 1, e.memo.coords.end());
        out.push_back(p);
      }
      break;
    case APIElem::Text:
      p.kind = APIPrim::Text;
      p.coords = {r.text.loc};
      p.text = e.memo.textContent;
      p.size = r.text.size;
      p.pen = r.text.pen;
      p.font = r.text.font;
      p.faceBits = r.text.faceBits;
      p.just = r.text.just;
      p.anchor = r.text.anchor;
      p.width = r.text.width;
      out.push_back(p);
      break;
    case APIElem::Fill: case APIElem::Slab: case APIElem::Roof: case APIElem::Mesh: case APIElem::Zone:
      // Without vertices nothing is emitted, not even the brackets, so an add-on gets no empty
      // Begin and End pair from these types.
      if (e.memo.coords.size() > 1) {
        StoredPrimitive attr;
        attr.kind = APIPrim::FillAttrBegin;
        attr.contour = true;
        out.push_back(attr);
        out.push_back(PolygonOf(e.memo));
        StoredPrimitive end;
        end.kind = APIPrim::FillAttrEnd;
        out.push_back(end);
      }
      break;
    default:
      // A part entry without a symbol function falls through to the library branches below.
      if (const PartEntry* part = FindPartEntry(e); part != nullptr && part->symbol != nullptr) {
        out = part->symbol(e);  // drawn in plan coordinates already
      } else if (IsLibraryPartType(r.header.typeID) && Provider()) {
        // The provider fills a and b, so it is called in its own statement: nested in the
        // arguments of PlaceSymbol, the sizes might be read before they are set. Left at 0, they
        // mean no scaling.
        double a = 0, b = 0;
        std::vector<StoredPrimitive> symbol = Provider()(r.object.libInd, a, b);
        out = PlaceSymbol(r.object, std::move(symbol), a, b);
      } else if (IsLibraryPartType(r.header.typeID)) {
        // The part's fixed 2D symbol from its description; its script is not run.
        if (const LibraryStore::Part* part = LibraryStore::PartAt(r.object.libInd); part != nullptr)
          out = ShowParameters(PlaceSymbol(r.object, part->symbol, part->a, part->b), e.memo.params.Get());
      }
      break;
  }
  return out;
}

// A part's own box function is asked first; its heights are relative to the story, so only the
// level is added. Otherwise x and y come from the plan primitives and z from the fields of the
// element's type.
bool ElementBox3D(const StoredElement& e, API_Box3D& box) {
  if (const PartEntry* part = FindPartEntry(e); part != nullptr && part->box3D != nullptr && part->box3D(e, box)) {
    double story = 0.0;
    Views::StoryLevel(e.record.header.story, story);
    box.zMin += story;
    box.zMax += story;
    return true;
  }
  // The box starts inside out, so the first point added sets both limits, and xMin > xMax
  // afterwards means that no point was added. The reset also clears whatever a box function wrote
  // before it answered false.
  box = API_Box3D{DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
  auto add = [&](double x, double y) {
    box.xMin = std::min(box.xMin, x); box.xMax = std::max(box.xMax, x);
    box.yMin = std::min(box.yMin, y); box.yMax = std::max(box.yMax, y);
  };
  for (const StoredPrimitive& p : ElementPrimitives(e)) {
    for (std::size_t i = p.kind == APIPrim::Polygon ? 1 : 0; i < p.coords.size(); ++i) {
      // An arc counts with its full circle, whatever its angles: centre (2, 2) and radius 1 give 1
      // to 3 on both axes.
      if (p.kind == APIPrim::Arc) {
        add(p.coords[i].x - p.r, p.coords[i].y - p.r);
        add(p.coords[i].x + p.r, p.coords[i].y + p.r);
      } else {
        add(p.coords[i].x, p.coords[i].y);
      }
    }
  }
  const API_Element& r = e.record;
  // A library part whose symbol gave no coordinates still gets a box, shrunk to its insertion
  // point.
  if (IsLibraryPartType(r.header.typeID) && box.xMin > box.xMax)
    add(r.object.pos.x, r.object.pos.y);
  if (box.xMin > box.xMax)
    return false;
  double story = 0.0;
  Views::StoryLevel(r.header.story, story);
  double zMin = 0.0, zMax = 0.0;
  switch (r.header.typeID) {
    // Slabs and roofs reach down from their level: level 0 and thickness 0.3 on a story at 3 give
    // 2.7 to 3.
    case APIElem::Slab: case APIElem::Roof: zMin = r.slab.level - r.slab.thickness; zMax = r.slab.level; break;
    case APIElem::Mesh: {
      zMin = zMax = 0.0;
      bool any = false;
      // The first height replaces the initial 0 instead of being compared with it. Heights 2 and 5
      // on mesh level 1 thus give 3 to 6, where a start at 0 would give 1 to 6.
      auto z = [&](double v) { zMin = any ? std::min(zMin, v) : v; zMax = any ? std::max(zMax, v) : v; any = true; };
      for (std::size_t i = 1; i < e.memo.meshPolyZ.size(); ++i) z(e.memo.meshPolyZ[i]);
      for (std::size_t i = 1; i < e.memo.meshLevelCoords.size(); ++i) z(e.memo.meshLevelCoords[i].c.z);
      zMin += r.mesh.level;
      zMax += r.mesh.level;
      break;
    }
    case APIElem::Window: case APIElem::Door: case APIElem::Object: case APIElem::Lamp:
      zMin = zMax = r.object.level;
      break;
    case APIElem::Zone: zMin = r.zone.bottomLevel; zMax = r.zone.bottomLevel + r.zone.height; break;
    case APIElem::Hotspot: zMin = zMax = r.hotspot.height; break;
    case APIElem::Wall: zMin = r.wall.bottomOffset; zMax = r.wall.bottomOffset + r.wall.height; break;
    default: break;
  }
  box.zMin = story + zMin;
  box.zMax = story + zMax;
  return true;
}

namespace {

// The loop runs over a copy of the primitives, and the layer is read beforehand, so the element
// itself is not read again once the callbacks start. Pointers handed to proc reach into that copy
// or into locals and must not be kept after the call.
void Enumerate(const StoredElement& element, API_PrimitiveProc proc, int depth) {
  API_PrimHead head{};
  head.pen = 1;
  head.layer = element.record.header.layer;
  for (const StoredPrimitive& p : ElementPrimitives(element)) {
    head.kind = p.kind;
    switch (p.kind) {
      case APIPrim::Point: {
        API_PrimPoint prim{head, p.coords.at(0)};
        proc(p.kind, &prim, nullptr, nullptr, nullptr);
        break;
      }
      case APIPrim::Line: {
        API_PrimLine prim{head, 1, p.coords.at(0), p.coords.at(1)};
        proc(p.kind, &prim, nullptr, nullptr, nullptr);
        break;
      }
      case APIPrim::Arc: {
        // The arc is marked whole by its angles, since a primitive has no such flag. The tolerance
        // of 1e-12 absorbs the rounding left when PlaceSymbol adds the object's angle to both
        // ends.
        API_PrimArc prim{head, 1, p.coords.at(0), p.r, p.begAng, p.endAng, 1.0, 0.0,
                         std::abs(p.endAng - p.begAng) >= 2 * std::numbers::pi - 1e-12};
        proc(p.kind, &prim, nullptr, nullptr, nullptr);
        break;
      }
      case APIPrim::Text: {
        API_PrimHead textHead = head;
        textHead.pen = p.pen;
        API_PrimText prim{textHead, p.coords.at(0), p.size, 0.0, p.font, p.anchor,
                          static_cast<int32_t>(p.text.size()), p.faceBits, p.just, p.width};
        proc(p.kind, &prim, p.text.c_str(), nullptr, nullptr);
        break;
      }
      case APIPrim::PolyLine: {
        API_PrimPLine prim{head, 1, static_cast<int32_t>(p.coords.size())};
        proc(p.kind, &prim, p.coords.data(), nullptr, nullptr);
        break;
      }
      case APIPrim::Triangle: {
        API_PrimTri prim{head, {p.coords.at(0), p.coords.at(1), p.coords.at(2)}};
        proc(p.kind, &prim, nullptr, nullptr, nullptr);
        break;
      }
      case APIPrim::Polygon: {
        // The pointers start at index 0 but the counts leave that slot out: five coordinates with
        // ends {0, 4} are reported as 4 coordinates and 1 contour. Arcs have no such slot and
        // count in full.
        API_PrimPoly prim{head, 1, 1, 0, static_cast<int32_t>(p.coords.size()) - 1,
                          static_cast<int32_t>(p.pends.size()) - 1, static_cast<int32_t>(p.parcs.size())};
        proc(p.kind, &prim, p.coords.data(), p.pends.data(), p.parcs.data());
        break;
      }
      case APIPrim::FillAttrBegin: {
        API_PrimFillAttr attr{};
        attr.contour = p.contour ? 1 : 0;
        attr.fillInd = 1;
        attr.fillPen = 1;
        attr.contPen = 1;
        proc(p.kind, &attr, nullptr, nullptr, nullptr);
        break;
      }
      case APIPrim::ElementRef: {
        ElementDatabase& db = ElementDatabase::Instance();
        auto ref = db.FindGuid(p.nested);
        if (!ref || depth > 16)
          break;  // a nested element that is gone, or a loop, draws nothing
        API_PrimElemRef prim{head, ref->typeID, ref->index, p.nested};
        proc(p.kind, &prim, nullptr, nullptr, nullptr);
        break;
      }
      default: {
        // Kinds without data of their own, such as FillAttrEnd, pass just the head.
        API_PrimHead bracket = head;
        proc(p.kind, &bracket, nullptr, nullptr, nullptr);
        break;
      }
    }
  }
}

}  // namespace

}  // namespace HostCore

// The primitives are those of ElementPrimitives, in order; a nested element is announced by kind 18
// and left to the add-on to enumerate in its turn.
HOST_CORE_OPERATION(HostElementEnumeratePrimitives, (const API_Elem_Head* head, API_PrimitiveProc proc)) {
  if (head == nullptr || proc == nullptr)
    return APIERR_BADPARS;
  HostCore::ElementDatabase& db = HostCore::ElementDatabase::Instance();
  API_Elem_Head byIndex = *head;
  byIndex.guid = APINULLGuid;  // explode names the element by type and index
  HostCore::SlotRef ref;
  if (GSErrCode err = db.Resolve(byIndex, ref); err != NoError)
    return err;
  HostCore::Enumerate(*db.Find(ref), proc, 0);
  return NoError;
}
