/*
 * Wraps host calls for the survey commands; each function stands alone, apart from the line
 * deletion, which reports a failed allocation through the list message. Host errors surface
 * differently: creating a layer leaves its status in the shared Survey state, deleting returns an
 * error code, and counting skips a fill that cannot be read.
 */
#include "survey/geometry/PlanElements.h"

#include <algorithm>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Attributes.h"
#include "common/elements/ZR_Elements.h"
#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "survey/SurveyState.h"

void SetInputCursor(API_GetPointType& record, int32_t kind) {
  int32_t* forms = record.cursorSet;
  switch (kind) {
    case 2:
      forms[0] = 12;
      std::fill(forms + 1, forms + 8, 14);
      break;
    case 3: std::fill(forms, forms + 8, 36); break;
    case 4:
      std::fill(forms, forms + 6, 1);
      forms[6] = 18;
      forms[7] = 19;
      break;
    case 5:
      forms[0] = 37;
      std::fill(forms + 1, forms + 8, 15);
      break;
    case 6: std::fill(forms, forms + 8, 12); break;
    default: std::fill(forms, forms + 8, 1); break;
  }
}

void ReportListMessage(int16_t listId, int32_t index) {
  ZR_String text = ZR_GetLangString(listId, index);
  HostReportWrite(text.GetText(), true);
}

int16_t CreateNamedLayer(const char* name) {
  int16_t index = 0;
  Survey.lastStatus = ZR_CreateLayer(name, 0, 1, &index, nullptr);
  // The index stays 0 unless the host call fills it in, so Survey.lastStatus tells whether the
  // answer can be used.
  return index;
}

int32_t DeleteLinesByGuid(int32_t count, const API_Guid* guids) {
  GSErrCode result = NoError;
  ZR_BeginUndoCommand(static_cast<int16_t>(SurveyPromptList + ZR_LanguageOffset), SurveyPrompt::ExternalCommand,
                      nullptr, false);
  // With a null list the loop does not run, but the undo command is still opened and closed and
  // the answer is NoError.
  for (int32_t i = 0; i < count && guids != nullptr; ++i) {
    API_Element line{};
    if (GSErrCode err = ZR_GetElementByGuid(&line, guids[i], APIElem::Line); err != NoError) {
      result = err;
      // One line that cannot be read does not stop the others; a later success does not clear the
      // error kept here.
      continue;
    }
    GSHandle heads = BMAllocateHandle(sizeof(API_Elem_Head), ALLCLEAR, 0);
    if (heads == nullptr) {
      ReportListMessage(static_cast<int16_t>(SurveyMessageList + ZR_LanguageOffset), SurveyMessage::NoMemory);
      result = APIERR_MEMFULL;
      // Leaves only the loop, because the undo command opened above must still be closed.
      break;
    }
    *reinterpret_cast<API_Elem_Head*>(*heads) = line.header;
    if (GSErrCode err = HostElementDelete(heads, 1); err != NoError)
      result = err;
    BMKillHandle(&heads);
  }
  ZR_EndUndoCommand();
  return result;
}

namespace {

bool IsPerimeterFill(const API_Element& fill, int16_t story, int16_t layer) {
  return fill.header.story == story && fill.header.layer == layer && fill.hatch.contPen == PerimeterFillMark;
}

}  // namespace

int32_t CountPerimeterFills(int16_t story, int16_t layer, int32_t* index) {
  int32_t slots = 0;
  if (HostElementGetCount(APIElem::Fill, &slots) != NoError)
    slots = 0;
  int32_t count = 0;
  for (int32_t i = 1; i <= slots; ++i) {
    bool passes = false;
    if (HostElementFilter(APIElem::Fill, i, 0, 0, &passes) != NoError || !passes)
      continue;
    API_Element fill{};
    if (ZR_GetElementByIndex(&fill, APIElem::Fill, i) != NoError || !IsPerimeterFill(fill, story, layer))
      continue;
    // The caller's index is written only on a match, so it keeps its old value when there is none.
    ++count;
    if (index != nullptr)
      *index = i;
  }
  if (count <= 1)
    return count;
  ZR_List<API_Element> selected;
  if (!ZR_ReadSelectedElements(selected, true, APIElem::Fill, false, false, 0))
    return count;
  int32_t selectedCount = 0;
  int32_t selectedIndex = 0;
  for (int32_t i = 0; i < selected.GetCount(); ++i)
    if (IsPerimeterFill(selected[i], story, layer)) {
      ++selectedCount;
      selectedIndex = selected[i].header.index;
    }
  if (selectedCount == 0)
    return count;
  // Replaces the index found by the scan. With three matching fills of which two are selected, the
  // answer is 2 and the index is that of the second selected one.
  if (index != nullptr)
    *index = selectedIndex;
  return selectedCount;
}
