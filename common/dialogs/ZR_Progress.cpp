/*
 * Drives two kinds of modeless window for long operations: one with phases, a bar and an icon, and
 * a plain one with only a title. Open makes the object current and starts the dialog, whose
 * callback receives the object as user data, stores the dialog id, registers a palette control
 * function with the host and fills the items. Later calls write to the window through that id, and
 * the closing message sets it back to 0. The host's palette messages reach a window only through
 * the current pointers, so a window that is not current ignores them.
 */
#include "common/dialogs/ZR_Progress.h"

#include "common/addon/ZR_Language.h"
#include "common/addon/ZR_ResourceScope.h"
#include "host/api/APIPalette.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/Clock.h"

ZR_Progress ZR_TheProgress(false);
ZR_Progress* ZR_CurrentProgress = nullptr;

namespace {

constexpr int16_t kProgressDialog = 32739;
constexpr int16_t kNameItem = 1;
constexpr int16_t kPhaseItem = 2;
constexpr int16_t kBarItem = 3;
constexpr int16_t kIconItem = 4;
constexpr int32_t kPhaseEntry = 15;
constexpr int32_t kBarLimit = 32767;

// The bar's value for a value of a phase of size steps: scaled to 0..32767 above 32767 steps.
int32_t BarValue(int32_t value, int32_t size) {
  // Up to 32767 steps the value passes unchanged, and a size of 0 never reaches the division.
  // Above that it is scaled: 50000 of 100000 gives 50000 * 32767 / 100000 = 16383. The product
  // needs 64 bits because a value above 65538 would overflow 32.
  if (size <= kBarLimit)
    return value;
  return static_cast<int32_t>(static_cast<int64_t>(value) * kBarLimit / size);
}

}  // namespace

ZR_Progress::ZR_Progress(bool animate) {
  // Reset turns the animation on, so the argument must be stored after it.
  Reset();
  this->animate = animate;
}

// A window still open is closed too: its callbacks hold this object.
ZR_Progress::~ZR_Progress() {
  if (dialogId != 0 && DGIsDialogOpen(static_cast<int16_t>(dialogId)))
    DGModelessClose(static_cast<int16_t>(dialogId));
  Reset();
  if (ZR_CurrentProgress == this)
    ZR_CurrentProgress = nullptr;
}

// Only the fields are cleared and an open window is left alone, so the destructor and Close close
// the window first, while dialogId still names it.
void ZR_Progress::Reset() {
  dialogId = 0;
  userValue = 0;
  title = ZR_String();
  phaseNames.Clear();
  phaseSizes.Clear();
  phase = value = frame = 0;
  lastFrameTime = 0;
  animate = true;
  // The interval is one second in clock counts, so the icon changes at most about once a second.
  frameInterval = GS::clockManager.GetCountsPerSecond();
  const int16_t frames[4] = {32740, 32741, 32742, 32741};
  for (int k = 0; k < 4; ++k)
    pictures[k] = frames[k];
}

void ZR_Progress::AddPhaseNames(const ZR_List<ZR_String>& names) {
  for (int32_t i = 0; i < names.GetCount(); ++i)
    phaseNames.Insert(names[i], -1);
}

void ZR_Progress::AddPhaseSizes(const ZR_List<int32_t>& sizes) {
  for (int32_t i = 0; i < sizes.GetCount(); ++i)
    phaseSizes.Insert(sizes[i], -1);
}

void ZR_Progress::Open(bool animate) {
  this->animate = animate;
  // Set before the dialog opens, because the palette callback answers only for the current object
  // and is registered during the opening.
  ZR_CurrentProgress = this;
  // A window that is already open keeps its phase and value; only the animation flag and the
  // current pointer change.
  if (dialogId != 0 && DGIsDialogOpen(static_cast<int16_t>(dialogId)))
    return;
  int16_t opened = 0;
  {
    ZR_ResourceScope resources;
    opened = DGModelessInit(kProgressDialog, DialogCallback, reinterpret_cast<DGUserData>(this));
  }
  if (opened == 0)
    ZR_CurrentProgress = nullptr;
}

// Phases count from 1 and the lists from 0, so phase 2 reads entry 1. The opening already makes
// the first call, so an operation of three phases calls this twice more.
void ZR_Progress::NextPhase() {
  ++phase;
  value = 0;
  const int16_t dialId = static_cast<int16_t>(dialogId);
  ZR_String text = ZR_GetLangString(ZR_CommonStringList(), kPhaseEntry);
  text += " ";
  text += ZR_String::FromLong(phase, 0);
  text += "/";
  text += ZR_String::FromLong(phaseNames.GetCount(), 0);
  // A phase beyond the declared ones shows no name and an empty bar instead of reading past the lists.
  const bool declaredName = phase <= phaseNames.GetCount();
  DGSetItemText(dialId, kNameItem, declaredName ? phaseNames[phase - 1].GetText() : "");
  DGSetItemText(dialId, kPhaseItem, text.GetText());
  const int32_t size = phase <= phaseSizes.GetCount() ? phaseSizes[phase - 1] : 0;
  // The maximum follows the same limit as BarValue: 100000 steps give a bar of 32767, 200 steps a
  // bar of 200.
  DGSetItemMaxLong(dialId, kBarItem, size <= kBarLimit ? size : kBarLimit);
  DGSetItemValLong(dialId, kBarItem, BarValue(value, size));
  Animate();
}

void ZR_Progress::Step() {
  ++value;
  ShowValue();
}

void ZR_Progress::SetValue(int32_t newValue) {
  value = newValue;
  ShowValue();
}

