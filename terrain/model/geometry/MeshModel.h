#pragma once
// The terrain's height under plan positions, measured through the host: a temporary slab with the
// positions' polygon as its hole cuts the terrain's 3D model (subtraction with downward extrusion), the
// vertices of what remains are read, and each position takes the height found there. A MeshModel
// serves one measurement; it is built on the stack right before it and destroyed right after.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "common/geometry/ZR_Poly3D.h"
#include "host/api/APIElements.h"
#include "host/api/APIModel3D.h"

struct MeshBody {
  MeshBody() = default;
  MeshBody(const MeshBody&) = default;
  MeshBody& operator=(const MeshBody&) = default;
  ~MeshBody();
  // The body record all zero and both lists emptied.
  void Clear();

  API_BodyType body{};
  ZR_List<API_VertType> vertices;
  ZR_List<API_EdgeType> edges;
};

class MeshModel {
public:
  MeshModel();
  ~MeshModel();
  MeshModel(const MeshModel&) = delete;
  MeshModel& operator=(const MeshModel&) = delete;
  // Back to the empty state; the lists keep their storage.
  void Clear();

  // Writes the terrain's height at every node's x and y into its z (the last node takes the first's),
  // and the lowest and highest height the cut leaves. False when the host refuses the slab, its link or
  // the 3D model; the slab is deleted in every case once it was made.
  bool MeasureNodeLevels(const API_Element& terrainElement, ZR_List<ZR_Coord3DLong>& nodes, double& lowest,
                         double& highest);
  // The slab that covers the terrain's box enlarged by 200 on every side but the nodes' polygon.
  bool CreateCuttingSlab(const ZR_List<ZR_Coord3DLong>& nodes, bool& created);
  // Appends the vertices of every body of the terrain's 3D model, each body without its last entry.
  bool ReadTerrainVertices();
  // Removes the floor the cut leaves (the vertices within 1e-7 of the lowest) and gives the range of
  // the rest; 0 for a bound that nothing gives.
  void LevelRange(double& lowest, double& highest);
  // Every node but the last takes the highest vertex within 1e-7 of its x and y, `lowest` when there is
  // none; the last takes the first's height.
  bool AssignNodeLevels(ZR_List<ZR_Coord3DLong>& nodes, double lowest);

  API_Element terrain{};
  ZR_List<MeshBody> bodies;         // not filled by the measurement
  ZR_List<API_Coord3D> vertices;
  ZR_List<ZR_Poly3D> polylines;     // not filled by the measurement
  ZR_List<double> values;           // not filled by the measurement
  API_Element slab{};
};
