#pragma once
// The 3D model of the floor plan's elements: meshes (surface, skirt) and slabs, after the solid
// operations of their operators. Rebuilt from the stored elements whenever it is asked for, so it
// follows every change of an element and of its links.
#include <string>
#include <vector>

#include "host/core/elements/ElementDatabase.h"
#include "host/geometry/Solid3D.h"

namespace HostCore {

// The element's bodies (none for a type the model does not hold); false with the reason when its
// geometry cannot be used.
bool ElementBodies(const StoredElement& element, std::vector<Geometry::Body3D>& bodies, std::string& error);

// The volume of a mesh's body after its operators; false with the reason when its geometry cannot be
// used.
bool MeshVolume(const StoredElement& mesh, double& volume, std::string& error);

// The plan contours of a memo's polygon, arcs as the host's chords.
std::vector<Geometry::PlanRing> PlanRingsOf(const StoredMemo& memo);

// A mesh's surface as the model builds it: its outline and level lines at absolute heights, its skirt
// bottom.
Geometry::MeshSurface MeshSurfaceOf(const StoredElement& mesh);

// "SAVE" with file type 17: the model of what the 3D window shows as a library part file at the path
// (its folder must exist), found by later searches, replacing a part of its name.
GSErrCode SaveModel3D(const std::string& path);
// What the 3D window shows: the selection only ("SS3D") or everything ("SA3D").
bool Window3DShowsSelectionOnly();

}  // namespace HostCore
