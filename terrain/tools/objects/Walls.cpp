/*
 * Turns an open polyline into a wall object on a terrain, and later levels, relinks or restyles
 * existing walls. Plan nodes in nodes3D become pieces in primPolys; the pieces and their offset by
 * the thickness become two lines, which are measured on the terrain together. Just the base line
 * goes into the object's parameters; the offset line serves the measurement and is then dropped.
 * The terrain has to be loaded first, since placing and linking read it from source, and settings
 * must hold the thickness before the offset is made.
 */
#include "terrain/tools/objects/Walls.h"

#include <algorithm>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/geometry/ZR_ObjectPlacement.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/TerrainUtils.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/objects/RetainingWalls.h"
#include "terrain/tools/ToolSteps.h"
#include "terrain/tools/objects/SettingsEditRows.h"

namespace {

using ToolSteps::CopyIdText;
using ToolSteps::ListingId;
using ToolSteps::LinkRemoved;
using ToolSteps::ChangeObjectSettings;
using ToolSteps::MemoHolder;
using ToolSteps::PlanFrom3D;
using ToolSteps::UndoStep;

constexpr int32_t kStatusLevels = 26;
constexpr int32_t kStatusModify = 43;
constexpr int32_t kStatusClosed = 45;

constexpr const char* kWallPart = "GD3_WALL";
constexpr int32_t kParamOriginalMeshLevel = 38;

// The nodes of pieces as a line: the first piece's start, then each piece's arc middle (code 2) and end.
void PiecesToLine(const ZR_List<PrimPoly>& pieces, ZR_List<ZR_Coord3DLong>& line) {
  // Neighbouring pieces share a node, so just the first piece gives its start. A straight piece
  // followed by an arc gives four nodes: start, end, arc middle (code 2), end. No pieces leave the
  // line empty, and z stays 0 until the terrain's levels are applied.
  line.Clear();
  if (pieces.GetCount() == 0)
    return;
  line.Insert(ZR_Coord3DLong{pieces[0].begin.x, pieces[0].begin.y, 0.0, 0}, -1);
  for (int32_t i = 0; i < pieces.GetCount(); ++i) {
    const PrimPoly& piece = pieces[i];
    if (!piece.straight)
      line.Insert(ZR_Coord3DLong{piece.arcPoint.x, piece.arcPoint.y, 0.0, 2}, -1);
    line.Insert(ZR_Coord3DLong{piece.end.x, piece.end.y, 0.0, 0}, -1);
  }
}

}  // namespace

WallCls::WallCls(CommandSettings& manager, WallToolUi* ui) : manager_(manager), ui_(ui) { settings.SetDefaults(); }

// The dialog works on the member copy, so a cancel leaves the stored defaults as they were.
void WallCls::EditDefaults() {
  settings = manager_.wallSettings;
  WallDialogResult result;
  if (ui_ != nullptr && ui_->RunWallDialog(settings, true, result))
    manager_.wallSettings = settings;
}

// Rewrites nodes3D with z 0, dropping any levels it had. primPolys and offsetPieces must describe
// the same stretch, as the two lines are joined end to end afterwards.
void WallCls::BuildLines(const ZR_List<PrimPoly>& offsetPieces, ZR_List<ZR_Coord3DLong>& offsetLine) {
  PiecesToLine(primPolys, nodes3D);
  PiecesToLine(offsetPieces, offsetLine);
  ZR_List<ZR_Coord3DLong> reversed;
  // Reversed so that the offset line starts beside the base line's last node: base A, B, C and
  // offset a, b, c are walked as A, B, C, c, b, a.
  for (int32_t i = offsetLine.GetCount() - 1; i >= 0; --i)
    reversed.Insert(offsetLine[i], -1);
  offsetLine = reversed;
}

bool WallCls::ApplyTerrainLevels(ZR_List<ZR_Coord3DLong>& offsetLine) {
  if (nodes3D.GetCount() == 0)
    return false;
  // Both lines form one ring for a single measurement. With three nodes each, entries 0 to 2 are
  // the base line, 3 to 5 the offset line, and 6 repeats the first base node to close the ring.
  ZR_List<ZR_Coord3DLong> all;
  for (int32_t i = 0; i < nodes3D.GetCount(); ++i)
    all.Insert(nodes3D[i], -1);
  for (int32_t i = 0; i < offsetLine.GetCount(); ++i)
    all.Insert(offsetLine[i], -1);
  all.Insert(nodes3D[0], -1);
  if (!BaseCls::ApplyTerrainLevels(all))
    return false;
  const int32_t base = nodes3D.GetCount();
  for (int32_t i = 0; i < base; ++i)
    nodes3D[i].z = all[i].z;
  // The last entry is the closing node and belongs to neither line, hence the bound of the count
  // less one.
  for (int32_t i = 0; i < offsetLine.GetCount() && base + i < all.GetCount() - 1; ++i)
    offsetLine[i].z = all[base + i].z;
  return true;
}

