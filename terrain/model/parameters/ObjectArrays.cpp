// The contract between the add-on and its objects' parameters for links and geometry: which parameter
// holds which list, in which array layout, and how an object is loaded with its links and unlinked.
#include <algorithm>

#include "terrain/model/parameters/ParamClasses.h"

namespace {

// Obstacles and cuts each take two parameters, one for counts and one for nodes. The node arrays
// are padded with zeros, so only the counts tell where a line ends.
constexpr int32_t kObstacleCountsParam = 13;
constexpr int32_t kObstaclesParam = 14;
constexpr int32_t kCutCountsParam = 15;
constexpr int32_t kCutNodesParam = 16;
constexpr int32_t kLeftPerimeterParam = 21;
constexpr int32_t kRightPerimeterParam = 22;
constexpr int32_t kPerimeterParam = 27;

// Appends the records of a flat list to a list; the caller's list is changed only here, at the end.
template <typename T>
void AppendAll(ZR_List<T>& to, const ZR_List<T>& from) {
  // The count is read again on every turn, so both arguments must be different lists. Appending a
  // list to itself would never end.
  for (int32_t i = 0; i < from.GetCount(); ++i)
    to.Insert(from[i], -1);
}

}  // namespace

// Direction 1 writes, 0 reads, and any other value does nothing and succeeds. A read goes into a
// local list first, so a failure leaves the caller's values alone and a success adds to those
// already there.
bool BaseLP::TransferNumberRows(ZR_List<double>& values, int32_t columns, int32_t number, int16_t direction) {
  if (direction == 1) {
    // The division needs a non-zero column count and a list of whole rows: 12 values in 3 columns
    // give 4 rows.
    int32_t rows = values.GetCount() / columns;
    int32_t cols = columns;
    return TransferDoubleArray(values, rows, cols, number, 1);
  }
  if (direction != 0)
    return true;
  ZR_List<double> read;
  int32_t rows = 0;
  int32_t cols = 0;
  if (!TransferDoubleArray(read, rows, cols, number, 0))
    return false;
  // This test must come before the column check, which would refuse a 1 x 1 array wherever more
  // than one column is expected.
  if (rows == 1 && cols == 1 && read.GetCount() == 1 && read[0] == 0.0)
    return true;  // the accessor's form of an empty list
  if (cols != columns || read.GetCount() < rows * cols)
    return false;
  AppendAll(values, read);
  return true;
}

// --- Arrays ----------------------------------------------------------------------------------------------

