#pragma once
// The contour-line tool: every terrain has one placed object of the part "GD3_CONTOURLINES" that draws
// its contour lines, its depth colouring and its slopes, and carries the cut-and-fill table. The tool
// creates that object, rewrites the settings of the objects already linked to a terrain, places it
// again after another tool changed the terrain, and removes the user's copies of it.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Segment2D.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/parameters/ParamClasses.h"
#include "terrain/model/settings/ToolSettings.h"

constexpr int32_t kContourChangeCount = 27;

// The two settings dialogs as the tool runs them; true on OK. The tool tells the dialogs beforehand how
// many contour-line objects the terrain has (more than one greys the altitudes and equidistance).
class ContourLineUi {
public:
  virtual ~ContourLineUi() = default;
  virtual void LinkedObjectsFound(int32_t count) { (void)count; }
  virtual bool RunContourDialog(ContourLineSettings& settings, uint8_t changed[kContourChangeCount], double lowest,
                                double highest, bool useTerrainAltitudes) = 0;
  // show3D is in and out: the state of the dialog's 3D check box.
  virtual bool RunShowDepthDialog(ContourLineSettings& settings, uint8_t changed[kContourChangeCount], double lowest,
                                  double highest, bool useRange, bool defaultsMode, bool force3D, uint16_t& show3D) = 0;
  // The settings of contour lines drawn as survey points and constraint lines; changed: altitude,
  // hotspot pen, line pen, line type, layer.
  virtual bool RunDrawDialog(ContourDrawSettings& settings, uint8_t changed[5]) = 0;
};

// Reorders and turns the segments so that those sharing end points (within 5e-5) follow one another
// head to tail; each chain is grown forward and then backward from its first segment.
void OrderSegmentChains(ZR_List<ZR_Segment2D>& segments);

class ContourLineCls : public BaseCls {
public:
  // Placement modes of the object.
  enum Mode : int32_t { Contours = 0, Depth = 1, Slopes = 2 };

  ContourLineCls(CommandSettings& manager, ContourLineUi* ui);
  ~ContourLineCls() override = default;

  // Nothing selected: the dialog on the default settings; OK stores them as the defaults.
  void EditDefaultSettings(bool showDepth);
  // The dialog on the terrain's object (or the defaults when it has none), then the object created or
  // the changed items written into every linked object, in one undo step. 0 (also on cancel) or 43.
  int32_t EditForTerrain(const API_Elem_Head& terrain, bool showDepth);

  // The objects whose contour-line tag names the loaded terrain; false only when the objects cannot
  // be counted.
  bool FindLinkedObjects(bool& found);
  // The settings of the first linked object (the defaults when there is none).
  bool LoadSettings(bool& isContour, bool readDepth, uint16_t& show3D);
  // Only the changed items go into every linked object; nothing is written when nothing changed.
  bool UpdateLinkedObjects(bool isContour, bool showDepth, uint16_t show3D, bool show3DChanged);

  // Plain 2D drawing into survey points and constraint lines, one group per chain; the drawing is
  // deleted after a complete conversion. 0 (also on cancel) or 43.
  int32_t DrawOnSelection(ZR_List<ZR_Segment2D>& segments, ZR_List<API_Elem_Head>& selected);
  // Altitude, pens, line type and layer of survey points and constraint lines made from drawing.
  int32_t DrawWithHotspotsAndLines(ZR_List<API_Element>& hotspots, ZR_List<API_Element>& lines);
  int32_t ApplyDrawChanges(ZR_List<API_Element>& hotspots, ZR_List<API_Element>& lines);
  int32_t ConvertSegments(const ZR_List<ZR_Segment2D>& segments);
  bool CreateSurveyHotspot(API_Element& record, const API_Coord& point);
  bool CreateSurveyLine(API_Element& record, const API_Coord& begin, const API_Coord& end);

  // Places the terrain's object again with the settings and the extra parameters of the previous one,
  // carrying the volumes given (else the previous object's); the previous objects are deleted once the
  // new one holds their parameters.
  bool Rebuild(const ZR_List<CalculationVolume>* volumes);

  // Placement hooks (see BaseCls::PlaceObject): value1 mode, value2 show 3D, value3 whether a volume
  // list is pending, value4 whether an element record to copy is pending.
  bool CreateObject(ZR_String& partName, int32_t mode, int32_t show3D, int32_t hasVolumes, int32_t hasCopy) override;
  // value: whether previous objects are taken over; flag: whether a volume list was given.
  void AfterCreateObject(int32_t tookOver, bool hasVolumes) override;

  ContourLineSettings settings;
  uint8_t changed[kContourChangeCount] = {};
  ContourDrawSettings drawSettings;
  uint8_t drawChanged[5] = {};
  ZR_List<API_Element> linked;

private:
  bool PlaceContourObject(bool tookOver, int32_t mode, int32_t show3D, const ZR_List<CalculationVolume>* volumes,
                          const API_Element* copy);

  CommandSettings& manager_;
  ContourLineUi* ui_;
  const ZR_List<CalculationVolume>* pendingVolumes_ = nullptr;
  const API_Element* pendingCopy_ = nullptr;
  bool takeOverFailed_ = false;
};
