#pragma once
// The toolbox: which element tool is current.
#include "host/api/APIToolbox.h"

namespace HostCore {

API_ToolBoxItem CurrentToolboxItem();
void SetCurrentToolboxItem(const API_ToolBoxItem& item);

}  // namespace HostCore