bool BaseIDLP::TransferObstacles(ZR_List<int32_t>& counts, ZR_List<ZR_CoordLong>& nodes, int16_t direction) {
  if (direction == 1) {
    ZR_List<double> countCells;
    int32_t widest = 0;
    for (int32_t j = 0; j < counts.GetCount(); ++j) {
      countCells.Insert(counts[j], -1);
      // The longest obstacle sets the number of rows. Starting from 0 keeps the number valid when
      // there are no obstacles.
      widest = std::max(widest, counts[j]);
    }
    int32_t n = counts.GetCount();
    int32_t one = 1;
    if (!TransferDoubleArray(countCells, n, one, kObstacleCountsParam, 1))
      return false;
    // Row k: node k of obstacle 0, of obstacle 1 ...; a shorter obstacle gives zero rows.
    ZR_List<double> cells;
    // With counts 2 and 3 and nodes a0 a1 b0 b1 b2, the rows become a0 b0, then a1 b1, then zeros
    // b2: 3 rows of 6 columns.
    for (int32_t k = 0; k < widest; ++k) {
      // Index in the flat list of the current obstacle's first node, built up anew for each row.
      // With counts 2 and 3, row 1 takes nodes 1 and 3.
      int32_t first = 0;
      for (int32_t j = 0; j < n; ++j) {
        ZR_CoordLong node{0.0, 0.0, 0};
        // The second test covers counts that add up to more than the list holds; the missing nodes
        // stay zero.
        if (k < counts[j] && first + k < nodes.GetCount())
          node = nodes[first + k];
        cells.Insert(node.x, -1);
        cells.Insert(node.y, -1);
        cells.Insert(static_cast<double>(node.code), -1);
        // A negative count moves the start by nothing, so the obstacles after it keep their
        // places.
        first += std::max(counts[j], 0);
      }
    }
    int32_t columns = 3 * n;
    return TransferDoubleArray(cells, widest, columns, kObstaclesParam, 1);
  }

  ZR_List<double> countCells;
  int32_t rows = 0;
  int32_t cols = 0;
  if (!TransferDoubleArray(countCells, rows, cols, kObstacleCountsParam, 0))
    return false;
  // A single zero stands for no obstacles, so one obstacle without nodes also reads back as none.
  // The node array is not read in this case, and the nodes list stays as it was.
  if (countCells.GetCount() == 1 && countCells[0] == 0.0) {
    counts.Clear();
    return true;
  }
  int32_t n = countCells.GetCount();
  ZR_List<double> cells;
  if (!TransferDoubleArray(cells, rows, cols, kObstaclesParam, 0))
    return false;
  // The counts are the array's word, not a fact: a count the array cannot hold is refused.
  if (cols != 3 * n || cells.GetCount() < rows * cols)
    return false;
  ZR_List<int32_t> readCounts;
  for (int32_t j = 0; j < n; ++j) {
    double c = countCells[j];
    if (c < 0 || c > rows)
      return false;
    readCounts.Insert(static_cast<int32_t>(c), -1);
  }
  ZR_List<ZR_CoordLong> readNodes;
  // Going through the obstacles outside and the rows inside turns the columns back into the flat
  // order. Padding is left out because each obstacle stops at its own count.
  for (int32_t j = 0; j < n; ++j)
    for (int32_t k = 0; k < readCounts[j]; ++k) {
      // With 6 columns, node 2 of obstacle 1 starts at cell 2 * 6 + 3 * 1 = 15: x is in 15, y in
      // 16 and the code in 17.
      int32_t cell = k * cols + 3 * j;
      readNodes.Insert({cells[cell], cells[cell + 1], static_cast<int32_t>(cells[cell + 2])}, -1);
    }
  // Both lists change only after every check has passed, so a refused read cannot leave counts
  // without their nodes.
  AppendAll(counts, readCounts);
  AppendAll(nodes, readNodes);
  return true;
}

// The writes run in order and stop at the first failure; the ones already made stay in the
// attached parameters.
bool BaseIDLP::WriteTerrainLevels(const ZR_List<ZR_CoordLong>& lineA, const ZR_List<ZR_CoordLong>& lineB,
                                  double skirt, double originalLevel) {
  return WriteCuts(lineA, lineB) && TransferDouble(skirt, kSkirtParam, 1) &&
         TransferDouble(originalLevel, kOriginalMeshLevelParam, 1);
}

bool BaseIDLP::WriteCuts(const ZR_List<ZR_CoordLong>& lineA, const ZR_List<ZR_CoordLong>& lineB) {
  ZR_List<double> countCells;
  countCells.Insert(lineA.GetCount(), -1);
  countCells.Insert(lineB.GetCount(), -1);
  int32_t one = 1;
  int32_t two = 2;
  if (!TransferDoubleArray(countCells, one, two, kCutCountsParam, 1))
    return false;
  // The longer line sets the number of rows. With 3 nodes in lineA and 1 in lineB, the counts are
  // 3 and 1, and rows 1 and 2 hold zeros in the last three columns.
  int32_t rows = std::max(lineA.GetCount(), lineB.GetCount());
  ZR_List<double> cells;
  for (int32_t i = 0; i < rows; ++i) {
    // lineA fills columns 0 to 2 and lineB columns 3 to 5, in the same order as the two counts.
    for (const ZR_List<ZR_CoordLong>* line : {&lineA, &lineB}) {
      ZR_CoordLong node = i < line->GetCount() ? (*line)[i] : ZR_CoordLong{0.0, 0.0, 0};
      cells.Insert(node.x, -1);
      cells.Insert(node.y, -1);
      cells.Insert(static_cast<double>(node.code), -1);
    }
  }
  int32_t six = 6;
  return TransferDoubleArray(cells, rows, six, kCutNodesParam, 1);
}

