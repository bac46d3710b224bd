#pragma once
// The terrain add-on's earthworks as bodies, in place of their parts' scripts: the cut and fill objects
// of plateaus ("GD3_PLATEAU", "GD3_SLOPED_PLATEAU"), roads ("GD3_ROAD") and sidewalks ("GD3_SIDEWALK"),
// built from their parameters, with which they act on the terrain they are linked to.
#include <string>
#include <vector>

#include "host/core/OperatorBodies.h"

namespace HostCore {

// Appends the bodies of an operator object of one link: an object whose "operatore" is "cut", linked
// as "SSUU", cuts with its band or outline and slopes up past the target's top; one whose "operatore"
// is "fill", linked as "SADD", fills down to the target's bottom; any other adds nothing. A road's band
// runs between its edges "road_SX" and "road_DX", a sidewalk's between "perimetro_base_SX" and
// "perimetro_base_DX" (upright sides), a plateau's is its outline "perimetro_base". False with the
// reason when the object's numbers cannot be used.
bool EarthworkOperators(const StoredSolidLink& link, const StoredElement& op, const TargetExtent& target,
                        std::vector<Geometry::SolidOperator>& operators, std::string& error);

}  // namespace HostCore
