#pragma once
// The two ways the user gives the straightening its four point pairs, both kept in the project as
// objects of the add-on's library parts in "Vistrano.lib": four reference points ("Vistrano_COOR", each
// with its real co-ordinates) or one alignment object ("VN_triangle": a horizontal or vertical line, two
// triangulation points and five measured lengths). The palette commands that place and edit them, and
// the readers that turn a selection of them into point pairs.
#include <cstdint>

#include "facade/commands/AlignmentPairs.h"
#include "host/api/APICoord.h"
#include "host/api/APIElements.h"
#include "host/api/APIInput.h"

constexpr const char* kFacadeLibraryFolder = "Vistrano.lib";
constexpr const char* kPointPartName = "Vistrano_COOR";
constexpr const char* kAlignmentPartName = "VN_triangle";
constexpr const char* kFacadeObjectId = "VistranoObj";
constexpr int16_t kFacadePromptList = 32520;

// The host's defaults of an element type, their memo freed: the host's answer, after message 3 ("unable
// to read object's data") when it refuses.
GSErrCode FacadeElementDefaults(API_Element& element, int32_t type);

// A plan point with the prompt n of list 32520 + offset (none for 0): the host's answer (APIERR_CANCEL
// when the user cancelled, APIERR_BADPOINT for a point it cannot take).
GSErrCode InputPlanPoint(int32_t prompt, API_FeedbackProc feedback, API_Coord3D& point);

// The part's library index in "Vistrano.lib" (loading the folder, asking the user once); 0, or -1
// after message 40.
int32_t FindFacadeLibPart(const char* name, int32_t& index);
// 0 when both parts are found; 2 (only the point part missing), 31 (only the alignment part), 34
// (both), each after its messages.
int32_t FindReferenceLibParts(int32_t& pointPart, int32_t& alignmentPart);

// The plan points and real co-ordinates of the selected reference points, in selection order: count is
// every selected point whose parameters could be read, the first four fill the arrays. False when the
// selection cannot be read.
bool GatherReferencePoints(int32_t& count, API_Coord plan[4], API_Coord real[4], int32_t pointPart);
// The point pairs of the first selected alignment object: 0, 26 (unusable lengths) or -1 (none
// selected, or its parameters cannot be read).
int32_t AlignmentToPointPairs(API_Coord plan[4], API_Coord real[4], int32_t alignmentPart);

// The palette's commands.
// Four clicks place the points A..D; true when they were placed and the plan zoomed to them, so that
// their real co-ordinates are asked for next (heads of the four new objects out).
bool FacadeDefineKnownPoints(API_Elem_Head points[4]);
// The real co-ordinates of the four given points (mode 0) or of the four selected ones (mode 1).
void FacadeSetRealCoordinates(const API_Elem_Head* points, int32_t mode);
void FacadeDefineAlignment();
void FacadeModifyAlignment();

// Test hook: the alignment object's parameters, read into the record.
bool ReadAlignmentObject(const API_Element& element, AlignmentObject& object);
