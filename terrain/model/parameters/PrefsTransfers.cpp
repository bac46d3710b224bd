// The transfers between the tool settings records and the parameters of the preferences part
// "GD3_PREFS": which parameter stores which item, and the few values that are not a plain copy.
#include <initializer_list>
#include <vector>

#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/parameters/RecordTransfer.h"

namespace {

using namespace RecordTransfer;

// The four depth colours as one binding.
Binding C(PrefsLP& lp, int32_t number, API_RGBColor (&colours)[4]) {
  // The lambda keeps references, not copies, to the parameter object and to the colours of the
  // working copy. It must run while that copy is alive, which holds because Transfer runs its
  // bindings before it returns. The number is captured as well, since a Custom binding's own
  // number is 0.
  return F([&lp, number, &colours](int16_t direction) { return lp.TransferDepthColours(colours, number, direction); });
}

// Direction 1 writes; any other reads.
template <typename Record, typename... Rest>
bool TransferRecord(PrefsLP& lp, Record& record, int16_t direction, Rest... rest) {
  // The pack holds either the bind function alone or bind, beforeWrite and afterRead, and so picks
  // between the two Transfer overloads. Passing only one converter would match neither.
  return Transfer(lp, record, direction, direction == 1, rest...);
}

}  // namespace

// Moves the colours as a 4 by 3 array of doubles, one row per colour. Reading leaves the colours
// alone until the whole array has arrived, so a failure does not leave them half replaced.
bool PrefsLP::TransferDepthColours(API_RGBColor (&colours)[4], int32_t number, int16_t direction) {
  ZR_List<double> cells;
  int32_t dim1 = 4;
  int32_t dim2 = 3;
  if (direction == 1) {
    // Red, green and blue of one colour stay together, which is the layout the reading side
    // indexes with r * 3.
    for (const API_RGBColor& c : colours)
      for (double v : {c.f_red, c.f_green, c.f_blue})
        cells.Insert(v, -1);
    return TransferDoubleArray(cells, dim1, dim2, number, 1);
  }
  if (!TransferDoubleArray(cells, dim1, dim2, number, direction))
    return false;
  // A stored array of fewer than twelve cells is not read past its end.
  if (cells.GetCount() < 12)
    return false;
  // Row r starts at cell r * 3: colour 2 takes cells 6, 7 and 8, and colour 3 ends at cell 11,
  // which is why twelve cells are the minimum.
  for (int32_t r = 0; r < 4; ++r)
    colours[r] = {cells[r * 3], cells[r * 3 + 1], cells[r * 3 + 2]};
  return true;
}

// The bindings point into the working copy that Transfer passes as c, so a failed read of number 4
// also discards the pen already read from number 3.
bool PrefsLP::TransferPointSettings(PointSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](PointSettings& c) {
    return std::vector<Binding>{S(3, c.pen2D), T(4, c.code)};
  });
}

// Both fields are 16-bit, so S is used; the helper has to match the field's type, because Move
// casts the stored pointer back by kind.
bool PrefsLP::TransferConstraintSettings(ConstraintSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](ConstraintSettings& c) {
    return std::vector<Binding>{S(5, c.pen2D), S(6, c.lineType)};
  });
}

// Covers numbers 7-12 without gaps. The list order is the order of writing and not the number
// order, and a failed write leaves the parameters before it already written.
bool PrefsLP::TransferOutlineSettings(OutlineSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](OutlineSettings& c) {
    return std::vector<Binding>{S(9, c.pen2D), S(10, c.fillPen), S(11, c.fillBkgPen), S(8, c.fillType),
                                S(7, c.lineType), T(12, c.name)};
  });
}

// Uses two separate number ranges, 13-19 for the lines and 33-38 for the depth display; 20-32
// between them belong to the terrain settings.
bool PrefsLP::TransferContourLineSettings(ContourLineSettings& s, int16_t direction) {
  // Captures this because the colour binding calls back into TransferDepthColours. A stored colour
  // array that cannot be read fails the whole transfer, and the record keeps its old values.
  return TransferRecord(*this, s, direction, [this](ContourLineSettings& c) {
    return std::vector<Binding>{S(16, c.lineType),     S(15, c.pen),          S(17, c.show2D),
                                S(19, c.show3D),       S(18, c.showSections), S(13, c.mainLines),
                                S(14, c.mainPen),      C(*this, 38, c.colours),      S(33, c.depthPen),
                                S(34, c.depthColour1), S(35, c.depthColour2), S(36, c.depthColour3),
                                S(37, c.depthColour4)};
  });
}

