#pragma once
// Records of the add-on protocol: what the host and an add-on exchange while it loads.
#include <cstdint>

#include "host/gsroot/GSTypes.h"

constexpr int32_t APIAddonInterfaceVersion = 0x000E0001;
constexpr int32_t APIAddonExportsMagic = 14000;
constexpr int32_t APIHostFunctionCount = 432;

// Environment record handed to check environment.
struct API_EnvirParams {
  int32_t refuse;             // non-zero: the host asks the add-on not to load
  int16_t hostKind;           // with hostKind 4 and hostVariant <= 1 an add-on refuses to load
  int16_t hostVariant;
  char addOnName[256];        // written by the add-on, zero-terminated
  char addOnDescription[512];
};

// Menu parameters handed to a menu handler.
struct API_MenuParams {
  int16_t menuResID;  // the string list of the menu
  int32_t itemIndex;  // 1-based
};

using APICheckEnvironmentProc = int32_t (*)(API_EnvirParams* envir);
using APIRegisterInterfaceProc = GSErrCode (*)();
using APIInitializeProc = GSErrCode (*)();
using APIFreeDataProc = GSErrCode (*)();

// The add-on's side of the protocol, filled by GetExportedFuncAddrs.
struct API_AddonExports {
  int32_t interfaceVersion;  // APIAddonInterfaceVersion
  APICheckEnvironmentProc checkEnvironment;
  APIRegisterInterfaceProc registerInterface;
  APIInitializeProc initialize;
  APIFreeDataProc freeData;
  int32_t magic;             // APIAddonExportsMagic
};

// One slot of the host's function table.
using APIHostFunction = void (*)();

// The two exports of every add-on library.
extern "C" {
using GetExportedFuncAddrsProc = GSErrCode (*)(API_AddonExports* exports);
using SetImportedFuncAddrsProc = GSErrCode (*)(const APIHostFunction* table, int32_t count);
}
