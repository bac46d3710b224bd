/*
 * Rebuilds the body as a CGAL surface mesh and measures it once every triangle has been accepted
 * and no open edge remains; on failure the volume is left untouched.
 */
#include "host/geometry/cgal/MeshVolume.h"

#include <cmath>
#include <vector>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

namespace Geometry::Cgal {

bool ClosedMeshVolume(const Body3D& body, double& volume, std::string& error) {
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
  Mesh mesh;
  std::vector<Mesh::Vertex_index> vertices;
  vertices.reserve(body.vertices.size());
  for (const API_Coord3D& v : body.vertices)
    vertices.push_back(mesh.add_vertex(Kernel::Point_3(v.x, v.y, v.z)));
  // Handles are stored in body order, so a triangle's indices must lie within the body's vertices.
  for (const auto& t : body.triangles) {
    // A face is refused when, for example, a neighbour already uses an edge in the same direction.
    if (mesh.add_face(vertices[t[0]], vertices[t[1]], vertices[t[2]]) == Mesh::null_face()) {
      error = "a triangle does not fit the surface";
      return false;
    }
  }
  if (!CGAL::is_closed(mesh)) {
    error = "the triangles do not close a surface";
    return false;
  }
  // The volume is signed and negative for inward-facing triangles, hence the absolute value.
  volume = std::fabs(CGAL::Polygon_mesh_processing::volume(mesh));
  return true;
}

}  // namespace Geometry::Cgal
