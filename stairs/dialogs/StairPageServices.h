#pragma once
// What the pages of the stair settings dialog share: the writers that store an edited value into the
// stair being edited or into every selected stair, the writers of the 10 x 2 railing arrays by side or
// by chosen segment, the common texts of the geometry pages and the railing side panel, the size-unit
// label, the row heights of the flights pages, the accessory list and the part previews.
#include <cstdint>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamAccessor.h"
#include "host/dg/DG.h"
#include "host/dg/WinGDI.h"

// The railing side panel's choice: the side (0 left, 1 right) and whether both sides go together.
extern int16_t railing_side;
extern int16_t railing_link;

// Settings writers: on one stair the accessor's answer (the parameter's index, or -1). On several stairs
// every selected stair is checked first and then all are written, or none when one of them cannot take
// the value, which message 23 says once; the answer is then -1.
int32_t StairSetNumber(const char* name, double value);
int32_t StairSetArrayNumber(const char* name, int32_t cell, double value);
int32_t StairSetText(const char* name, const char* text);
int32_t StairSetArrayText(const char* name, int32_t lineWidth, const char* text);

// Cells side, side + 2 .. side + 18 of a railing array; on several stairs every list that has it.
void StairSetSideCells(const char* name, int32_t side, double value);
// The cells of the side or sides in force (or, while chosen segments are edited, those chosen); on
// several stairs every list that has the parameter.
void StairSetSegmentNumber(const char* name, double value);
void StairSetSegmentText(const char* name, const char* text);
// Which of the 20 cells the segment writers write now.
std::vector<bool> StairSegmentCells();

// The text cut into lines of at most `width` characters (a word crossing the width goes to the next
// line; line feeds, carriage returns and both together end a line and are dropped).
std::vector<std::string> StairSplitTextLines(const char* text, int32_t width);
// Stores the lines as the cells of a one-column text array; the parameter keeps its old value when the
// new one cannot be allocated (error 6). -1 for a null text (error 5), a missing or unfit parameter.
int32_t StairWriteTextLines(ZR_ParamAccessor& accessor, const char* name, int32_t width, const char* text);

void StairGeometryPageTexts(int16_t dialId);
void StairRailingPanelTexts(int16_t dialId);
// "mm" for the metric working units, "Pt" for the others; a refused request changes nothing and is the
// answer.
GSErrCode StairShowSizeUnit(int16_t dialId, int16_t item);
// The riser height (item 86) and each row's rise (item 8i + 6) of a flights page from its height
// (item 84): R = H / (sum of the rows' counts - "top_tread" + 1).
void StairFlightsRiserUpdate(int16_t dialId, int16_t pageId);
// The number of rows of the element list of the flights page; set by that page.
extern int32_t StairFlightsPageRows;

// The object parts of "Tremalto.Lib/Accessories" beside the add-on in the list view, by their own
// names, the current name selected; item 43 shows the folder. -7003 when the folder does not exist.
GSErrCode StairFillAccessoryList(int16_t dialId, int16_t item, const char* currentName);
// Takes one entry of the folder when it is a ".gsm" file that names a loaded object part.
void StairAddAccessoryEntry(int16_t dialId, int16_t item, const char* currentName, const char* path);
// The order of the list: stable, by the host's text comparison.
void StairSortAccessoryEntries(std::vector<std::pair<std::string, DGUserData>>& entries);

// The part's preview as the item's image: the image it showed is deleted, a device bitmap made from the
// preview takes its place. Nothing changes for index 0 or a part without a bitmap preview. The page that
// shows it deletes the last image when it closes (DGGetItemImage, DeleteObject).
void StairShowPartPreview(int32_t libIndex, int16_t dialId, int16_t item);
// The part's preview drawn fitted into the area; nothing for index 0, no context or no preview.
void StairDrawPartPreview(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int32_t libIndex);