// Item 3 (1 hidden, 2 shown) is stored as a "shown" switch: 1 for anything but 1. Item 11 (1 hidden,
// 0 shown) likewise, and a stored 0 reads back as hidden (1), any other value as shown (0).
bool PrefsLP::TransferTerrainSettings(TerrainSettings& s, int16_t direction) {
  // The two converters work on Transfer's copy, so a write does not change the switches in the
  // caller's record.
  return TransferRecord(
      *this, s, direction,
      [](TerrainSettings& c) {
        // Called after the write converter, so these bindings already see the switches in their
        // stored form.
        return std::vector<Binding>{S(20, c.lineType),       S(21, c.contourPen), S(22, c.ridgePen),
                                    S(27, c.triangles2D),    S(23, c.fillType),   S(25, c.fillPen),
                                    S(26, c.fillBkgPen),     S(24, c.fillContourPen), S(29, c.topMaterial),
                                    S(30, c.sideMaterial),   S(31, c.bottomMaterial), S(28, c.triangles3D),
                                    T(32, c.name)};
      },
      [](TerrainSettings& c) {
        // An item of 2 is stored as 1 and an item of 1 as 0. Reading turns 1 back into 2 and 0
        // into 1.
        c.triangles2D = c.triangles2D != 1 ? 1 : 0;
        // Same expression but another code: shown is 0 here, so 0 is stored as 1 and 1 as 0.
        c.triangles3D = c.triangles3D != 1 ? 1 : 0;
      },
      [](TerrainSettings& c) {
        // Any non-zero stored value counts as shown and becomes 2, so the item comes back as 1 or
        // 2 and not 0.
        c.triangles2D = c.triangles2D != 0 ? 2 : 1;
        // Must stay different from the line above: shown is 0 for this item, not 2.
        c.triangles3D = c.triangles3D == 0 ? 1 : 0;
      });
}

// Numbers 129-131 are bound with R: they are filled on reading and skipped on writing, so saving
// plateau settings cannot overwrite values that TransferGeneralSettings writes. The record's
// sloped flag is not bound and keeps the caller's value after a read, although the slope itself
// travels through 40.
bool PrefsLP::TransferDiggingSettings(DiggingSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](DiggingSettings& c) {
    return std::vector<Binding>{D(39, c.level),        D(41, c.cutAngle),        D(42, c.fillAngle),
                                T(52, c.name),         S(46, c.topMaterial),     S(48, c.fillMaterial),
                                S(47, c.cutMaterial),  D(40, c.slope),           S(45, c.resolution),
                                S(49, c.show2D),       S(50, c.pen2D),           S(51, c.pen3D),
                                R(129, c.obstacleShow2D), R(130, c.obstaclePen), R(131, c.obstacleLineType),
                                D(43, c.cutExtension), D(44, c.fillExtension)};
  });
}

// The angles are numbered side by side, left cut 64, left fill 65, right cut 66, right fill 67,
// while the list goes cut first. The road width, 63, is not bound here but in
// TransferGeneralSettings, and 129-131 are read only, as for a plateau.
bool PrefsLP::TransferRoadSettings(RoadSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](RoadSettings& c) {
    return std::vector<Binding>{D(64, c.leftCutAngle),  D(66, c.rightCutAngle),  D(65, c.leftFillAngle),
                                D(67, c.rightFillAngle), T(77, c.name),          S(71, c.material),
                                S(73, c.fillMaterial),  S(72, c.cutMaterial),    S(70, c.resolution),
                                S(74, c.show2D),        S(75, c.pen2D),          S(76, c.pen3D),
                                R(129, c.obstacleShow2D), R(130, c.obstaclePen), R(131, c.obstacleLineType),
                                D(68, c.cutExtension),  D(69, c.fillExtension)};
  });
}

// The font name is fitted only after reading; on writing it goes out as the record holds it. The
// empty converter is there because the overload takes both. Show and flip alternate in the
// numbering: 90 and 91 for the left side, 92 and 93 for the right.
bool PrefsLP::TransferSectionSettings(SectionSettings& s, int16_t direction) {
  return TransferRecord(
      *this, s, direction,
      [](SectionSettings& c) {
        return std::vector<Binding>{D(78, c.bottomLevel), S(79, c.straightPen),   S(80, c.curvePen),
                                    S(81, c.terrainPen),  S(82, c.leaderLineType), S(83, c.leaderPen),
                                    S(84, c.gridLineType), S(85, c.gridPen),      T(86, c.fontName),
                                    D(87, c.textSize),    S(88, c.textPen),       S(89, c.showPlan),
                                    S(90, c.showLeft),    S(92, c.showRight),     S(91, c.flipLeft),
                                    S(93, c.flipRight)};
      },
      [](SectionSettings&) {}, [](SectionSettings& c) { FitFontName(c.fontName); });
}

