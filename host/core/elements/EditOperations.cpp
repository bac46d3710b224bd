// Element edits ('DRAG', 'ROTZ', 'MIRR', 'ELEV') and element tools ('GRUP', 'UGRP', 'SUSP').
#include <cmath>
#include <functional>
#include <set>

#include "host/core/attributes/Attributes.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/plan/Views.h"
#include "host/gsroot/MemoryManager.h"

using HostCore::ElementDatabase;
using HostCore::SlotRef;
using HostCore::StoredElement;

namespace {

ElementDatabase& Db() { return ElementDatabase::Instance(); }

// One edit boiled down to what Apply needs: a mapping for plan points, a rule for angles and a
// shift in height. MakeTransform sets point on each path that returns true, which matters because
// Apply calls it without testing it.
struct Transform {
  std::function<API_Coord(API_Coord)> point;
  double rotation = 0.0;  // added to angles
  bool mirror = false;    // reverses orientation (applied before the rotation)
  double dz = 0.0;
};

// Direction from one point to the other in radians, counted from the x axis; two equal points give
// 0.
double Angle(const API_Coord& from, const API_Coord& to) { return std::atan2(to.y - from.y, to.x - from.x); }
API_Coord Plan(const API_Coord3D& c) { return {c.x, c.y}; }

// Translates the edit's parameters into t. False means an unknown edit code or a resize without a
// usable ratio, and then t must not be applied, since point may still be empty.
bool MakeTransform(const API_EditPars& pars, Transform& t) {
  using HostOps::FourCC;
  if (pars.typeID == FourCC("DRAG")) {
    double dx = pars.endC.x - pars.begC.x, dy = pars.endC.y - pars.begC.y;
    t.point = [=](API_Coord c) { return API_Coord{c.x + dx, c.y + dy}; };
    t.dz = pars.endC.z - pars.begC.z;
  } else if (pars.typeID == FourCC("ROTZ")) {
    API_Coord o = Plan(pars.origC);
    // The turn is the difference between two directions seen from the origin, so the distances of
    // begC and endC don't matter. With the origin at (0, 0), begC (1, 0) and endC (0, 1), a is 90
    // degrees and the point (2, 0) goes to (0, 2).
    double a = Angle(o, Plan(pars.endC)) - Angle(o, Plan(pars.begC));
    double c = std::cos(a), s = std::sin(a);
    t.point = [=](API_Coord p) { return API_Coord{o.x + c * (p.x - o.x) - s * (p.y - o.y), o.y + s * (p.x - o.x) + c * (p.y - o.y)}; };
    t.rotation = a;
  } else if (pars.typeID == FourCC("MIRR")) {
    API_Coord o = Plan(pars.origC);
    // The axis runs through origC and endC; begC plays no part. Reflecting about an axis at angle
    // a uses the cosine and sine of 2a: for an axis at 45 degrees through (0, 0), c is 0 and s is
    // 1, so (3, 1) becomes (1, 3).
    double a = Angle(o, Plan(pars.endC));
    double c = std::cos(2 * a), s = std::sin(2 * a);
    t.point = [=](API_Coord p) { return API_Coord{o.x + c * (p.x - o.x) + s * (p.y - o.y), o.y + s * (p.x - o.x) - c * (p.y - o.y)}; };
    t.mirror = true;
    t.rotation = 2 * a;
  } else if (pars.typeID == FourCC("ELEV")) {
    t.point = [](API_Coord p) { return p; };
    t.dz = pars.elevation;
  } else if (pars.typeID == FourCC("VSTR")) {
    t.point = [](API_Coord p) { return p; };
    // Here endC.z is itself the shift, not a height to be compared with begC.z as in "DRAG".
    t.dz = pars.endC.z;
  } else if (pars.typeID == FourCC("RSIZ")) {
    // Resizing scales about begC by the ratio of endC2 to endC, both measured from begC along x.
    const double unit = pars.endC.x - pars.begC.x;
    // With endC straight above or below begC there is no length to measure the ratio against.
    if (unit == 0.0)
      return false;
    // With begC.x 2, endC.x 4 and endC2.x 7 the unit is 2 and r is 2.5, so a point at x = 3 lands
    // at 2 + 2.5 * 1 = 4.5.
    const double r = (pars.endC2.x - pars.begC.x) / unit;
    // A ratio of zero would collapse the element into a point and a negative one would turn it
    // over, so both are refused.
    if (!std::isfinite(r) || r <= 0.0)
      return false;
    API_Coord o = Plan(pars.begC);
    t.point = [=](API_Coord p) { return API_Coord{o.x + r * (p.x - o.x), o.y + r * (p.y - o.y)}; };
  } else if (pars.typeID == FourCC("STRE")) {
    // Our choice: a stretch moves every node of the edited elements (the stretch area holds them whole).
    double dx = pars.endC.x - pars.begC.x, dy = pars.endC.y - pars.begC.y;
    t.point = [=](API_Coord c) { return API_Coord{c.x + dx, c.y + dy}; };
  } else {
    return false;
  }
  return true;
}

// What observers are told of an edit made through HostElementEdit.
API_ActTranPars TransformationOf(const API_EditPars& pars) {
  using HostOps::FourCC;
  // Fields that the edit type doesn't use keep their zero values, so a reader has to look at
  // typeID first. It must stay in step with MakeTransform, which derives the same edit for the
  // geometry.
  API_ActTranPars tran{};
  tran.typeID = pars.typeID;
  tran.withDelete = pars.withDelete;
  tran.theOrigo = Plan(pars.origC);
  if (pars.typeID == FourCC("DRAG")) {
    tran.theDisp = {pars.endC.x - pars.begC.x, pars.endC.y - pars.begC.y};
    tran.theDispZ = pars.endC.z - pars.begC.z;
  } else if (pars.typeID == FourCC("ROTZ")) {
    const double a = Angle(tran.theOrigo, Plan(pars.endC)) - Angle(tran.theOrigo, Plan(pars.begC));
    tran.theCosSin = {std::cos(a), std::sin(a)};
  } else if (pars.typeID == FourCC("MIRR")) {
    // The axis direction is passed on as drawn, with its length not normalized.
    tran.theAxeVect = {pars.endC.x - pars.origC.x, pars.endC.y - pars.origC.y};
  } else if (pars.typeID == FourCC("ELEV")) {
    tran.theDispZ = pars.elevation;
  } else if (pars.typeID == FourCC("VSTR")) {
    tran.theDispZ = pars.endC.z;
  } else if (pars.typeID == FourCC("RSIZ")) {
    tran.theOrigo = Plan(pars.begC);
    // The divisor can't be zero here, because HostElementEdit calls this after MakeTransform has
    // accepted the same parameters.
    tran.theRatio = (pars.endC2.x - pars.begC.x) / (pars.endC.x - pars.begC.x);
  } else if (pars.typeID == FourCC("STRE")) {
    tran.theOrigo = Plan(pars.begC);
    tran.theDisp = {pars.endC.x - pars.begC.x, pars.endC.y - pars.begC.y};
  }
  return tran;
}

// Mirrors first, then turns, in the order Transform states. For an axis at 45 degrees the rotation
// is 90, so an angle of 30 becomes -30 + 90 = 60.
double TurnAngle(double angle, const Transform& t) { return (t.mirror ? -angle : angle) + t.rotation; }

// Changes the element in place but stores nothing: callers pass a copy and hand it to Put or Add.
// The memo's points are moved for whatever type has them, then the switch treats the positions,
// angles and levels kept in the record.
void Apply(StoredElement& e, const Transform& t) {
  API_Element& r = e.record;
  // Memo coordinates count from 1; entry 0 is left as it is.
  for (std::size_t i = 1; i < e.memo.coords.size(); ++i)
    e.memo.coords[i] = t.point(e.memo.coords[i]);
  // A mirror image bulges to the other side of its chord, which the sign of the arc angle
  // expresses.
  if (t.mirror)
    for (API_PolyArc& arc : e.memo.parcs)
      arc.arcAngle = -arc.arcAngle;
  // Level points move in plan only; a change of height goes into the mesh's own level below.
  for (std::size_t i = 1; i < e.memo.meshLevelCoords.size(); ++i) {
    API_MeshLevelCoord& p = e.memo.meshLevelCoords[i];
    API_Coord moved = t.point({p.c.x, p.c.y});
    p.c.x = moved.x;
    p.c.y = moved.y;
  }
  switch (r.header.typeID) {
    case APIElem::Window: case APIElem::Door: case APIElem::Object: case APIElem::Lamp: case APIElem::Zone:
      r.object.pos = t.point(r.object.pos);
      r.object.angle = TurnAngle(r.object.angle, t);
      // Toggled rather than set, so that mirroring twice gives back the unreflected object.
      if (t.mirror) r.object.reflected = !r.object.reflected;
      r.object.level += t.dz;
      break;
    case APIElem::Wall: case APIElem::Column: case APIElem::Beam:
      r.wall.begC = t.point(r.wall.begC);
      r.wall.endC = t.point(r.wall.endC);
      break;
    // Only the level is left to do, as outline points in the memo have already been moved above.
    case APIElem::Slab: case APIElem::Roof: r.slab.level += t.dz; break;
    case APIElem::Mesh: r.mesh.level += t.dz; break;
    case APIElem::Text: r.text.loc = t.point(r.text.loc); r.text.angle = TurnAngle(r.text.angle, t); break;
    case APIElem::Line: r.line.begC = t.point(r.line.begC); r.line.endC = t.point(r.line.endC); break;
    case APIElem::Arc: case APIElem::Circle: {
      r.arc.origC = t.point(r.arc.origC);
      r.arc.mainAxisDir = TurnAngle(r.arc.mainAxisDir, t);
      double b = TurnAngle(r.arc.begAng, t), en = TurnAngle(r.arc.endAng, t);
      // Mirroring reverses the sense of rotation, so the ends trade places to keep the arc running
      // from begAng to endAng. An arc from 0 to 90 degrees mirrored about the x axis gives b = 0
      // and en = -90, stored as -90 to 0.
      r.arc.begAng = t.mirror ? en : b;
      r.arc.endAng = t.mirror ? b : en;
      break;
    }
    case APIElem::Hotspot: r.hotspot.pos = t.point(r.hotspot.pos); r.hotspot.height += t.dz; break;
    case APIElem::SectionMarker: case APIElem::ElevationMarker: case APIElem::InteriorElevationMarker:
      r.marker.begC = t.point(r.marker.begC);
      r.marker.endC = t.point(r.marker.endC);
      break;
    default: break;
  }
  for (HostCore::StoredPrimitive& p : e.primitives)
    for (API_Coord& c : p.coords)
      c = t.point(c);
}

}  // namespace

