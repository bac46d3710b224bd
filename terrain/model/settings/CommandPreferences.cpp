// The command manager's preference operations: the records to and from the preferences part and file.
#include "common/dialogs/ZR_Fonts.h"
#include "common/libparts/ZR_LibPart.h"
#include "terrain/model/AddonLayers.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/ErrorMessages.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/settings/Preferences.h"

namespace {

constexpr const char* kAddOnName = "Glendomar 3.0";
constexpr const char* kPrefsPart = "GD3_PREFS";
constexpr const char* kPrefsFile = "GD3_PREFS.gsm";
constexpr int32_t kSettingsError = 49;

// Every record's transfer, in the one order every operation uses; false at the first that fails when
// stopAtFailure, else every transfer runs.
bool TransferAll(CommandSettings& c, PrefsLP& lp, int16_t direction, bool stopAtFailure) {
  bool (*const steps[])(CommandSettings&, PrefsLP&, int16_t) = {
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferPointSettings(c.pointSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferConstraintSettings(c.constraintSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferOutlineSettings(c.outlineSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferContourLineSettings(c.contourLineSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferTerrainSettings(c.terrainSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferDiggingSettings(c.diggingSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferRoadSettings(c.roadSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferSectionSettings(c.sectionSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferSideWalkSettings(c.sideWalkSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferBasinSettings(c.basinSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferBuildingSettings(c.buildingSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferPaintSettings(c.paintSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferWallSettings(c.wallSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferObstacleSettings(c.obstacleSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferMarkerSettings(c.markerSettings, d); },
      [](CommandSettings& c, PrefsLP& lp, int16_t d) { return lp.TransferGeneralSettings(c.generalSettings, d); },
  };
  bool all = true;
  for (auto step : steps) {
    if (!step(c, lp, direction)) {
      all = false;
      if (stopAtFailure)
        return false;
    }
  }
  return all;
}

// The preferences part's index, or -1 after showing the alert.
int32_t FindPrefsPart(bool alert) {
  int32_t index = ZR_FindLibPart(kPrefsPart, ZR_LibPartTypeObject);
  if (index == -1 && alert)
    ZR_AlertDamagedPreferences(kAddOnName, kPrefsFile);
  return index;
}

}  // namespace

void CommandSettings::SavePreferences() {
  int32_t index = FindPrefsPart(true);
  if (index == -1)
    return;
  // A copy of the part's parameter section: the part itself is never changed.
  ZR_LibPartSection section;
  bool saved = ZR_FindLibPartSection(index, "PARD", section, nullptr);
  if (saved) {
    PrefsLP lp;
    lp.AttachParams(section.data, true, true);
    saved = TransferAll(*this, lp, 1, true);
    if (saved) {
      ZR_Preferences prefs;
      prefs.Capture(section.data, true);
      saved = prefs.Write(GetPreferencesFilePath().GetText());
    }
  }
  if (!saved)
    ReportCommandError(kSettingsError, -1);
}

void CommandSettings::LoadPreferences() {
  int32_t index = FindPrefsPart(true);
  if (index == -1)
    return;
  GSHandle params = nullptr;
  if (HostLibPartGetParams(index, nullptr, nullptr, nullptr, &params) != NoError) {
    ReportCommandError(kSettingsError, -1);
    return;
  }
  bool loaded = true;
  ZR_Preferences prefs;
  // An unreadable file is no error: the part's own defaults are loaded then.
  if (prefs.Read(GetPreferencesFilePath().GetText(), true) && !prefs.Apply(params)) {
    loaded = false;
  } else {
    PrefsLP lp;
    lp.AttachParams(params, true, true);
    loaded = TransferAll(*this, lp, 0, true);
  }
  HostLibPartParamsFree(&params);
  if (!loaded)
    ReportCommandError(kSettingsError, -1);
}

void CommandSettings::InitDefaults() {
  contourDrawSettings = {{}, 0.0, 10, 9, 1, ToolDefaults::Layer};
  GSHandle params = nullptr;
  int32_t index = FindPrefsPart(false);
  if (index == -1 || !ZR_GetLibPartParams(index, &params, nullptr, nullptr, nullptr)) {
    SetBuiltInDefaults(ZR_GetDefaultFontName().GetText());
  } else {
    ZR_Preferences prefs;
    // A file that fits only partly keeps what it applied before the mismatch: each value is a setting
    // the user made.
    if (prefs.Read(GetPreferencesFilePath().GetText(), true))
      prefs.Apply(params);

    // The items the preferences do not store (the layers among them, which get the add-on's below).
    AssignLayer(ToolDefaults::Layer);
    pointSettings.nextNumber = 1;
    pointSettings.elevation = 0.0;
    contourLineSettings.SetRangeDefaults();
    diggingSettings.sloped = 0;
    diggingSettings.obstacleShow2D = 1;
    diggingSettings.obstaclePen = 3;
    diggingSettings.obstacleLineType = 5;
    roadSettings.obstacleShow2D = 1;
    roadSettings.obstaclePen = 3;
    roadSettings.obstacleLineType = 5;
    wallSettings.side = "left";
    buildingSettings.height = 9.0;
    buildingSettings.buildingHeight = 0.0;
    basinSettings.material = 0;
    basinSettings.showFill = 1;
    markerSettings.choice = 0;
    markerSettings.stepX = 0.0;
    markerSettings.stepY = 0.0;
    unusedSettings = UnusedToolSettings{};
    unusedSettings.layer = ToolDefaults::Layer;

    PrefsLP lp;
    lp.AttachParams(params, true, true);
    TransferAll(*this, lp, 0, false);
    HostLibPartParamsFree(&params);
  }
  AssignLayer(TheAddonLayers.GetLayerIndex(0));
}
