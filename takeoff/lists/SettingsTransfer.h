#pragma once
// The settings kept in the project as the additional parameters of the add-on's own library parts:
// the settings part (money, decimals, office details, unit table), the list-default part (everything
// that shapes a list) and the first-page object a formatted list places. The transfer object copies
// them between a parameter list and the settings record, in either direction, and never owns the list.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/text/ZR_String.h"
#include "takeoff/database/Units.h"
#include "takeoff/shell/TakeoffSettings.h"

// Parameter names by index; "???" beyond the end. Indices 0-2 of the settings and first-page tables
// are the host's size parameters "A", "B", "ZZYZX", never transferred.
const char* SettingsParamName(int32_t index);
const char* ListDefaultParamName(int32_t index);
const char* FirstPageParamName(int32_t index);
constexpr int32_t SettingsParamCount = 9;
constexpr int32_t ListDefaultParamCount = 103;
constexpr int32_t FirstPageParamCount = 13;

// The texts joined with CR LF between them (none after the last); "" for an empty list.
void JoinLines(const ZR_List<ZR_String>& lines, ZR_String& out);

class CSettingsTransfer : public ZR_ParamAccessor {
public:
  // Count from the handle (0 without one), current -1, error 0, bound pointers cleared.
  void Attach(GSHandle handle, bool caseSensitiveNames, bool resetErrorEachCall);

  // Direction non-zero writes the record (and unit table) into the parameters, 0 reads them. Writing
  // stops at the first parameter missing or of another kind (those before keep their new values);
  // reading changes the record only when every parameter was read.
  bool TransferSettingsPart(CTakeoffSettings& settings, ZR_List<CUdm>& units, int16_t direction);
  bool TransferListDefaults(CTakeoffSettings& settings, int16_t direction);
  // Writes the first-page object's parameters from the settings and the page size.
  bool TransferFirstPage(CTakeoffSettings& settings, double pageWidth, double pageHeight);

  CTakeoffSettings* settings = nullptr;  // not owned
  ZR_List<CUdm>* units = nullptr;        // not owned
  double pageSize[2] = {0.0, 0.0};

private:
  // Every list-default parameter between the record and the parameters; reading fills `record`.
  bool ListDefaults(CTakeoffSettings& record, int16_t direction);
  bool Order(int16_t* values, int32_t count, const char* name, int16_t direction, bool permutation);
  bool Band(CHeaderFooter& band, int32_t first, int16_t direction);
};
