#pragma once
// The formula dialog's chooser of a library-part parameter: the part's numeric parameters by their
// descriptions; OK answers the chosen one's name.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/gsroot/GSTypes.h"

struct CParameterChooser {
  int16_t dialogId = 0;
  GSHandle parameters = nullptr;      // the part's parameter records, the caller's
  ZR_List<int32_t> rowParameters;     // per list row, the index of its parameter record
  bool chosen = false;
  ZR_String chosenName{""};
};

constexpr int16_t ParameterChooserDialogId = 32513;

// True when the dialog was closed with OK; chosen and chosenName then tell the parameter picked.
bool RunParameterChooser(CParameterChooser& data);
