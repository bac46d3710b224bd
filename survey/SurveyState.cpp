/*
 * Holds the survey's shared state and derives its one-based language number.
 */
#include "survey/SurveyState.h"

#include "common/addon/ZR_Language.h"

SurveyState Survey;

int32_t SurveyLanguageNumber() { return ZR_LanguageOffset + 1; }
