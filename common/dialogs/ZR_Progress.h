#pragma once
// The small modeless window a long operation shows while it runs: the current phase's name, a line
// "Phase k/n" and a bar, optionally an animated icon. The caller declares the phases (one name and one
// number of steps each) before opening; at most one progress window is current at a time.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

class ZR_Progress {
public:
  explicit ZR_Progress(bool animate);
  ~ZR_Progress();
  ZR_Progress(const ZR_Progress&) = delete;
  ZR_Progress& operator=(const ZR_Progress&) = delete;

  // Dialog id 0, user value 0, empty title and phases, counters 0, animate set, the frame interval from
  // the host clock, the four icon frames.
  void Reset();
  // Appends a copy of every name, or every size.
  void AddPhaseNames(const ZR_List<ZR_String>& names);
  void AddPhaseSizes(const ZR_List<int32_t>& sizes);

  // Makes this object the current one and opens the window (dialog 32739 of the add-on) unless it is open
  // already; its opening makes the first phase current. Without a window the current object is none.
  void Open(bool animate);
  // The next phase: its name, "Phase k/n", the bar restarted at 0.
  void NextPhase();
  void Step();
  void SetValue(int32_t value);
  void Advance(int32_t count);
  // Closes the window when it is open, resets the object and clears the current one.
  void Close();

  int16_t GetDialogId() const { return static_cast<int16_t>(dialogId); }

  // Appended to by the caller before opening.
  ZR_List<ZR_String> phaseNames;
  ZR_List<int32_t> phaseSizes;
  ZR_String title;  // no text until set: the record is built while the library loads, without memory to spare
  int32_t userValue = 0;  // handed to the host's palette registration

private:
  static int16_t DialogCallback(int16_t message, int16_t dialId, int16_t item, intptr_t userData, intptr_t msgData);
  static GSErrCode PaletteCallback(int32_t referenceId, int32_t message, intptr_t param);
  void ShowValue();
  void Animate();

  int32_t dialogId = 0;
  int16_t pictures[4] = {};
  int32_t phase = 0;
  int32_t value = 0;
  int32_t frame = 0;
  bool animate = true;
  uint32_t lastFrameTime = 0;
  uint32_t frameInterval = 0;
};

// The add-on's own progress object, and the one whose window is current (null when none is).
extern ZR_Progress ZR_TheProgress;
extern ZR_Progress* ZR_CurrentProgress;

// A small modeless palette whose title tells the user to wait while a long command runs; registered
// with the host's palette manager while it is open. One palette is current at a time.
struct ZR_ProgressPalette {
  int16_t dialogId = 0;  // 0 while closed
  int32_t userValue = 0;  // handed to the host's palette manager
  int16_t captionListId = 0;
  int16_t captionEntry = 0;

  // Stores the values and becomes the current palette; opens dialog 32731 unless its dialog is open
  // already. When the host gives no dialog the current palette is none and the command goes on without.
  void Open(int16_t listId, int16_t entry, int32_t value);
  // Closes the dialog when it is open, clears every field and, when it is the current one, the current
  // palette.
  void Close();
};

extern ZR_ProgressPalette* ZR_CurrentProgressPalette;

// The palette's dialog callback: registers and titles it on opening, unregisters it on closing.
int16_t ZR_ProgressPaletteCallback(int16_t message, int16_t dialId, int16_t item, intptr_t userData, intptr_t msgData);
