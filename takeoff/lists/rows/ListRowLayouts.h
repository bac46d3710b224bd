#pragma once
// The second stage of a list: the group records of the model turned into list rows, with chapter,
// detail, subtotal and grand-total rows where the settings ask for them.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "takeoff/database/ListRows.h"
#include "takeoff/quantities/ListAmount.h"

class TakeoffData;

// The group records of the settings' list order (into the model's rows), then their list rows appended
// to listRows; counts (when given) receives the number of rows of each row group. firstRowOnly writes a
// group's key in its first row only (orders without chapters). Nothing for order -1.
void BuildListRows(TakeoffData& model, ZR_List<CListInfo>& listRows, ZR_List<int32_t>* counts, bool fullDescriptions,
                   bool firstRowOnly);
// Order modes 0, 2 and 4: one row group per key; firstRowOnly writes the key in a group's first row only.
void RowsByKey(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts, bool fullDescriptions,
               bool firstRowOnly);
// Order modes 1, 3 and 5: per key its chapters, each with its components and subtotals.
void RowsByKeyWithChapters(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts,
                           bool fullDescriptions);
// Order mode 6: every component of the first group record, with its measurement rows by the subtotals.
void RowsByCode(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts, bool fullDescriptions);
// Order mode 7: the chapters in code order, each with its components; a new row group per top chapter.
void RowsByCodeWithChapters(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts,
                            bool fullDescriptions);
// A subtotal row when partial totals and the total-cost column are both on; counter + 1 when added.
void AddSubtotalRow(ZR_List<CListInfo>& rows, int32_t& counter, const ZR_String& label, const ListAmount& total);
// The grand-total row when the total-cost column is on; it belongs to the last row group.
void AddGrandTotalRow(const TakeoffData& model, ZR_List<CListInfo>& rows, ZR_List<int32_t>* counts);

// The number of leaves of branch whose code is exactly that text; 0 for a branch that is not there.
class CBranch;
int32_t CountBranchLeavesWithCode(const ZR_List<CBranch>& tree, int32_t branch, const ZR_String& code);
