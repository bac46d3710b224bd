#pragma once
// The volume of a closed triangle mesh, measured by CGAL's mesh processing. Internal to the geometry
// library.
#include <string>

#include "host/geometry/Solid3D.h"

namespace Geometry::Cgal {

// False (with the reason) when the triangles do not close a surface.
bool ClosedMeshVolume(const Body3D& body, double& volume, std::string& error);

}  // namespace Geometry::Cgal