// Covers 54-62. The width, number 53, moves with the general settings, so a complete sidewalk
// setup needs both transfers.
bool PrefsLP::TransferSideWalkSettings(SideWalkSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](SideWalkSettings& c) {
    return std::vector<Binding>{T(62, c.name),       S(56, c.material), S(58, c.fillMaterial), S(57, c.cutMaterial),
                                S(55, c.resolution), D(54, c.thickness), S(59, c.show2D),      S(60, c.pen2D),
                                S(61, c.pen3D)};
  });
}

// Covers 94-101. The record's depth has no binding, so it is neither stored nor changed by a read.
bool PrefsLP::TransferBasinSettings(BasinSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](BasinSettings& c) {
    return std::vector<Binding>{S(95, c.pen3D),   S(94, c.material), S(97, c.lineType),   S(98, c.fillType),
                                S(99, c.fillPen), S(100, c.fillBkgPen), S(96, c.pen2D), T(101, c.name)};
  });
}

// Covers 102-112. The roof angle is the one double and the name the one text; the rest are 16-bit.
bool PrefsLP::TransferBuildingSettings(BuildingSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](BuildingSettings& c) {
    return std::vector<Binding>{S(108, c.pen3D),    S(105, c.material),  S(102, c.showRoof), D(103, c.roofAngle),
                                S(106, c.roofMaterial), S(109, c.fillType), S(110, c.fillPen), S(111, c.fillBkgPen),
                                S(107, c.pen2D),    T(112, c.name),      S(104, c.resolution)};
  });
}

// Covers 113-117. The paint material, 118, is bound in TransferGeneralSettings.
bool PrefsLP::TransferPaintSettings(PaintSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](PaintSettings& c) {
    return std::vector<Binding>{S(113, c.show2D), T(117, c.name), D(115, c.distance), S(116, c.resolution),
                                S(114, c.showName)};
  });
}

// Covers 119-128, with height 119 and thickness 120 as the doubles.
bool PrefsLP::TransferWallSettings(WallSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](WallSettings& c) {
    return std::vector<Binding>{S(121, c.pen3D),   S(123, c.material), D(120, c.thickness), S(125, c.fillType),
                                S(126, c.fillPen), S(127, c.fillBkgPen), S(124, c.pen2D),   T(128, c.name),
                                D(119, c.height),  S(122, c.resolution)};
  });
}

// Covers 132 and 134-143. The gap at 133 is the retaining thickness, which the general settings
// carry.
bool PrefsLP::TransferObstacleSettings(ObstacleSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](ObstacleSettings& c) {
    return std::vector<Binding>{D(132, c.height),  D(134, c.leftAngle), D(135, c.rightAngle), S(136, c.pen3D),
                                S(137, c.resolution), S(138, c.material), S(139, c.pen2D),   S(140, c.fillType),
                                S(141, c.fillPen), S(142, c.fillBkgPen), T(143, c.name)};
  });
}

// Covers 144-153. As with the section settings, only a name that was read is cut to length and
// replaced when the project lacks the font.
bool PrefsLP::TransferMarkerSettings(MarkerSettings& s, int16_t direction) {
  return TransferRecord(
      *this, s, direction,
      [](MarkerSettings& c) {
        return std::vector<Binding>{S(144, c.markerType), D(145, c.markerSize), S(147, c.markerPen),
                                    D(146, c.angle),      S(148, c.textPen),    T(149, c.fontName),
                                    D(150, c.textSize),   S(151, c.italic),     S(152, c.showLevel),
                                    S(153, c.showCode)};
      },
      [](MarkerSettings&) {}, [](MarkerSettings& c) { FitFontName(c.fontName); });
}

// Collects the values that the transfers of the single tools leave out: 53, 63, 118 and 133, and
// also 129-131, which plateau and road only read. Here these three use S, so this is the transfer
// that writes them.
bool PrefsLP::TransferGeneralSettings(GeneralSettings& s, int16_t direction) {
  return TransferRecord(*this, s, direction, [](GeneralSettings& c) {
    return std::vector<Binding>{S(154, c.deleteSources), S(129, c.obstacleShow2D), S(130, c.obstaclePen),
                                S(131, c.obstacleLineType), D(53, c.sidewalkWidth), D(63, c.roadWidth),
                                D(133, c.retainingThickness), S(118, c.paintMaterial), D(155, c.cameraValue)};
  });
}