// Moves (withDelete 1) or copies (0) the items' elements; with group suspension off, the other members
// of their groups go along. Each item then names the edited element (a copy has a new GUID).
HOST_CORE_OPERATION(HostElementEdit, (GSHandle neigs, int32_t count, const API_EditPars* pars)) {
  // The work is done in two passes: the first resolves and tests each item, the second changes the
  // database. An error in any item therefore returns before anything has been stored.
  Transform t;
  if (pars == nullptr || !MakeTransform(*pars, t) || count < 0 ||
      (count > 0 && (neigs == nullptr || BMGetHandleSize(neigs) < static_cast<GSSize>(count * sizeof(API_Neig)))))
    return APIERR_BADPARS;
  // The 3D window shares the floor plan's elements, so the window kind has to be tested rather
  // than the database key.
  if (Db().CurrentKind() == APIWind::ThreeD)
    return APIERR_BADDATABASE;
  auto* items = count > 0 ? reinterpret_cast<API_Neig*>(*neigs) : nullptr;
  std::vector<SlotRef> refs;
  for (int32_t i = 0; i < count; ++i) {
    // The head carries just the GUID; its type stays 0, which Resolve takes as "any type".
    API_Elem_Head head{};
    head.guid = items[i].guid;
    SlotRef ref;
    if (GSErrCode err = Db().Resolve(head, ref); err != NoError)
      return err;
    // Elements on locked layers stay; an edit that would carry a number beyond the project's range
    // changes nothing.
    if (HostCore::LayerLocked(Db().Find(ref)->record.header.layer))
      return APIERR_REFUSED;
    // This copy serves for the range test and is thrown away; the second pass applies the
    // transform again to the stored element.
    StoredElement trial = *Db().Find(ref);
    Apply(trial, t);
    if (!HostCore::ElementFields::RealsInRange(trial.record) || HostCore::MemoFault(trial.memo) != nullptr)
      return APIERR_BADPARS;
    refs.push_back(ref);
  }
  // The two height edits change the elements themselves whatever withDelete says.
  bool move = pars->typeID == HostOps::FourCC("ELEV") || pars->typeID == HostOps::FourCC("VSTR") ||
              pars->withDelete != 0;
  // Group members that have to follow the listed items. Copying leaves this set empty, so a copy
  // takes just the listed elements.
  std::set<SlotRef> edited;
  if (move && !HostCore::Views::GroupsSuspended()) {
    std::set<API_Guid, bool (*)(const API_Guid&, const API_Guid&)> groups(
        [](const API_Guid& a, const API_Guid& b) { return std::lexicographical_compare(a.word, a.word + 4, b.word, b.word + 4); });
    // Null group GUIDs are kept out of the set; otherwise one ungrouped item would drag along each
    // ungrouped element of the database.
    for (const SlotRef& ref : refs)
      if (!Db().Find(ref)->record.header.groupGuid.IsNull())
        groups.insert(Db().Find(ref)->record.header.groupGuid);
    if (!groups.empty())
      for (const SlotRef& ref : Db().LiveElements(Db().Current()))
        if (groups.count(Db().Find(ref)->record.header.groupGuid) != 0)
          edited.insert(ref);
  }
  // Has to precede the first Put, since Queue attaches the pending transformation to edit events
  // at the moment they are queued.
  Db().SetPendingTransform(TransformationOf(*pars));
  for (std::size_t i = 0; i < refs.size(); ++i) {
    StoredElement next = *Db().Find(refs[i]);
    Apply(next, t);
    Db().Stamp(next.record.header);
    if (move) {
      // The item has its change here, so it leaves the set; the loop below would otherwise
      // transform it a second time.
      edited.erase(refs[i]);
      Db().Put(refs[i], std::move(next), APINotifyElement::Edit);
    } else {
      // A null GUID and the number 0 make Add assign fresh ones. The original's GUID goes along so
      // that the copy of an observed element is observed too.
      const API_Guid original = next.record.header.guid;
      next.record.header.guid = APINULLGuid;
      next.record.header.elementNumber = 0;
      SlotRef copy = Db().Add(refs[i].database, std::move(next), APINotifyElement::Copy, &original);
      items[i].guid = Db().Find(copy)->record.header.guid;
    }
  }
  for (const SlotRef& ref : edited) {
    StoredElement next = *Db().Find(ref);
    Apply(next, t);
    Db().Stamp(next.record.header);
    Db().Put(ref, std::move(next), APINotifyElement::Edit);
  }
  HostCore::Journal("edit " + HostCore::FourCCJournalText(pars->typeID) + " of " + std::to_string(count));
  return NoError;
}

