/*
 * Interactive point and line input through the host. The fill functions turn optional arguments
 * into a cleared request record, and ZR_GetPoint and ZR_GetLine send such records and copy the
 * answer out on success. What the feedback functions need during an input travels in the shared
 * ZR_TheInputState, because a feedback call receives just the cursor. That state must therefore be
 * set before the request goes out, and ZR_GetLine updates it between its two clicks.
 */
#include "common/elements/ZR_Input.h"

#include <cstring>

ZR_InputState ZR_TheInputState = {{0, 0, 0}, {0, 0, 0}, 1, 1, {}, nullptr};

namespace {

using HostOps::FourCC;

void CopyPrompt(char (&to)[256], const char* prompt) {
  if (prompt != nullptr)
    std::strncpy(to, prompt, 255);  // at most 255 characters; the record was cleared
}

// Sets the filter flag and fills the filter: the listed kinds (mode -1 passed as 1), or the mode alone.
void FillFilter(bool& flag, API_NeigFilter& filter, const ZR_List<int32_t>* kinds, int16_t mode) {
  // A list, even an empty one, switches the filter on. Without a list, mode -1 means no filter:
  // neither branch runs and the flag keeps the false of the cleared record.
  if (kinds != nullptr) {
    flag = true;
    int32_t m = mode == -1 ? 1 : mode;
    // The mode is set up first, then the kinds are added to the same filter, one request for each.
    HostInterfaceRequest(FourCC("INFI"), &filter, &m);
    for (int32_t i = 0; i < kinds->GetCount(); ++i) {
      int32_t kind = (*kinds)[i];
      HostInterfaceRequest(FourCC("SNFI"), &filter, &kind);
    }
  } else if (mode != -1) {
    flag = true;
    int32_t m = mode;
    HostInterfaceRequest(FourCC("INFI"), &filter, &m);
  }
}

}  // namespace

void ZR_InputState::Reset() {
  startPoint = {0, 0, 0};
  secondPoint = startPoint;
  drawingCode = 1;
  secondCode = 1;
  for (double& r : reals)
    r = 0.0;
  // Dropping the callback keeps one from an earlier input from running during the next.
  feedback = nullptr;
}

// Meant to be passed as the host feedback of an input. It draws from the stored start point to the
// cursor, then hands the cursor to the state callback, whose result becomes the answer; without a
// callback the answer is 0.
int32_t ZR_DrawRubberLine(const API_Coord3D* cursor) {
  API_RubberLineInfo line{};
  line.c1 = ZR_TheInputState.startPoint;
  line.c2 = *cursor;
  line.drawFlags = ZR_TheInputState.drawingCode;
  HostInterfaceRequest(FourCC("DRLI"), &line, nullptr);
  return ZR_TheInputState.feedback != nullptr ? ZR_TheInputState.feedback(cursor) : 0;
}

void ZR_FillPointInput(API_GetPointType* record, const char* prompt, const API_Neig* preset, const API_Coord3D* refA,
                       const API_Coord3D* refB, const ZR_List<int32_t>* filter, int16_t filterMode) {
  // Clearing comes first: it leaves the change flags false for arguments not given and supplies
  // the terminator that CopyPrompt relies on.
  std::memset(record, 0, sizeof *record);
  CopyPrompt(record->prompt, prompt);
  if (preset != nullptr) {
    record->defaultNeig = *preset;
    record->changeDefaultNeig = true;
  }
  // The reference points work as a pair; one given alone is ignored.
  if (refA != nullptr && refB != nullptr) {
    record->refPoint[0] = *refA;
    record->refPoint[1] = *refB;
    record->changeRefPoints = true;
  }
  FillFilter(record->changeFilter, record->filter, filter, filterMode);
}

