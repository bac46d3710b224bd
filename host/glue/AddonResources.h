#pragma once
// The add-on's own resource module: registered by the resource table compiled into the add-on (see
// selvo_embed_resources) when its library is attached, and unregistered when it is detached.
#include <cstdint>

namespace Glue {
// RS::NoModule when the add-on carries no resources.
int32_t OwnResourceModule();
void SetOwnResourceModule(int32_t module);
}  // namespace Glue
