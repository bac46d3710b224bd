#pragma once
// What the find-and-select dialog collects for the modify command: the covering's panels with their
// settings, the entries each of the five criteria offers, what the user chose, and the two patterns.
#include <array>
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/api/APIAttributes.h"
#include "host/api/APIElements.h"
#include "panels/model/CoveringRecords.h"

// The criteria in their order in the dialog.
enum FindCriterionKind : int32_t {
  FindMaterial = 0, FindPart = 1, FindAccessory = 2, FindSupport = 3, FindBeam = 4
};

struct FindCriterion {
  ZR_String chosen{""};
  int32_t index = 0;                 // the chosen entry, 0-based
  ZR_List<ZR_String> entries;        // offered, each once, in the order the panels show them
  ZR_List<API_RGBColor> colours;     // the material criterion: each entry's surface colour
  ZR_List<int32_t> partIndices;      // the part criteria: each entry's library part, -1 when not loaded
};

struct FindPanelsRequest {
  FindPanelsRequest();
  ~FindPanelsRequest();
  FindPanelsRequest(const FindPanelsRequest&) = delete;
  FindPanelsRequest& operator=(const FindPanelsRequest&) = delete;

  // One record per panel of the covering (elementHead) that lies inside its outline: what the matrix
  // assigns to it, or its panel type's own settings; conditions are the covering's "condizione" codes.
  // Nothing when the covering or a parameter cannot be read.
  void LoadPanels(int32_t kind, const ZR_List<int32_t>& conditions);
  // The five criteria's entries from the panel records.
  void CollectCriteria();
  // The chosen text of criterion 0..4; empty for any other index.
  ZR_String GetCriterionText(int32_t index) const;
  bool Chosen(int32_t criterion) const { return flags[static_cast<std::size_t>(criterion)] != 0; }

  uint8_t panelMode = 0;             // 1 panels, 0 modules
  std::array<uint8_t, 8> flags{};    // criteria 1-5, by area, diagonal pattern, horizontal pattern
  int32_t diagonalRows = 1, diagonalColumns = 1;
  int32_t horizontalRows = 2, horizontalColumns = 2;
  API_Elem_Head elementHead{};
  ZR_List<TData> panels;
  std::array<FindCriterion, 5> criteria;
  ZR_List<int16_t> materialIndices;  // the material criterion's attribute index per entry
};