// Expects nodes3D in plan coordinates and settings already read from the wall, because the
// thickness decides where the offset line is measured.
bool WallCls::LevelBaseLineFromNodes() {
  PrimPolysFromPolyline(nodes3D, primPolys);
  ZR_List<PrimPoly> offsetPieces;
  OffsetPrimPolys(false, settings.thickness, offsetPieces);
  ZR_List<ZR_Coord3DLong> offsetLine;
  BuildLines(offsetPieces, offsetLine);
  return ApplyTerrainLevels(offsetLine);
}

bool WallCls::PlaceObject(const API_Element* existing) {
  const ZR_String terrainText = ZR_GuidToString(source.header.guid);
  API_Element object{};
  MemoHolder memo;
  // The callback gives a fresh object its neutral placement: ratios 1, angle 0, not mirrored.
  const int32_t libInd =
      ToolSteps::StartPartObject(kWallPart, existing, object, memo, [&](API_Element& fresh, int32_t part) {
        fresh.header.variationID = 0;
        fresh.header.layer = settings.layer;
        fresh.object.libInd = part;
        fresh.object.xRatio = fresh.object.yRatio = 1.0;
        fresh.object.angle = 0.0;
        fresh.object.reflected = false;
        CopyIdText(fresh, ListingId(settings.name));
      });
  if (libInd <= 0 || nodes3D.GetCount() == 0)
    return false;
  // Works on a copy so that nodes3D stays in plan coordinates. The first node becomes the object's
  // position and the others are stored relative to it: (12, 5), (15, 9) gives position (12, 5) and
  // nodes (0, 0), (3, 4).
  ZR_List<ZR_Coord3DLong> baseLine = nodes3D;
  const API_Coord origin{baseLine[0].x, baseLine[0].y};
  for (int32_t i = 0; i < baseLine.GetCount(); ++i) {
    baseLine[i].x -= origin.x;
    baseLine[i].y -= origin.y;
  }
  object.object.pos = origin;
  object.header.story = source.header.story;
  object.object.level = source.mesh.level;

  WallLP lp;
  lp.AttachParams(memo.memo.params, true, true);
  // The Transfer calls take variables they could also read into, so local copies are handed over.
  // The last argument gives the direction: 1 writes to the parameters, 0 reads from them.
  API_Guid terrainId = source.header.guid;
  // The terrain's level including its story: a mesh level of 0.5 on a story at 3.0 gives 3.5.
  double original = source.mesh.level + ZR_GetStoryLevel(source.header.story);
  WallSettings written = settings;
  const bool ok = lp.TransferBasePerimeter(baseLine, 1) && lp.TransferTerrainFlag(terrainId, 1) &&
                  lp.TransferDouble(original, kParamOriginalMeshLevel, 1) && lp.TransferSettings(written, 1);
  // Lets go of the parameters, which belong to the memo, before the memo is handed on.
  lp.AttachParams(nullptr, true, true);
  if (!ok || !ToolSteps::CreateTarget(*this, object, memo.memo))
    return false;
  ElementTag tag;
  // The link is made last and needs the tag to have succeeded; if either fails, the whole
  // placement counts as failed.
  return tag.Attach(Kind, target.header, terrainText.GetText(), existing != nullptr) &&
         LinkToTerrain(source.header, target);
}

// All checks on the polyline and terrain come before the dialog, so the user is not asked for
// settings that cannot be used.
int32_t WallCls::CreateFromPolyline(const API_Element& polyline, const API_Element& terrain) {
  operatorHead = polyline.header;
  if (!LoadTerrain(terrain, true) || !ReadOperatorPolygon())
    return kStatusModify;
  if (closed)
    return kStatusClosed;
  if (nodes3D.GetCount() < 2 || primPolys.GetCount() == 0)
    return kStatusModify;
  settings = manager_.wallSettings;
  WallDialogResult result;
  if (ui_ == nullptr || !ui_->RunWallDialog(settings, false, result))
    return 0;
  // Stored before the build: the accepted settings stay the defaults even if the wall then fails.
  manager_.wallSettings = settings;
  ZR_List<PrimPoly> offsetPieces;
  OffsetPrimPolys(false, settings.thickness, offsetPieces);
  ZR_List<ZR_Coord3DLong> offsetLine;
  BuildLines(offsetPieces, offsetLine);
  // Opened after the dialog, so a cancel returns before any undo step exists.
  UndoStep step;
  if (!ApplyTerrainLevels(offsetLine) || !PlaceObject(nullptr))
    return kStatusModify;
  manager_.SetShortSetting(0, 0, result.deletePrimitives ? 1 : 0);
  // The polyline goes last, once the wall stands; a failed build leaves the drawing in place.
  if (result.deletePrimitives)
    ZR_DeleteElement(polyline.header);
  return 0;
}

