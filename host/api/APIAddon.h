#pragma once
// Records of the add-on protocol: what the host and an add-on exchange while it loads.
#include <cstdint>

#include "host/gsroot/GSTypes.h"

namespace IO {
class Location;
}

// An add-on's identifier: its developer's number and its own.
struct API_ModulID {
  uint32_t developerID;
  uint32_t localID;
};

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

// 'SMIT' (interface request): par1 names the item (16 bytes in the host's record, cleared), par2 is the
// new 8-bit text.
struct API_MenuItemRef {
  int16_t menuResID;
  int32_t itemIndex;  // 1-based
  int32_t reserved[2];
};

// A menu handler installed for one string list (HostMenuInstallHandler); answers 0 to the host.
using APIMenuCommandProc = GSErrCode (*)(const API_MenuParams* menuParams);

// Menu position codes of HostMenuRegister.
constexpr int32_t MenuCode_UserDef = 13;  // the add-on's own menu in the menu bar

// Project events, one bit each, as HostNotifyProjectEvents masks them and its handlers receive them.
// The host sends: Open once the add-ons are loaded on a project read from a file, PreSave and Save
// around every save, Close when the session ends.
constexpr int32_t APINotify_New = 0x1;
constexpr int32_t APINotify_NewAndReset = 0x2;
constexpr int32_t APINotify_Open = 0x4;
constexpr int32_t APINotify_PreSave = 0x8;
constexpr int32_t APINotify_Save = 0x10;
constexpr int32_t APINotify_Close = 0x20;
constexpr int32_t APINotify_AllEvents = -1;
// An add-on's data block in the project (HostRequest291/293): version and platform sign as the add-on
// set them, the bytes in a handle (the host copies it on storing, hands a new one on reading).
struct API_ModulData {
  int32_t dataVersion;
  int16_t platformSign;
  GSHandle dataHdl;
};

using APIProjectEventHandlerProc = GSErrCode (*)(int32_t notification);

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
