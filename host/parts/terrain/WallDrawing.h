#pragma once
// The terrain add-on's walls ("GD3_WALL") as the plan shows them, in place of their part's script: the
// base line ("perimetro_base", rows of x, y, code, level relative to the object) as a thick line with
// the wall's listing ID at its start.
#include <ostream>

#include "host/core/elements/ElementDatabase.h"

namespace HostCore {

// False for any other element.
bool DrawWallElement(std::ostream& out, const StoredElement& element, double w);

}  // namespace HostCore
