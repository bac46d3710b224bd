/*
 * Holds the dispatch from a tool kind and item number to the matching settings record, along with
 * the built-in values of those records. Reads and writes go through four parallel switches that
 * must agree on which kind means which record. Defaults are set in two steps: the records first
 * get a placeholder layer, then AssignLayer replaces it with the real one, so a caller of
 * SetBuiltInDefaults has to follow it with AssignLayer, as InitDefaults does.
 */
#include "terrain/model/settings/CommandSettings.h"

// The kind picks the record and the record interprets the item. The numbering does not follow the
// order in which the header declares the records: 6 is the road and 7 the digging record, though
// digging is declared first.
int16_t CommandSettings::GetShortSetting(int16_t kind, int16_t item) const {
  switch (kind) {
    case 0: return generalSettings.GetShort(item);
    case 1: return pointSettings.GetShort(item);
    case 2: return constraintSettings.GetShort(item);
    case 3: return outlineSettings.GetShort(item);
    case 4: return terrainSettings.GetShort(item);
    case 5: return contourLineSettings.GetShort(item);
    case 6: return roadSettings.GetShort(item);
    case 7: return diggingSettings.GetShort(item);
    case 8: return paintSettings.GetShort(item);
    case 9: return buildingSettings.GetShort(item);
    case 10: return wallSettings.GetShort(item);
    case 11: return sideWalkSettings.GetShort(item);
    case 12: return basinSettings.GetShort(item);
    // Both kinds reach the same record, so a value written under 14 is read back under 13.
    case 13:
    case 14: return markerSettings.GetShort(item);
    case 15: return obstacleSettings.GetShort(item);
    case 16: return unusedSettings.GetShort(item);
    case 17: return sectionSettings.GetShort(item);
    // An unknown kind cannot be told from a stored 0 by the result.
    default: return 0;
  }
}

// Each case must name the same record as in GetShortSetting, or a value written under a kind would
// not be read back under it.
void CommandSettings::SetShortSetting(int16_t kind, int16_t item, int16_t value) {
  switch (kind) {
    case 0: generalSettings.SetShort(item, value); break;
    case 1: pointSettings.SetShort(item, value); break;
    case 2: constraintSettings.SetShort(item, value); break;
    case 3: outlineSettings.SetShort(item, value); break;
    case 4: terrainSettings.SetShort(item, value); break;
    case 5: contourLineSettings.SetShort(item, value); break;
    case 6: roadSettings.SetShort(item, value); break;
    case 7: diggingSettings.SetShort(item, value); break;
    case 8: paintSettings.SetShort(item, value); break;
    case 9: buildingSettings.SetShort(item, value); break;
    case 10: wallSettings.SetShort(item, value); break;
    case 11: sideWalkSettings.SetShort(item, value); break;
    case 12: basinSettings.SetShort(item, value); break;
    case 13:
    case 14: markerSettings.SetShort(item, value); break;
    case 15: obstacleSettings.SetShort(item, value); break;
    case 16: unusedSettings.SetShort(item, value); break;
    case 17: sectionSettings.SetShort(item, value); break;
    // A write to an unknown kind is dropped without notice, as there is no return value.
    default: break;
  }
}

// Some kinds have a single double, which is read straight from its field instead of through the
// record's own GetDouble.
double CommandSettings::GetDoubleSetting(int16_t kind, int16_t item) const {
  switch (kind) {
    case 0: return generalSettings.GetDouble(item);
    // Kind 1 with item 4 gives the elevation; with item 5, for instance, it gives 0.0.
    case 1: return item == 4 ? pointSettings.elevation : 0.0;
    case 5: return contourLineSettings.GetDouble(item);
    case 6: return roadSettings.GetDouble(item);
    case 7: return diggingSettings.GetDouble(item);
    case 8: return item == 3 ? paintSettings.distance : 0.0;
    case 9: return buildingSettings.GetDouble(item);
    case 10: return wallSettings.GetDouble(item);
    case 12: return item == 10 ? basinSettings.depth : 0.0;
    case 13:
    case 14: return markerSettings.GetDouble(item);
    case 15: return obstacleSettings.GetDouble(item);
    case 16: return unusedSettings.GetDouble(item);
    case 17: return sectionSettings.GetDouble(item);
    default: return 0.0;  // kinds 2, 3, 4, 11 and unknown kinds
  }
}

// The single-field pairs (1 with 4, 8 with 3, 12 with 10) repeat those in GetDoubleSetting and
// must change together with them.
void CommandSettings::SetDoubleSetting(int16_t kind, int16_t item, double value) {
  switch (kind) {
    case 0: generalSettings.SetDouble(item, value); break;
    case 1:
      if (item == 4)
        pointSettings.elevation = value;
      break;
    case 5: contourLineSettings.SetDouble(item, value); break;
    case 6: roadSettings.SetDouble(item, value); break;
    case 7: diggingSettings.SetDouble(item, value); break;
    case 8:
      if (item == 3)
        paintSettings.distance = value;
      break;
    case 9: buildingSettings.SetDouble(item, value); break;
    case 10: wallSettings.SetDouble(item, value); break;
    case 12:
      if (item == 10)
        basinSettings.depth = value;
      break;
    case 13:
    case 14: markerSettings.SetDouble(item, value); break;
    case 15: obstacleSettings.SetDouble(item, value); break;
    case 16: unusedSettings.SetDouble(item, value); break;
    case 17: sectionSettings.SetDouble(item, value); break;
    // Kinds 2, 3, 4 and 11 also end here, so a double sent to them is lost.
    default: break;
  }
}

