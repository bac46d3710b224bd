#pragma once
// The add-on's four entry points and the export that hands them to the host. Each add-on library
// names its entry points once, at namespace scope of one of its source files:
//   SELVO_ADDON_ENTRY_POINTS(CheckEnvironment, RegisterInterface, Initialize, FreeData)
#include "host/glue/HostCalls.h"

namespace Glue {
struct AddonEntryPoints {
  APICheckEnvironmentProc checkEnvironment;
  APIRegisterInterfaceProc registerInterface;
  APIInitializeProc initialize;
  APIFreeDataProc freeData;
};
// Fills the host's record: interface version, the entry points (free data wrapped so that the glue
// drops the host's table after it), and the magic number.
// Each entry point reaches the host guarded: nothing the add-on throws gets out (see Guard.h).
GSErrCode FillExports(API_AddonExports* exports, const AddonEntryPoints& entries) noexcept;
}  // namespace Glue

#define SELVO_ADDON_ENTRY_POINTS(check, reg, init, freeData)                                          \
  extern "C" __attribute__((visibility("default"))) GSErrCode GetExportedFuncAddrs(API_AddonExports* e) noexcept { \
    return Glue::FillExports(e, Glue::AddonEntryPoints{check, reg, init, freeData});                  \
  }
