#pragma once
// The cut-and-fill calculation of one terrain: on a temporary copy that undergoes the terrain's solid
// operations, the operations are taken off again from the newest to the oldest and the copy's volume is
// measured between, so that each of the add-on's operations gets the earth its cut body removed and its
// fill body added. The results go to the terrain's contour-line object.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/api/APIElements.h"
#include "terrain/model/BaseCls.h"
#include "terrain/model/parameters/ParamClasses.h"

// One operator link of the terrain.
struct CalculationData {
  API_Guid operatorGuid{};
  int32_t stamp1 = 0;   // shared by the links of one operation; compared as signed
  uint32_t stamp2 = 0;  // orders the links of one operation; compared as unsigned
  int32_t operation = 0;
  int32_t flags = 0;
  API_Element record{};  // the operator's record when it is one of the add-on's objects, else zero
  int16_t kind = 0;      // 1 plateau, 2 road, 3 sidewalk object, 0 anything else
};

// One operation: the links that share their first stamp, in stamp order.
struct CalculationStep {
  bool hasObject = false;
  ZR_List<CalculationData> links;
  char label[16] = {};  // the identifier text of the step's last add-on object
};

class CalculationCls : public BaseCls {
public:
  CalculationCls() = default;
  ~CalculationCls() override;

  // 0, 41 when the calculation fails, 42 when the floor plan cannot come to the front.
  int32_t Calculate(const API_Element& terrain);

  // The steps, in calling order.
  bool RemoveStaleLinks();
  bool CollectLinks(const ZR_List<API_Element>& plateaus, const ZR_List<API_Element>& roads,
                    const ZR_List<API_Element>& sidewalks);
  void SortLinks();
  bool MakeLinkedCopy(bool& copyMade);
  void BuildSteps();
  bool ComputeVolumes();

  GSHandle operators = nullptr;
  int32_t operatorCount = 0;
  ZR_List<CalculationData> data;
  ZR_List<CalculationStep> steps;
  ZR_List<CalculationVolume> volumes;
  API_Element copy{};

private:
  bool ReadOperators();
  void FreeOperators();
  bool CopyVolume(double& volume) const;
  bool RemoveFromCopy(const CalculationData& link) const;
};
