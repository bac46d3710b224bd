// The palette commands that read survey points from files: a text point file (the first entry of item
// 2's push menu) and a DXF file (item 3). Both ask for the file until one of the right extension is
// chosen, read it with the user's options, and create nothing before the results are confirmed.
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/settings/ToolEnvironment.h"
#include "terrain/tools/imports/DxfReader.h"
#include "terrain/tools/imports/TextPointFile.h"
#include "terrain/shell/CommandManager.h"
#include "terrain/ui/dialogs/terrain/ImportDlgs.h"

namespace {

constexpr int32_t kStatusWrongText = 2;
constexpr int32_t kStatusWrongDxf = 3;
constexpr int32_t kStatusRead = 8;
constexpr int32_t kStatusDatabase = 42;
constexpr int32_t kStatusCreate = 43;

// The file dialogs open where the user last took a file of that kind.
ImportFileChoice& LastChoice(bool textMode) {
  static ImportFileChoice text{true, {}};
  static ImportFileChoice dxf{false, {}};
  return textMode ? text : dxf;
}

// Asks until a file of the mode's extension is chosen; false when the user cancelled.
bool ChooseFile(CommandManager& manager, bool textMode, ZR_String& path) {
  ImportFileChoice& choice = LastChoice(textMode);
  for (;;) {
    ImportFileChoice attempt = choice;
    bool cancelled = false;
    const bool fits = manager.ChooseImportFile(attempt, cancelled);
    if (cancelled)
      return false;
    path = attempt.location.GetPath();
    choice.location = attempt.location;
    choice.location.CutLastComponent();
    if (fits)
      return true;
    ReportCommandError(textMode ? kStatusWrongText : kStatusWrongDxf, -1);
  }
}

// A reading the file refused: message 8 names the line that refused it.
void FinishRefusedReading(const PointFileReader& reader, int32_t status) {
  if (status != kStatusRead || reader.badLine == 0)
    return FinishTerrainCommand(status);
  TerrainLastStatus = status;
  ReportCommandError(status, -1, reader.BadLineDetail().c_str());
}

}  // namespace

void CommandManager::TextPointFile() {
  TerrainLastStatus = 0;
  TextPointFileReader reader;
  ImportDialogs dialogs;
  reader.dialogs = &dialogs;
  if (!ActivatePlanWindow(false))
    return FinishTerrainCommand(kStatusDatabase);
  reader.SetUnitsFromHost();
  if (!ChooseFile(*this, true, reader.path))
    return FinishTerrainCommand(0);
  reader.pointSettings = pointSettings;
  bool cancelled = false;
  if (!reader.ReadFile(cancelled))
    return FinishRefusedReading(reader, kStatusRead);
  for (;;) {
    if (cancelled)
      return FinishTerrainCommand(0);
    if (!dialogs.Results(reader))
      return FinishTerrainCommand(0);
    if (reader.importAgain == 0)
      return FinishTerrainCommand(reader.CreateElements() ? 0 : kStatusCreate);
    reader.points.Clear();
    reader.delimiterCounts.Clear();
    if (!reader.ReadFile(cancelled))
      return FinishRefusedReading(reader, kStatusRead);
  }
}

void CommandManager::ImportDxf() {
  TerrainLastStatus = 0;
  DxfReader reader;
  ImportDialogs dialogs;
  reader.dialogs = &dialogs;
  if (!ActivatePlanWindow(false))
    return FinishTerrainCommand(kStatusDatabase);
  if (!ChooseFile(*this, false, reader.path))
    return FinishTerrainCommand(0);
  reader.pointSettings = pointSettings;
  reader.constraintSettings = constraintSettings;
  bool cancelled = false;
  int32_t status = 0;
  if (!reader.ReadFile(cancelled, status))
    return FinishRefusedReading(reader, status != 0 ? status : kStatusRead);
  if (cancelled)
    return FinishTerrainCommand(0);
  FinishTerrainCommand(reader.CreateElements() ? 0 : kStatusCreate);
}
