#pragma once
// The four small dialogs that collect what a covering command needs before it works: the size and
// material of a new panel part, the size of a new module part, the cover options of a new covering and
// the outer offset of an existing one. Each dialog edits its record and copies the items back only when
// it closes with OK.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/libparts/ZR_ParamAccessor.h"

struct PanelCreationDlg {
  int16_t dialogId = 32502;
  double width = 0.0;
  double depth = 0.0;
  double thickness = 0.0;
  int16_t material = 0;
  uint8_t floor = 1;       // 1 floor, 0 ceiling
  uint8_t okDisabled = 0;  // only Cancel can close the dialog

  // Width and depth are shown but cannot be edited: the record holds them as passed. 1 on OK.
  static int32_t Run(PanelCreationDlg& record, const double& width, const double& depth, bool okDisabled);
};

struct ModuleCreationDlg {
  int16_t dialogId = 32525;
  double width = 0.0;
  double depth = 0.0;
  double thickness = 0.0;
  uint8_t okDisabled = 0;

  static int32_t Run(ModuleCreationDlg& record, const double& width, const double& depth, bool okDisabled);
};

struct CoverOptionsDlg {
  int16_t dialogId = 32524;
  uint8_t floor = 1;
  double inset = 0.0;
  double minimumArea = 0.001;
  int16_t includeHoles = 0;

  static int32_t Run(CoverOptionsDlg& record);
};

// The kind of a new structure object.
struct StructureKindDlg {
  int16_t dialogId = 32526;
  uint8_t floor = 1;  // in and out: 1 floor, 0 ceiling

  static int32_t Run(StructureKindDlg& record);
};

struct OuterOffsetDlg {
  int16_t dialogId = 32527;
  double offset = 0.0;
  double minimumArea = 0.0;
  int16_t includeHoles = 0;

  // Takes the three values into the record first; the caller reads them back from it on OK.
  static int32_t Run(OuterOffsetDlg& record, const double& offset, const double& minimumArea,
                     const int16_t& includeHoles);
};

// Writes the creation dialogs' values into the parameters of the part being created: "A", "B",
// "ZZYZX" from size, "enne_materiali" the material count, then all 21 cells of "materiali" and of
// "materiali2" (0 after the list's materials). False at the first parameter that is missing or cannot
// be set.
bool WriteNewPartSizes(ZR_ParamAccessor& accessor, const double size[3], const ZR_List<int16_t>& materials);
