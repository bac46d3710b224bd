#pragma once
// The DXF reader: the point-file reader's fields, then the options the import dialog sets (layers to
// read, the DXF unit, segment length, constraint option), the accepted points and the group being read.
// It reads the ENTITIES section of a text DXF file (POINT, LINE, POLYLINE, LWPOLYLINE, SPLINE, 3DFACE)
// in two passes, first the layers, then the points, and places them as survey points; with the
// constraint option the nodes of lines become survey points joined by constraint lines.
#include <cstdint>
#include <string>
#include <vector>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "common/text/ZR_String.h"
#include "terrain/model/settings/ToolSettings.h"
#include "terrain/tools/imports/PointFileReader.h"

// One layer of the file's ENTITIES section.
struct DXFFileLayer {
  ZR_String name{""};
  uint8_t selected = 0;     // read its entities
  uint8_t secondFlag = 0;   // shown by the import dialog, not changed there
  int32_t hostLayer = 0;    // 1 for the DXF layer "0", else the host layer made for it
};

// One accepted point, in metres after the unit conversion.
struct DXFFilePoint {
  double x = 0.0, y = 0.0, z = 0.0;
  int32_t layer = 0;       // index into the layer list
  int32_t lineNumber = 0;  // 0: the point belongs to no line
};

// The nodes of one line, polyline, spline or face read with the constraint option, in their order: for
// each node the accepted point that stands for it (its own, or the accepted point so near that the node
// was dropped for it), -1 for a node past the reading's limit. Every consecutive pair of distinct
// points gives a constraint line, and a closed chain one more from its last node to its first.
struct DxfChain {
  int32_t number = 0;  // the line number of its nodes
  int32_t layer = 0;   // the entity's layer (index into the layer list), which its lines take
  bool closed = false;
  std::vector<int32_t> nodes;
};

// Statuses of the import beyond 0: the file holds nothing the add-on can read, and a file that cannot
// be read (or is cut off, or is a binary DXF).
namespace DxfStatus {
constexpr int32_t Unreadable = 8, NothingReadable = 34;
}

struct DxfReader : PointFileReader {
  DxfReader() { textFile = 0; }
  ~DxfReader() override;

  // Opens the file, collects its layers and lets the user choose and confirm (dialogs 32510 and 32501,
  // read again on "Import again..."): true with cancelled set when the user stopped, true when points
  // are to be created, false with status 34 or 8.
  bool ReadFile(bool& cancelled, int32_t& status);
  // One survey point per accepted point (and the constraint lines) inside one undoable step.
  bool CreateElements();

  // The reading steps, each usable on an open file.
  const std::string& ReadLine();
  void ReadGroup();
  bool FindSection(const char* name);
  void CollectLayers();
  void ReadEntities();
  // Makes the host layers of the selected layers (an existing one of the name is used as it is).
  bool ResolveLayers();
  // Whether the project can take the layers the selected ones still need.
  bool LayersFit() const;
  void ReadPoint();
  void ReadLineEntity();
  void ReadPolyline();
  void ReadLwPolyline();
  void ReadSpline();
  void Read3dFace();
  // Offers a point (counted as read; dropped when near an accepted one or past the limit). A point with
  // a line number joins that line's chain through the accepted point that stands for it.
  void AddPoint(const DXFFilePoint& point, bool& added);
  void AddPolylinePoints(std::vector<DXFFilePoint>& nodes, int32_t layer, bool closed);
  void SimplifyPolyline(std::vector<DXFFilePoint>& nodes, bool closed, bool& collapsed) const;
  bool CreateSurveyPoint(const DXFFilePoint& point, int16_t hostLayer, const API_Element& hotspot);
  // Starts a reading anew: counts, accepted points and line numbers.
  void ResetReading();
  // The index of the layer of that name (exact case); -1 when the list has none.
  int32_t FindLayer(const char* name) const;

  // Set when the file turned out broken while reading: cut off inside a section or an entity, a value
  // that is not a number where a number belongs, or a binary DXF.
  bool broken = false;
  // The chains of the nodes read with the constraint option, in the order they were read.
  std::vector<DxfChain> chains;

  ConstraintSettings constraintSettings;  // pen and line type of the constraint lines
  double minSegmentLength = 0.1;
  int32_t counterA = 0, counterB = 0;     // reset with the counts before every reading
  double unitLength = 1000.0;             // one DXF unit, in millimetres or inches
  int32_t millimetreUnits = 1;            // 1: millimetres (x 0.001), 0: inches (x 0.0254)
  ZR_List<DXFFileLayer> layers;
  ZR_List<DXFFilePoint> points;
  uint8_t constraintOption = 0;
  int32_t lineCounter = 0;
  int32_t groupCode = 0;
  int32_t integerValue = 0;
  double realValue = 0.0;
  ZR_String text{""};

private:
  // The entity's layer group: whether the layer is in the list and selected (its index into layer).
  bool UsableLayer(int32_t& layer) const;
  // A coordinate group's value in metres; marks the file broken when the text is not a number.
  double Coordinate();
  // Back to the file's first byte and line.
  void Rewind();
  // The chain of the line number just read closes on its first node.
  void CloseChain(int32_t number);
  // The current line holds a value that is not the number its group code calls for: the file is broken
  // and this line named as the one that refused it.
  void RefuseValue();
  bool atEnd_ = false;  // the last ReadGroup found no more groups
  std::string line_;
  int32_t lineNumber_ = 0;  // lines read since the file's start
};

// Toggles the host's group suspension when it reads 0 (groups active); the host's answer, 0 when it was
// already suspended.
GSErrCode EnsureGroupsActive();