// The first callback reads the base line and settings out of the wall and refuses a line of fewer
// than two nodes. The second levels that line and writes it back into the same wall, with separate
// statuses for failed levels and failed placing.
int32_t WallCls::ApplyToTerrain(const API_Element& wall, const API_Element& terrain) {
  return ToolSteps::ReapplyLinkedObject(
      *this, ToolSteps::kWallReapply, WallLP(), wall, terrain, settings,
      [&](WallLP& lp) {
        return lp.TransferBasePerimeter(nodes3D, 0) && lp.TransferSettings(settings, 0) && nodes3D.GetCount() >= 2;
      },
      [&] {
        // The stored nodes are relative to the object, while the terrain is measured in plan
        // coordinates.
        ZR_ObjectPoints3DToPlan(wall, nodes3D);
        if (!LevelBaseLineFromNodes())
          return kStatusLevels;
        return PlaceObject(&wall) ? 0 : kStatusModify;
      });
}

// Unlike ApplyToTerrain, this changes the object's parameters directly and leaves its position
// alone. The link is taken off for the change, and from then on there must be no early return
// before the wall is linked again.
bool WallCls::Update(const API_Element& wall) {
  WallLP lp;
  API_Guid terrainGuid{};
  API_Element terrain{};
  if (!lp.LoadLinkedTerrain(Kind, wall, &terrainGuid, false) || terrainGuid.IsNull() ||
      ZR_GetElementByGuid(&terrain, terrainGuid, APIElem::Mesh) != NoError || !LoadTerrain(terrain, false))
    return false;
  API_Guid op = terrain.header.guid;
  if (!LinkRemoved(HostSolidLinkRemove(&wall.header.guid, &op)))
    return false;
  API_Element object = wall;
  bool done = false;
  {
    MemoHolder memo;
    if (ZR_GetElementMemo(&memo.memo, object) == NoError) {
      lp.AttachMemoParams(memo.memo, true, true);
      // At least two nodes are needed to form a piece; with fewer, the wall's parameters are left
      // unchanged.
      done = lp.TransferBasePerimeter(nodes3D, 0) && lp.TransferSettings(settings, 0) && nodes3D.GetCount() >= 2;
      lp.AttachParams(nullptr, true, true);
      if (done) {
        ZR_ObjectPoints3DToPlan(object, nodes3D);
        done = LevelBaseLineFromNodes();
      }
      if (done) {
        // Back into the object's own coordinates, undoing the conversion above, before the nodes
        // are written.
        ZR_PlanPoints3DToObject(object, nodes3D);
        double original = terrain.mesh.level + ZR_GetStoryLevel(object.header.story);
        lp.AttachMemoParams(memo.memo, true, true);
        done = lp.TransferBasePerimeter(nodes3D, 1) && lp.TransferDouble(original, kParamOriginalMeshLevel, 1);
        lp.AttachParams(nullptr, true, true);
        // The element is changed only if both parameter writes succeeded.
        done = done && ZR_ChangeElementMemo(&object, &memo.memo) == NoError;
      }
    }
  }
  // Linked again on every path: a wall left unlinked would no longer cut into its terrain.
  const bool relinked = LinkToTerrain(terrain.header, object);
  return done && relinked;
}

bool WallCls::ReadFirstSettings(const ZR_List<API_Element>& walls) {
  // The wall's parameters hold every field but the record's: nothing to clear first.
  return ToolSteps::ReadFirstSettings(ToolSteps::kWallItems.items, walls, WallLP(), settings, false);
}

// The three steps share settings and changed: the first wall fills settings, the dialog edits them
// and its flags land in changed, and the last step reads both.
int32_t WallCls::EditSelected(ZR_List<API_Element>& walls) {
  return ToolSteps::EditSettingsInPlan(
      ToolSteps::kLinkedEdit, [&] { return ReadFirstSettings(walls); },
      [&] {
        WallDialogResult result;
        return ToolSteps::TakeChanges(ui_ != nullptr && ui_->RunWallDialog(settings, true, result), result, changed);
      },
      [&] { return ApplyChangedSettings(walls); });
}

// Each wall starts from its own settings and takes over just the flagged items: with flag 2 alone
// set, walls of different heights get one thickness and keep their heights. The layer and listing
// ID are handed over separately.
bool WallCls::ApplyChangedSettings(ZR_List<API_Element>& walls) {
  return ToolSteps::WriteChangedItems<WallSettings>(
      ToolSteps::kWallItems, changed, {settings.layer, 0, 0, ListingId(settings.name)}, walls, [] { return WallLP(); },
      [&](WallSettings& own) { CopyChangedWallSettings(changed, own, settings); });
}

// Flags 8 and 9 are not looked at here, so setting them leaves the target as it was.
void CopyChangedWallSettings(const uint8_t flags[kWallChangeCount], WallSettings& to, const WallSettings& from) {
  for (int16_t item : {0, 1, 4, 5, 6, 7, 11})
    if (flags[item] != 0)
      to.SetShort(item, from.GetShort(item));
  if (flags[2] != 0)
    to.thickness = from.thickness;
  if (flags[3] != 0)
    to.side = from.side;
  if (flags[10] != 0)
    to.height = from.height;
}
