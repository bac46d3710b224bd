#pragma once
// What the survey add-on keeps while it runs and shares between its parts: the status of the last host
// call that reports through it, the pick tolerance of the room picker, the room part's library index,
// the room archive window's database, and the numbers of its string lists.
#include <cstdint>

#include "host/api/APIErrors.h"

// String lists; each is the base of five, one per language (add the language offset).
constexpr int16_t SurveyPromptList = 32600;
constexpr int16_t SurveyMessageList = 32610;
constexpr int16_t SurveyDialogTextList = 32620;

namespace SurveyPrompt {
constexpr int32_t ExternalCommand = 7;  // the name of every undoable step of the add-on
}  // namespace SurveyPrompt

namespace SurveyMessage {
constexpr int32_t TooManyPerimeters = 79;
constexpr int32_t ObjectParameters = 101;  // the room part lacks a parameter the add-on needs
constexpr int32_t NoMemory = 110;
}  // namespace SurveyMessage

// The room part's name, and the folder that holds it beside the add-on.
constexpr const char* RoomPartName = "Orvenna_ROOM";
constexpr const char* SurveyLibraryFolder = "LIBORVEN";

// The survey's own error answer of a failed read.
constexpr GSErrCode SurveyReadFailed = -7003;

struct SurveyState {
  GSErrCode lastStatus = NoError;
  // The plan distance within which a click picks a node, side or diagonal.
  double pickTolerance = 0.0;
  // The room part's index in the host's library; -1 while it is not found.
  int32_t roomPartIndex = -1;
  // The room archive window's database (a section window's two ids).
  int32_t archiveDatabaseId[2] = {0, 0};
};

extern SurveyState Survey;

// The add-on's language offset + 1, as the room objects store it (1 Italian ... 5 Spanish).
int32_t SurveyLanguageNumber();
