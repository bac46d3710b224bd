#pragma once
// The host's 3D model of the solids that stand on the plan: terrain meshes (a surface triangulated over
// the outline with the level lines as constraints, closed down to a flat bottom by the skirt) and
// slabs, and the solid operations that slabs perform on them. The model is what the 3D window draws,
// what the 3D reading operations hand out and what a saved 3D model holds.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/api/APICoord.h"

namespace Geometry {

// A closed plan contour, its first point not repeated at its end.
using PlanRing = std::vector<API_Coord>;

// A mesh: its outline's contours (the first the outer one, the others holes) and its level lines (a
// line of one point is a level point), every point with its absolute height; the skirt's flat bottom.
struct MeshSurface {
  std::vector<std::vector<API_Coord3D>> contours;
  std::vector<std::vector<API_Coord3D>> levelLines;
  double bottom = 0.0;
};

enum class SolidOperation {
  SubtractDownward,  // removes the target below the operator's top, inside its plan
  SubtractUpward,    // removes the target above the operator's bottom, inside its plan
  Subtract,          // removes the operator's own volume
  Add,               // adds the operator's volume to the target
};

// The plane z = a x + b y + c.
struct Plane {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  double At(double x, double y) const { return a * x + b * y + c; }
};

// One face of a body bounded by planes: the convex plan piece over which that plane bounds it.
struct SurfacePiece {
  PlanRing plan;
  Plane plane;
};

// An operator with a body of its own. Without a surface it is a prism over its plan (the first ring
// outer, the others holes) between two levels. With a surface the body is bounded by its pieces: an
// upward subtraction removes what lies above them, an addition adds what lies between them and
// `bottom`; the rings are then not used.
struct SolidOperator {
  SolidOperation operation = SolidOperation::Subtract;
  std::vector<PlanRing> rings;
  double bottom = 0.0;
  double top = 0.0;
  std::vector<SurfacePiece> surface;
};

// One closed body: distinct vertices and the triangles of its faces (indices into the vertices).
struct Body3D {
  std::vector<API_Coord3D> vertices;
  std::vector<std::array<int32_t, 3>> triangles;
};

// The mesh's body after the operators, in order: none when nothing of it is left. False (with the
// reason) when the mesh or an operator's plan cannot be used.
bool MeshBodies(const MeshSurface& mesh, const std::vector<SolidOperator>& operators, std::vector<Body3D>& bodies,
                std::string& error);
// The volume of the mesh's body after the operators.
bool MeshVolume(const MeshSurface& mesh, const std::vector<SolidOperator>& operators, double& volume,
                std::string& error);
// A prism (a slab) over the plan between the levels, after the operators.
bool PrismBodies(const std::vector<PlanRing>& rings, double bottom, double top,
                 const std::vector<SolidOperator>& operators, std::vector<Body3D>& bodies, std::string& error);

// The body over the plan's first ring (its base at `bottom`) rising to the apex: the base's triangles and
// one triangle from each base edge to the apex. False (with the reason) for a base of fewer than three
// points or an apex not above it.
bool ApexBody(const PlanRing& base, double bottom, const API_Coord3D& apex, Body3D& body, std::string& error);
// The volume a closed body encloses (CGAL's mesh processing); false (with the reason) when its triangles
// do not close a surface.
bool BodyVolume(const Body3D& body, double& volume, std::string& error);

// The mesh's top surface: its constrained Delaunay triangles inside the outline, each counter-clockwise
// seen from above.
bool MeshSurfaceTriangles(const MeshSurface& mesh, std::vector<std::array<API_Coord3D, 3>>& triangles,
                          std::string& error);

}  // namespace Geometry
