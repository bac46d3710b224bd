#pragma once
// The file types of the other estimating programs' formats, as the import and export choosers offer
// them: STR, ACCA and MASTRO2k for both, FileMaker for export only.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/HostOperations.h"
#include "host/dg/FileDialog.h"

struct OutsideFileType {
  const char* description;
  const char* extension;
  int32_t kind;  // the document kind a file of this type gives
};

// Plain text files, as the tab-separated choosers filter them.
constexpr int32_t kTextFileType = HostOps::FourCC("TEXT");

// In the choosers' order; the import offers the first three.
extern const OutsideFileType OutsideFileTypes[4];
constexpr int32_t OutsideImportTypeCount = 3;

// Registers the first count types with the host's file-type manager and answers their identifiers.
ZR_List<FTM::GeneralID> RegisterOutsideFileTypes(int32_t count);