void ZR_Progress::Advance(int32_t count) {
  value += count;
  ShowValue();
}

void ZR_Progress::Close() {
  if (dialogId != 0 && DGIsDialogOpen(static_cast<int16_t>(dialogId)))
    DGModelessClose(static_cast<int16_t>(dialogId));
  // This also drops the title, names and sizes, so the next run has to declare them again before
  // Open.
  Reset();
  ZR_CurrentProgress = nullptr;
}

void ZR_Progress::ShowValue() {
  const int32_t size = phase >= 1 && phase <= phaseSizes.GetCount() ? phaseSizes[phase - 1] : 0;
  DGSetItemValLong(static_cast<int16_t>(dialogId), kBarItem, BarValue(value, size));
  Animate();
}

void ZR_Progress::Animate() {
  if (!animate)
    return;
  const uint32_t now = GS::clockManager.GetCurrentCount();
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 it is 32.
  if (now - lastFrameTime <= frameInterval)
    return;
  frame = (frame + 1) % 4;
  DGSetItemIcon(static_cast<int16_t>(dialogId), kIconItem, pictures[frame]);
  lastFrameTime = GS::clockManager.GetCurrentCount();
}

int16_t ZR_Progress::DialogCallback(int16_t message, int16_t dialId, int16_t, intptr_t userData, intptr_t) {
  auto* progress = reinterpret_cast<ZR_Progress*>(userData);
  if (message == DG_MSG_INIT) {
    HostPaletteRegister(dialId, PaletteCallback, progress->userValue);
    // The id must be stored before NextPhase, which writes to the items through it; the counters
    // go to 0 first so that NextPhase arrives at phase 1.
    progress->dialogId = dialId;
    DGSetDialogTitle(dialId, progress->title.GetText());
    progress->phase = progress->value = progress->frame = 0;
    progress->lastFrameTime = GS::clockManager.GetCurrentCount();
    progress->NextPhase();
    DGSetDialogSize(dialId, 0, 246, 70);
  } else if (message == DG_MSG_CLOSE) {
    HostPaletteUnregister(dialId);
    // With the id at 0, later palette messages are ignored and Open can start a new window.
    progress->dialogId = 0;
  }
  return 0;
}

namespace {

// The host palette manager's messages for a palette: close, hide, show.
void ApplyPaletteMessage(int16_t dialId, int32_t message) {
  switch (message) {
    case APIPalMsg_Close: DGModelessClose(dialId); break;
    case APIPalMsg_Hide: DGHideModelessDialog(dialId); break;
    case APIPalMsg_Show: DGShowModelessDialog(dialId); break;
    default: break;
  }
}

}  // namespace

GSErrCode ZR_Progress::PaletteCallback(int32_t referenceId, int32_t message, intptr_t) {
  ZR_Progress* current = ZR_CurrentProgress;
  if (current == nullptr || current->dialogId == 0 || referenceId != current->dialogId)
    return NoError;
  ApplyPaletteMessage(static_cast<int16_t>(referenceId), message);
  return NoError;
}

// --- The progress palette --------------------------------------------------------------------------------

ZR_ProgressPalette* ZR_CurrentProgressPalette = nullptr;

namespace {

constexpr int16_t kProgressPaletteDialog = 32731;

GSErrCode ProgressPaletteControl(int32_t referenceId, int32_t message, intptr_t) {
  ZR_ProgressPalette* current = ZR_CurrentProgressPalette;
  if (current != nullptr && current->dialogId != 0 && referenceId == current->dialogId)
    ApplyPaletteMessage(static_cast<int16_t>(referenceId), message);
  return NoError;
}

}  // namespace

void ZR_ProgressPalette::Open(int16_t listId, int16_t entry, int32_t value) {
  // The caption and user value are stored before the dialog opens, because its callback reads them
  // on the opening message.
  captionListId = listId;
  captionEntry = entry;
  userValue = value;
  ZR_CurrentProgressPalette = this;
  if (dialogId != 0 && DGIsDialogOpen(dialogId))
    return;
  ZR_ResourceScope resources;
  // The callback has stored the id already; the returned value matters when the opening fails and
  // is 0.
  dialogId = DGModelessInit(kProgressPaletteDialog, ZR_ProgressPaletteCallback, reinterpret_cast<intptr_t>(this));
  if (dialogId == 0)
    ZR_CurrentProgressPalette = nullptr;
}

void ZR_ProgressPalette::Close() {
  if (dialogId != 0 && DGIsDialogOpen(dialogId))
    DGModelessClose(dialogId);
  dialogId = 0;
  userValue = 0;
  captionListId = 0;
  captionEntry = 0;
  // Closing a palette that is not the current one leaves the current one in place.
  if (ZR_CurrentProgressPalette == this)
    ZR_CurrentProgressPalette = nullptr;
}

int16_t ZR_ProgressPaletteCallback(int16_t message, int16_t dialId, int16_t, intptr_t userData, intptr_t) {
  auto* palette = reinterpret_cast<ZR_ProgressPalette*>(userData);
  if (message == DG_MSG_INIT) {
    palette->dialogId = dialId;
    HostPaletteRegister(dialId, ProgressPaletteControl, palette->userValue);
    DGSetDialogTitle(dialId, ZR_GetLangString(palette->captionListId, palette->captionEntry).GetText());
    DGSetDialogSize(dialId, 0, 200, 50);
  } else if (message == DG_MSG_CLOSE) {
    HostPaletteUnregister(dialId);
    palette->dialogId = 0;
  }
  return 0;
}
