/*
 * Holds one module number for the whole library, zero until set.
 */
#include "host/glue/AddonResources.h"

namespace Glue {

namespace {
int32_t ownModule = 0;
}

int32_t OwnResourceModule() { return ownModule; }

void SetOwnResourceModule(int32_t module) { ownModule = module; }

}  // namespace Glue
