#pragma once
// Elements an add-on asked the host to hide ("HDEE") until it draws them again ("DRWE"): they stay in
// the project but the plan neither draws them nor lets a click hit them.
#include "host/api/APIElements.h"

namespace HostCore {

bool ElementHiddenFromView(const API_Guid& guid);

}  // namespace HostCore