void ZR_FillLineInput(API_GetLineType* record, const API_Coord3D& start, const char* prompt, const API_Neig* preset,
                      uint8_t flag, const API_Coord3D* ref, const ZR_List<int32_t>* filter, int16_t filterMode) {
  std::memset(record, 0, sizeof *record);
  record->drawFlag = flag != 0;
  // The start is copied into the record, so the line's fixed end does not depend on the shared
  // state.
  record->startCoord = start;
  CopyPrompt(record->prompt, prompt);
  if (preset != nullptr) {
    record->defaultNeig = *preset;
    record->changeDefaultNeig = true;
  }
  if (ref != nullptr) {
    record->refPoint = *ref;
    record->changeRefPoint = true;
  }
  FillFilter(record->changeFilter, record->filter, filter, filterMode);
}

// Same pattern as the line record, but with an input method and without an element filter.
void ZR_FillPolygonInput(API_GetPolyType* record, const API_Coord3D& start, int32_t method, const char* prompt,
                         const API_Neig* preset, uint8_t flag, const API_Coord3D* ref) {
  std::memset(record, 0, sizeof *record);
  record->method = method;
  record->flag258 = flag != 0;
  record->startCoord = start;
  CopyPrompt(record->prompt, prompt);
  if (preset != nullptr) {
    record->defaultNeig = *preset;
    record->changeDefaultNeig = true;
  }
  if (ref != nullptr) {
    record->refPoint = *ref;
    record->changeRefPoint = true;
  }
}

GSErrCode ZR_GetPoint(API_Coord3D* point, API_Neig* neig, const char* prompt, const API_Neig* preset,
                      const API_Coord3D* refA, const API_Coord3D* refB, const ZR_List<int32_t>* filter,
                      int16_t filterMode, API_FeedbackProc hostFeedback, ZR_FeedbackCallback stateCallback, bool reset) {
  // The reset has to precede the new callback, or it would wipe it. Without a reset, and with a
  // null callback, the earlier feedback stays in force.
  if (reset)
    ZR_TheInputState.Reset();
  if (stateCallback != nullptr)
    ZR_TheInputState.feedback = stateCallback;
  *point = {0, 0, 0};
  *neig = API_Neig{};
  API_GetPointType record;
  ZR_FillPointInput(&record, prompt, preset, refA, refB, filter, filterMode);
  GSErrCode err = HostInterfaceRequest(FourCC("IPOI"), &record, reinterpret_cast<void*>(hostFeedback));
  // On an error the outputs keep the zero values set above.
  if (err == NoError) {
    *point = record.pos;
    *neig = record.neig;
  }
  return err;
}

GSErrCode ZR_GetLine(API_Coord3D* first, API_Coord3D* second, API_Neig* firstNeig, API_Neig* secondNeig,
                     const char* prompt, const API_Neig* preset, const API_Coord3D* refA, const API_Coord3D* refB,
                     const ZR_List<int32_t>* filter, int16_t filterMode, API_FeedbackProc hostFeedback,
                     ZR_FeedbackCallback stateCallback, const ZR_LineSecondClick& secondClick, bool reset) {
  *second = {0, 0, 0};
  *secondNeig = API_Neig{};
  // The second pair was cleared beforehand, so a failed first click leaves all four outputs
  // zeroed.
  GSErrCode err = ZR_GetPoint(first, firstNeig, prompt, preset, refA, refB, filter, filterMode, hostFeedback,
                              stateCallback, reset);
  if (err != NoError)
    return err;
  // The rubber line starts at the first click, so the point is stored after that click and before
  // the second request. It is needed only when a feedback function will run.
  if (secondClick.hostFeedback != nullptr)
    ZR_TheInputState.startPoint = *first;
  // With no callback for the second click, the one already in the state goes on serving it.
  if (secondClick.stateCallback != nullptr)
    ZR_TheInputState.feedback = secondClick.stateCallback;
  API_GetLineType record;
  ZR_FillLineInput(&record, *first, secondClick.prompt, secondClick.preset, secondClick.flag, secondClick.ref,
                   secondClick.filter, secondClick.filterMode);
  err = HostInterfaceRequest(FourCC("ILIN"), &record, reinterpret_cast<void*>(secondClick.hostFeedback));
  // If the second click fails, the first point and its neig keep their values while the second
  // pair stays zeroed, so the caller must go by the error code.
  if (err != NoError)
    return err;
  *second = record.pos;
  *secondNeig = record.neig;
  return NoError;
}
