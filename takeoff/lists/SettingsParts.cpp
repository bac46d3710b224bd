/*
 * Moves settings between memory and library parts, leaving the single parameters to
 * CSettingsTransfer, which is attached to a handle obtained here. Loading reads the part's
 * parameters, frees the handle and falls back to defaults when the read fails. Saving fetches the
 * part's parameter section, changes it in memory and writes it back only if the whole transfer
 * succeeded. The global TakeoffSettings and the model's unit table are the state the settings
 * functions share.
 */
#include "takeoff/lists/SettingsParts.h"

#include "common/dialogs/ZR_Dialogs.h"
#include "common/libparts/ZR_LibPart.h"
#include "host/api/APIElements.h"
#include "host/glue/HostCalls.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/lists/SettingsTransfer.h"
#include "takeoff/shell/TakeoffSettings.h"

namespace {

struct DefaultUnit {
  const char* text;
  int32_t code;
};
// Several spellings share one code, as "m2" and "mq" do with 6. The codes are the ones the
// settings dialog's unit choice works with.
const DefaultUnit DefaultUnits[] = {
    {"m", 1},    {"ml", 1},   {"m2", 6},    {"mq", 6},     {"m3", 11},    {"mc", 11},    {"cm", 2},    {"cm2", 7},
    {"cmq", 7},  {"cm3", 13}, {"cmc", 13},  {"mm", 3},     {"mm2", 8},    {"mmq", 8},    {"mm3", 14},  {"mmc", 14},
    {"df", 4},   {"di", 5},   {"sqf", 9},   {"sqi", 10},   {"l", 12},     {"litro", 12}, {"litri", 12},
    {"liter", 12}, {"litre", 12}, {"cu f", 15}, {"cu i", 16}, {"cu y", 17}, {"gal", 18}};

bool ReadSettingsPart(TakeoffData& model) {
  const int32_t index = ZR_FindLibPart(TakeoffSettingsPartName, ZR_LibPartTypeObject);
  if (index < 0)
    return false;
  GSHandle params = nullptr;
  if (!ZR_GetLibPartParams(index, &params, nullptr, nullptr, nullptr)) {
    // The handle goes into an otherwise empty memo so that HostElementMemoFree can release it.
    API_ElementMemo memo{};
    memo.params = params;
    HostElementMemoFree(&memo);
    return false;
  }
  CSettingsTransfer transfer;
  transfer.Attach(params, true, true);
  const bool read = transfer.TransferSettingsPart(TakeoffSettings, model.units, 0);
  API_ElementMemo memo{};
  memo.params = params;
  HostElementMemoFree(&memo);
  return read;
}

}  // namespace

void BuildDefaultUnitTable(TakeoffData& model) {
  model.units.Clear();
  for (const DefaultUnit& unit : DefaultUnits)
    model.units.Insert(CUdm(unit.text, unit.code), -1);
}

void LoadSettingsPart(TakeoffData& model) {
  // A failed transfer changes neither target, so the defaults below replace the old contents and
  // never mix with half a part.
  if (ReadSettingsPart(model))
    return;
  TakeoffSettings.ResetSettingsDefaults();
  BuildDefaultUnitTable(model);
}

void SaveSettingsPart(TakeoffData& model) { SaveSettingsPart(model, TakeoffSettings); }

void SaveSettingsPart(TakeoffData& model, const CTakeoffSettings& settings) {
  const int32_t index = ZR_FindLibPart(TakeoffSettingsPartName, ZR_LibPartTypeObject);
  if (index < 0) {
    ZR_AlertDamagedPreferences("Mensurix 1.0", "Mensurix_SETTINGS.gsm");
    return;
  }
  ZR_LibPartSection section;
  if (!ZR_FindLibPartSection(index, "PARD", section, nullptr) || section.data == nullptr) {
    // The numbers 6, 7 and 8 tell the stages apart: fetching the section, filling in its
    // parameters and writing it back.
    TakeoffShowError(6, -1);
  } else {
    CSettingsTransfer transfer;
    transfer.Attach(section.data, true, true);
    // The section holds its own copy of the parameters: a failed write leaves the part as it was.
    CTakeoffSettings record(settings);  // the transfer goes both ways and takes its record writable
    if (!transfer.TransferSettingsPart(record, model.units, 1))
      TakeoffShowError(7, -1);
    else if (!ZR_UpdateLibPartSection(index, section, nullptr))
      TakeoffShowError(8, -1);
  }
  // Success and failures 6 to 8 all pass here; the data must live until the update above has used
  // it.
  section.FreeData();
  section.header = API_LibPartSection{};
  section.a = section.b = 0.0;
}

bool LoadListDefaults(CTakeoffSettings* settings, int32_t index, bool findByName) {
  CTakeoffSettings& target = settings != nullptr ? *settings : TakeoffSettings;
  if (findByName)
    index = ZR_FindLibPart(TakeoffListDefaultPartName, ZR_LibPartTypeObject);
  GSHandle params = nullptr;
  bool read = false;
  if (index >= 0 && ZR_GetLibPartParams(index, &params, nullptr, nullptr, nullptr)) {
    CSettingsTransfer transfer;
    transfer.Attach(params, true, true);
    read = transfer.TransferListDefaults(target, 0);
  }
  API_ElementMemo memo{};
  memo.params = params;
  HostElementMemoFree(&memo);
  // A missing part skips the read and ends here too. False means the part was not read, even when
  // the defaults have just been filled in.
  if (!read) {
    if (findByName)
      target.ResetListDefaults();
    return false;
  }
  for (int32_t i = 0; i < ColumnCount; ++i)
    if (target.columnTitles[i].GetLength() == 0)
      target.columnTitles[i] = CTakeoffSettings::DefaultColumnTitle(i);
  return true;
}
