/*
 * Hands a file to the host as a library item, refusing a null path before any host call.
 */
#include "common/services/LibraryFiles.h"

#include "host/glue/HostCalls.h"

GSErrCode StairRegisterLibPartFile(const char* path, int32_t type, const char* name) {
  if (path == nullptr)
    return APIERR_BADPARS;
  return HostLibPartRegister(path, type, name);
}
