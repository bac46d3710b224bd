#pragma once
// Interactive input in the plan: fills the host's point, line and polygon input records, runs the
// input and draws a rubber-band line from a remembered start point while the cursor moves. The host's
// answer is handed back unchanged (APIERR_CANCEL when the user cancelled).
#include <cstdint>

#include "common/text/ZR_List.h"
#include "host/glue/HostCalls.h"

using ZR_FeedbackCallback = int32_t (*)(const API_Coord3D* cursor);

// The add-on's input state (one per add-on).
struct ZR_InputState {
  API_Coord3D startPoint;
  API_Coord3D secondPoint;
  int32_t drawingCode;
  int32_t secondCode;
  double reals[7];
  ZR_FeedbackCallback feedback;

  void Reset();
};
extern ZR_InputState ZR_TheInputState;

// The feedback handed to the host: a rubber line from the state's start point to the cursor ("DRLI"),
// then the state's callback (its answer), or 0 without one.
int32_t ZR_DrawRubberLine(const API_Coord3D* cursor);

void ZR_FillPointInput(API_GetPointType* record, const char* prompt, const API_Neig* preset, const API_Coord3D* refA,
                       const API_Coord3D* refB, const ZR_List<int32_t>* filter, int16_t filterMode);
void ZR_FillLineInput(API_GetLineType* record, const API_Coord3D& start, const char* prompt, const API_Neig* preset,
                      uint8_t flag, const API_Coord3D* ref, const ZR_List<int32_t>* filter, int16_t filterMode);
void ZR_FillPolygonInput(API_GetPolyType* record, const API_Coord3D& start, int32_t method, const char* prompt,
                         const API_Neig* preset, uint8_t flag, const API_Coord3D* ref);

GSErrCode ZR_GetPoint(API_Coord3D* point, API_Neig* neig, const char* prompt, const API_Neig* preset,
                      const API_Coord3D* refA, const API_Coord3D* refB, const ZR_List<int32_t>* filter,
                      int16_t filterMode, API_FeedbackProc hostFeedback, ZR_FeedbackCallback stateCallback, bool reset);

// The arguments of the line's second click.
struct ZR_LineSecondClick {
  const char* prompt;
  const API_Neig* preset;
  uint8_t flag;
  const API_Coord3D* ref;
  const ZR_List<int32_t>* filter;
  int16_t filterMode;
  API_FeedbackProc hostFeedback;
  ZR_FeedbackCallback stateCallback;
};

GSErrCode ZR_GetLine(API_Coord3D* first, API_Coord3D* second, API_Neig* firstNeig, API_Neig* secondNeig,
                     const char* prompt, const API_Neig* preset, const API_Coord3D* refA, const API_Coord3D* refB,
                     const ZR_List<int32_t>* filter, int16_t filterMode, API_FeedbackProc hostFeedback,
                     ZR_FeedbackCallback stateCallback, const ZR_LineSecondClick& secondClick, bool reset);