// The arguments are read and never altered, despite being plain references. Passing the matching
// fields of one of these three records works too, since each is then simply assigned to itself.
// The obstacle record of kind 15 is not touched.
void CommandSettings::SetSharedPens(int16_t& show, int16_t& pen, int16_t& lineType) {
  roadSettings.obstacleShow2D = show;
  roadSettings.obstaclePen = pen;
  roadSettings.obstacleLineType = lineType;
  generalSettings.obstacleShow2D = show;
  generalSettings.obstaclePen = pen;
  generalSettings.obstacleLineType = lineType;
  diggingSettings.obstacleShow2D = show;
  diggingSettings.obstaclePen = pen;
  diggingSettings.obstacleLineType = lineType;
}

void CommandSettings::SetBuiltInDefaults(const char* defaultFontName) {
  // The values go in by position, so reordering the struct's fields would shift them; the last is
  // the layer. InitDefaults repeats this line because no preferences transfer covers this record,
  // so the two must stay alike.
  contourDrawSettings = {{}, 0.0, 10, 9, 1, ToolDefaults::Layer};

  // The records up to the paint settings are filled field by field. A field added to one of them
  // keeps its earlier value until it gets a line here.
  pointSettings.pen2D = 10;
  pointSettings.layer = ToolDefaults::Layer;
  pointSettings.code = "Point";
  // The number and the elevation are not stored in the preferences; InitDefaults sets the same two
  // values when it takes the preferences path.
  pointSettings.nextNumber = 1;
  pointSettings.elevation = 0.0;

  constraintSettings.pen2D = 9;
  constraintSettings.lineType = 1;
  constraintSettings.layer = ToolDefaults::Layer;

  outlineSettings.pen2D = 10;
  outlineSettings.fillPen = 10;
  outlineSettings.fillBkgPen = 0;
  outlineSettings.fillType = 65;
  outlineSettings.lineType = 1;
  outlineSettings.layer = ToolDefaults::Layer;
  outlineSettings.name = "OUTLINE";

  paintSettings.show2D = 1;
  paintSettings.layer = ToolDefaults::Layer;
  paintSettings.name = "COLOURED AREA";
  paintSettings.distance = 0.01;
  paintSettings.resolution = 6;
  paintSettings.showName = 0;

  // The general record's obstacle outline (0, 10, 5) differs from the road's and the plateau's (1, 3,
  // 5) until SetSharedPens or the preferences make them alike.
  generalSettings = {{}, 0, 0, 10, 5, 3.0, 6.0, 0.5, 77, 0.01, 10.0};

  // Assigning a new record clears whatever an earlier call left; the layer would be 0 without the
  // next line.
  unusedSettings = UnusedToolSettings{};
  unusedSettings.layer = ToolDefaults::Layer;

  // From here on each record supplies its own defaults.
  terrainSettings.SetDefaults();
  contourLineSettings.SetDefaults();
  diggingSettings.SetDefaults();
  roadSettings.SetDefaults();
  // The section and marker records are the two that take a font name. InitDefaults passes the text
  // of a temporary string, so the pointer must not be kept beyond this call.
  sectionSettings.SetDefaults(defaultFontName);
  wallSettings.SetDefaults();
  buildingSettings.SetDefaults();
  sideWalkSettings.SetDefaults();
  basinSettings.SetDefaults();
  markerSettings.SetDefaults(defaultFontName);
  obstacleSettings.SetDefaults();
}

// Covers every record except the general one, which gets no layer. A new record with a layer needs
// a line here, or it stays on the placeholder. InitDefaults calls this again after reading the
// preferences, so the add-on's layer has the last word.
void CommandSettings::AssignLayer(int16_t layer) {
  pointSettings.layer = layer;
  constraintSettings.layer = layer;
  outlineSettings.layer = layer;
  terrainSettings.layer = layer;
  contourLineSettings.layer = layer;
  // This record has no kind number, so SetShortSetting cannot reach its layer.
  contourDrawSettings.layer = layer;
  diggingSettings.layer = layer;
  roadSettings.layer = layer;
  sectionSettings.layer = layer;
  paintSettings.layer = layer;
  wallSettings.layer = layer;
  buildingSettings.layer = layer;
  sideWalkSettings.layer = layer;
  basinSettings.layer = layer;
  markerSettings.layer = layer;
  obstacleSettings.layer = layer;
  unusedSettings.layer = layer;
}
