#pragma once
// The small dialogs of the exports: what the text export writes (32529), which identifying texts each
// measurement of an outside export carries (32528), and the layout of a list written as text (32522).
#include <cstdint>

constexpr int16_t ExportKindDialogId = 32529;
constexpr int16_t MeasureDescriptionsDialogId = 32528;
constexpr int16_t TextExportFormatDialogId = 32522;

class CDlgExportKind {
public:
  // Runs the dialog; true on OK with elementQuantities set from the radio chosen.
  bool Run();

  int16_t dialogId = 0;
  bool elementQuantities = true;  // false: the components' quantities
};

class CDlgMeasureDescriptions {
public:
  // Stores the export's kind, then runs the dialog; true on OK with the five switches set.
  bool Run(int32_t exportKind);
  // Rebuilds the example lines from the boxes ticked.
  void Change();
  void Store();

  int16_t dialogId = 0;
  int32_t format = 0;
  bool type = false;
  bool internalId = false;
  bool id = false;
  bool story = false;
  bool formula = false;
};

class CDlgTextExportFormat {
public:
  // Runs the dialog, which has only "Save as..."; true when it was closed with it, format then 0 simple,
  // 1 complete, 2 in columns.
  bool Run();
  // A click on a choice's title or description selects its radio; items 1 and 2 close.
  int16_t Click(int16_t item);
  void Store();

  int16_t dialogId = 0;
  int32_t format = 0;
};