namespace {

// The simple transfers of point lists: the list converted to rows, or the rows read and appended.
template <typename Point, typename ToArray, typename FromArray>
bool TransferPoints(BaseLP& lp, ZR_List<Point>& points, int32_t columns, int32_t number, int16_t direction,
                    ToArray toArray, FromArray fromArray) {
  if (direction != 0 && direction != 1)
    return true;
  ZR_List<double> values;
  if (direction == 1)
    toArray(points, values, true);
  if (!lp.TransferNumberRows(values, columns, number, direction))
    return false;
  // The points are converted only after a successful read, so a failure leaves the caller's list
  // unchanged.
  if (direction == 0)
    fromArray(values, points, true);
  return true;
}

// The column count must match the number of cells the two converters use for one point.
bool Perimeter(BaseLP& lp, ZR_List<ZR_Coord3DLong>& points, int32_t number, int16_t direction) {
  return TransferPoints(lp, points, 4, number, direction, ZR_Coord3DLongsToArray, ZR_ArrayToCoord3DLongs);
}

bool CodedPoints(BaseLP& lp, ZR_List<ZR_CoordLong>& points, int32_t number, int16_t direction) {
  return TransferPoints(lp, points, 3, number, direction, ZR_CoordLongsToArray, ZR_ArrayToCoordLongs);
}

bool Points3D(BaseLP& lp, ZR_List<API_Coord3D>& points, int32_t number, int16_t direction) {
  return TransferPoints(lp, points, 3, number, direction, ZR_Coords3DToArray, ZR_ArrayToCoords3D);
}

}  // namespace

bool BaseIDLP::TransferLeftBasePerimeter(ZR_List<ZR_Coord3DLong>& points, int16_t direction) {
  return Perimeter(*this, points, kLeftPerimeterParam, direction);
}

bool BaseIDLP::TransferRightBasePerimeter(ZR_List<ZR_Coord3DLong>& points, int16_t direction) {
  return Perimeter(*this, points, kRightPerimeterParam, direction);
}

bool BaseIDLP::TransferBasePerimeter(ZR_List<ZR_Coord3DLong>& points, int16_t direction) {
  return Perimeter(*this, points, kPerimeterParam, direction);
}

bool RoadLP::TransferLeftEdge(ZR_List<API_Coord3D>& points, int16_t direction) {
  return Points3D(*this, points, 43, direction);
}

bool RoadLP::TransferRightEdge(ZR_List<API_Coord3D>& points, int16_t direction) {
  return Points3D(*this, points, 44, direction);
}

// Parameter numbers belong to a class: 43 is the original line here but the left edge in RoadLP.
bool ObstacleLP::TransferOriginal(ZR_List<ZR_CoordLong>& points, int16_t direction) {
  return CodedPoints(*this, points, 43, direction);
}

bool BasinLP::TransferBasePerimeter(ZR_List<ZR_CoordLong>& points, int16_t direction) {
  return CodedPoints(*this, points, 39, direction);
}

bool MarkerPtLP::TransferCoordinates(ZR_List<API_Coord3D>& points, int16_t direction) {
  return Points3D(*this, points, 7, direction);
}

bool MarkerLP::TransferReferencePoint(API_Coord& point, int16_t direction) {
  constexpr int32_t kReferenceParam = 19;
  ZR_List<double> cells;
  int32_t rows = 1;
  int32_t cols = 2;
  if (direction == 1) {
    cells.Insert(point.x, -1);
    cells.Insert(point.y, -1);
    return TransferDoubleArray(cells, rows, cols, kReferenceParam, 1);
  }
  if (direction != 0)
    return true;
  // The point is set only when both coordinates are there; further cells are ignored.
  if (!TransferDoubleArray(cells, rows, cols, kReferenceParam, 0) || cells.GetCount() < 2)
    return false;
  point = {cells[0], cells[1]};
  return true;
}

bool MarkerPtLP::TransferCodes(ZR_List<ZR_String>& codes, int16_t direction) {
  constexpr int32_t kCodesParam = 8;
  if (direction == 1) {
    int32_t rows = codes.GetCount();
    int32_t cols = 1;
    return TransferStringArray(codes, rows, cols, kCodesParam, 1);
  }
  if (direction != 0)
    return true;
  ZR_List<ZR_String> read;
  int32_t rows = 0;
  int32_t cols = 0;
  if (!TransferStringArray(read, rows, cols, kCodesParam, 0))
    return false;
  // A list holding a single empty code takes this form too, and so reads back as no codes.
  if (rows == 1 && cols == 1 && read.GetCount() == 1 && read[0].GetLength() <= 0)
    return true;  // the accessor's form of an empty list
  AppendAll(codes, read);
  return true;
}
