#include "takeoff/lists/ExportCommands.h"

#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Progress.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/lists/ExportDialogs.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"
#include "takeoff/quantities/TakeoffData.h"

namespace {

constexpr int32_t kIncorrectName = 11;
constexpr int32_t kNoInformation = 13;
constexpr int32_t kWriteFailed = 10;
constexpr int32_t kPleaseWaitEntry = 11;

// Asks for the file until a name of the right type is chosen; false when the user cancelled.
bool ChooseFile(CPriceList& document) {
  bool cancelled = false;
  while (!document.ChooseExportFile(cancelled))
    TakeoffShowError(kIncorrectName, -1);
  return !cancelled;
}

// What every export lists: all components of every element kind, in no window, money columns off.
void SetExportListSettings(CTakeoffSettings& s) {
  s.orderById = 0;
  s.orderByType = 0;
  s.componentsSwitch = 1;
  s.unitPriceColumn = 0;
  s.totalCostColumn = 0;
  s.newPagePerChapter = 0;
  s.partialTotals = 0;
  s.selectionOnly = 0;
  s.missingComponents = 1;
  for (int16_t& kind : s.elementKinds)
    kind = 1;
}

// Composes and writes the document; the error entry to show, 0 when all went well.
int32_t ComposeAndWrite(CPriceList& document, bool withProgress) {
  if (!document.ComposeExport())
    return kNoInformation;
  if (!document.WriteLines(!withProgress))
    return kWriteFailed;
  if (document.kind == KindOwnXml && !document.WriteFileMakerStylesheet())
    return kNoInformation;
  return 0;
}

}  // namespace

void TakeoffExportCommand() {
  if (ZR_LanguageOffset != 0)
    return;
  CPriceList document(KindNone);
  if (!ChooseFile(document))
    return;
  CDlgMeasureDescriptions descriptions;
  if (!descriptions.Run(document.kind))
    return;
  document.descriptionSwitches[0] = descriptions.internalId;
  document.descriptionSwitches[1] = descriptions.id;
  document.descriptionSwitches[2] = descriptions.type;
  document.descriptionSwitches[3] = descriptions.story;
  document.descriptionSwitches[4] = descriptions.formula;

  const CTakeoffSettings saved = TakeoffSettings;
  CTakeoffSettings& s = TakeoffSettings;
  SetExportListSettings(s);
  const bool ownXml = document.kind == KindOwnXml;
  // The own XML lists each element's components; the outside formats file them under their chapters
  // with one measurement row per element.
  s.chapterSwitch = ownXml ? 0 : 1;
  s.orderByInternalId = ownXml ? 1 : 0;
  s.orderByCode = ownXml ? 0 : 1;
  s.subtotalsBy = ownXml ? 4 : 1;

  ZR_ProgressPalette progress;
  progress.Open(static_cast<int16_t>(TakeoffMainList + ZR_LanguageOffset), kPleaseWaitEntry, 1);
  TakeoffModel.CollectElements();
  int32_t error = 0;
  // Nothing collected: no file, no message.
  if (TakeoffModel.elements.GetCount() > 0) {
    TakeoffModel.ComputeQuantities(true);
    error = ComposeAndWrite(document, true);
  }
  progress.Close();
  TakeoffSettings = saved;
  if (error != 0)
    TakeoffShowError(error, -1);
}

void TakeoffTextExportCommand() {
  CDlgExportKind exportKind;
  if (!exportKind.Run())
    return;
  CPriceList document(exportKind.elementQuantities ? KindElementQuantities : KindTabExport);
  if (!ChooseFile(document))
    return;
  if (document.kind == KindElementQuantities) {
    TakeoffModel.CollectElements();
    if (TakeoffModel.elements.GetCount() == 0)
      return;
    TakeoffModel.ComputeQuantities(false);
    TakeoffModel.SortQuantitiesByKind(document.perKindCounts);
    if (!document.WriteElementQuantities())
      TakeoffShowError(kNoInformation, -1);
    else if (!document.WriteLines(true))
      TakeoffShowError(kWriteFailed, -1);
    return;
  }
  // The comment column holds the internal ID alone.
  document.descriptionSwitches[0] = true;
  const CTakeoffSettings saved = TakeoffSettings;
  CTakeoffSettings& s = TakeoffSettings;
  SetExportListSettings(s);
  s.chapterSwitch = 0;
  s.orderByInternalId = 1;
  s.orderByCode = 0;
  s.subtotalsBy = 4;
  s.listKind = 1;
  TakeoffModel.CollectElements();
  int32_t error = 0;
  if (TakeoffModel.elements.GetCount() > 0) {
    TakeoffModel.ComputeQuantities(true);
    error = ComposeAndWrite(document, false);
  }
  TakeoffSettings = saved;
  if (error != 0)
    TakeoffShowError(error, -1);
}
