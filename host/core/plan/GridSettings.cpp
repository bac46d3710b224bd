// The "GGRI" request: the grid settings of the current database.
#include "host/api/APIDatabase.h"
#include "host/api/APIErrors.h"
#include "host/core/HostCore.h"

namespace HostCore {

namespace {

// Our choice: every database has a 1 m grid on a white background, the colours the plan drawing uses.
GSErrCode GridSettings(void* par1, void*) {
  auto* grid = static_cast<API_GridType*>(par1);
  if (grid == nullptr)
    return APIERR_BADPARS;
  *grid = API_GridType{1.0, 1.0, 1.0, 1.0, 1.0};
  return NoError;
}

const bool registered = [] {
  RegisterRequest(RequestKind::Database, HostOps::FourCC("GGRI"), GridSettings);
  return true;
}();

}  // namespace

}  // namespace HostCore