// Suspending groups is a toggle and ignores the heads and the count. Grouping resolves all the
// heads before it changes the first element, so one bad head leaves the groups as they were.
HOST_CORE_OPERATION(HostElementTool, (GSHandle heads, int32_t count, int32_t toolCode)) {
  using HostOps::FourCC;
  if (toolCode == FourCC("SUSP")) {
    HostCore::Views::SetGroupsSuspended(!HostCore::Views::GroupsSuspended());
    HostCore::Journal(std::string("group suspension ") + (HostCore::Views::GroupsSuspended() ? "on" : "off"));
    return NoError;
  }
  if (toolCode != FourCC("GRUP") && toolCode != FourCC("UGRP"))
    return APIERR_BADPARS;
  if (count < 0 || (count > 0 && (heads == nullptr || BMGetHandleSize(heads) < static_cast<GSSize>(count * sizeof(API_Elem_Head)))))
    return APIERR_BADPARS;
  auto* list = count > 0 ? reinterpret_cast<API_Elem_Head*>(*heads) : nullptr;
  std::vector<SlotRef> refs;
  for (int32_t i = 0; i < count; ++i) {
    SlotRef ref;
    if (GSErrCode err = Db().Resolve(list[i], ref); err != NoError)
      return err;
    refs.push_back(ref);
  }
  // One new GUID is shared by all the listed elements and replaces any group they had; ungrouping
  // writes the null GUID instead.
  API_Guid group = toolCode == FourCC("GRUP") ? Db().NewGuid() : APINULLGuid;
  for (const SlotRef& ref : refs) {
    StoredElement next = *Db().Find(ref);
    next.record.header.groupGuid = group;
    Db().Put(ref, std::move(next), APINotifyElement::Change);
  }
  HostCore::Journal(HostCore::FourCCJournalText(toolCode) + " " + std::to_string(count));
  return NoError;
}
