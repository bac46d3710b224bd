#pragma once
// Road longitudinal sections: "GD3_ROAD" objects whose "sezione" is 1, each tied to its road's result
// object by a tag of kind 17. The section tool prepares the host's object tool so that the user places
// a section where wanted; the placed object is tagged when the host reports it. A road update writes the
// road's new geometry into every section of the road, in the floor plan and in every section window; the
// Data update of a section carries the levels the user changed in it back into its road.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/settings/CommandSettings.h"
#include "terrain/model/settings/ToolSettings.h"

// The road geometry a section receives: the edge lines in plan coordinates as the road stores them
// (right line in stored order, stored levels) and the road edges in the road object's own system.
struct SectionGeometry {
  const ZR_List<ZR_Coord3DLong>& leftEdge;
  const ZR_List<ZR_Coord3DLong>& rightEdge;
  const ZR_List<API_Coord3D>& leftRoad;
  const ZR_List<API_Coord3D>& rightRoad;
};

constexpr int32_t kSectionChangeCount = 17;

// What the section tool needs of the user interface: the road-section dialog. The command hands in the
// add-on's own; tests hand in a scripted one.
class SectionToolUi {
public:
  virtual ~SectionToolUi() = default;
  // Runs the dialog on the settings (edited in place); true after OK, with one flag per changed item.
  virtual bool RunSectionDialog(SectionSettings& settings, uint8_t changed[kSectionChangeCount]) = 0;
};

class SectionCls : public BaseCls {
public:
  static constexpr int32_t Kind = 17;

  SectionCls(CommandSettings& manager, SectionToolUi* ui);

  // The default section settings through the dialog; OK stores them.
  void EditDefaults();
  // Prepares the placement of a section of the road (one member of its group): the dialog, then the
  // host's object tool left current with a section of the road as its default object. Answers 0 (also
  // on cancel), 42 (no floor plan) or 43.
  int32_t Create(const API_Element& road);
  // The dialog on the first section's settings; OK writes the items the user changed into every one.
  // Answers 0 or 43.
  int32_t EditSelected(ZR_List<API_Element>& sections);
  bool ReadFirstSettings(const ZR_List<API_Element>& sections);
  bool ApplyChangedSettings(ZR_List<API_Element>& sections);
  // Data update of one section: its edge-line levels go into its road, which is then updated (and with
  // it the section). A section tied to no road is deleted. Answers 0 or 43.
  int32_t Update(const API_Element& section);

  SectionSettings settings;
  uint8_t changed[kSectionChangeCount] = {};

private:
  CommandSettings& manager_;
  SectionToolUi* ui_;
};

// The road (its result object) whose section the user is about to place; the null GUID when no
// placement is pending.
extern API_Guid PendingSectionLink;

// New sections among the heads (placed with the object tool the section tool prepared) are observed and,
// untagged, tied to the pending road; the pending link is then used up. True when every head could be
// read.
bool TagNewSections(ZR_List<API_Elem_Head>& heads);
// Whether the element is an object of the present library part of that index (flag set then too).
bool IsRoadObject(int32_t libInd, const API_Element& element, bool& flag);
// Keeps only the road sections of the list; false when "GD3_ROAD" is not loaded or an object's
// parameters cannot be read.
bool FilterRoadSections(ZR_List<API_Element>& list);
// The geometry into every section of the current database tied to the road (its result object); changed counts them.
bool UpdateSectionsInCurrentDatabase(const API_Guid& road, const SectionGeometry& geometry, int32_t& changed);
// The same in the floor plan, and in the database of every section window.
bool UpdateSectionsInPlan(const API_Guid& road, const SectionGeometry& geometry);
bool UpdateSectionsInWindows(const API_Guid& road, const SectionGeometry& geometry);
