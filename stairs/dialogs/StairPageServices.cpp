/*
 * Writes dialog changes into the stair parameter lists and supplies texts, row heights and
 * accessory pictures to the pages. The settings writers go to the one edited stair while
 * multi_selection is null, else to the list of each selected stair. With several stairs, the
 * writers of single values and text lines check all lists before touching one, while the side and
 * segment writers go straight through them. The segment writers take their cells from
 * StairSegmentCells, which reads the shared railing state. Text arrays are rebuilt whole in a new
 * memory block. StairFillAccessoryList collects its entries first and sorts them by name
 * afterwards.
 */
#include "stairs/dialogs/StairPageServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "common/addon/ZR_Language.h"
#include "common/elements/ZR_Elements.h"
#include "common/files/ZR_FolderEnumeration.h"
#include "common/files/ZR_Location.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/pictures/ZR_Pictures.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APIErrors.h"
#include "host/api/APIParameters.h"
#include "host/api/APIWorkingUnits.h"
#include "host/api/HostOperations.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/CHText.h"
#include "host/gsroot/MemoryManager.h"
#include "stairs/dialogs/StairDialogs.h"
#include "stairs/model/StairSettings.h"
#include "stairs/shell/StairShell.h"

int16_t railing_side = 0;
// 1 makes StairSegmentCells take both sides, whatever railing_side says. Side 0 is the even cells
// and side 1 the odd ones.
int16_t railing_link = 0;
int32_t StairFlightsPageRows = 0;

namespace {

constexpr int32_t kRailingCells = 20;

// The lists the writers reach: the edited one, or each selected stair's.
std::vector<GSHandle> TargetLists() {
  std::vector<GSHandle> lists;
  // Empty for a single stair, so callers handle that case before asking. The handles returned are
  // the memos' own, not copies of the lists.
  if (StairDialogState.multi_selection == nullptr)
    return lists;
  const ZR_List<API_ElementMemo>& memos = *StairDialogState.multi_selection;
  for (int32_t i = 0; i < memos.GetCount(); ++i)
    lists.push_back(memos[i].params);
  return lists;
}

// A memo's list, names compared exactly, the error reset on each call.
ZR_ParamAccessor MemoAccessor(GSHandle params) { return ZR_ParamAccessor(params, true, true); }

// On several stairs: every list checked, then all written, or none with message 23.
int32_t WriteAllOrNone(const std::function<bool(ZR_ParamAccessor&)>& fits,
                       const std::function<void(ZR_ParamAccessor&)>& write) {
  // Two passes, because a list that does not fit may come after ones already written. -1 comes
  // back either way, as several lists have no single index, so callers cannot read success from
  // it.
  const std::vector<GSHandle> lists = TargetLists();
  for (GSHandle params : lists) {
    ZR_ParamAccessor accessor = MemoAccessor(params);
    if (!fits(accessor)) {
      StairShowError(kStairMsgUpdateFailed, 0);
      return -1;
    }
  }
  for (GSHandle params : lists) {
    ZR_ParamAccessor accessor = MemoAccessor(params);
    write(accessor);
  }
  return -1;
}

// Null when the name is missing or when the parameter is not of the asked array and text kind, so
// callers can use a non-null record without testing its kind again.
API_AddParType* Fitting(ZR_ParamAccessor& accessor, const char* name, bool isArray, bool isText) {
  const int32_t index = accessor.Find(name);
  if (index < 0)
    return nullptr;
  API_AddParType* record = accessor.RecordAt(index);
  return record != nullptr && accessor.CheckKind(*record, isArray, isText) ? record : nullptr;
}

// The zero-terminated UTF-16 cells of a text array, as many as its handle holds.
std::vector<std::u16string> ReadTextCells(GSHandle cells) {
  std::vector<std::u16string> out;
  if (cells == nullptr)
    return out;
  const auto* units = reinterpret_cast<const char16_t*>(*cells);
  const std::size_t count = static_cast<std::size_t>(BMGetHandleSize(cells)) / sizeof(char16_t);
  std::u16string current;
  // Each zero ends a cell, so A, B, zero, zero, C, zero gives "AB", an empty cell and "C".
  // Characters after the last zero are dropped.
  for (std::size_t i = 0; i < count; ++i) {
    if (units[i] == u'\0') {
      out.push_back(current);
      current.clear();
    } else {
      current.push_back(units[i]);
    }
  }
  return out;
}

// A new handle with the cells one after the other, each with its zero; null when it cannot be had.
GSHandle MakeTextCells(const std::vector<std::u16string>& cells) {
  // Counted with the zeros, in units and not in bytes: "AB" and an empty cell need 3 + 1 units,
  // which is 8 bytes.
  std::size_t units = 0;
  for (const std::u16string& cell : cells)
    units += cell.size() + 1;
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(units * sizeof(char16_t)), 0, 0);
  if (handle == nullptr)
    return nullptr;
  auto* out = reinterpret_cast<char16_t*>(*handle);
  for (const std::u16string& cell : cells) {
    std::copy(cell.begin(), cell.end(), out);
    out += cell.size();
    *out++ = u'\0';
  }
  return handle;
}

// Through the code page, as the accessor stores a text.
std::u16string Widen(const char* text) {
  std::u16string out;
  for (const char* c = text; *c != '\0'; ++c)
    out.push_back(API_CharToUniChar(*c));
  return out;
}

void SetSegmentNumberIn(ZR_ParamAccessor& accessor, const char* name, const std::vector<bool>& cells, double value) {
  // Found once; each cell then goes to the current parameter.
  const int32_t index = accessor.Find(name);
  if (index < 0)
    return;
  accessor.current = index;
  for (int32_t cell = 0; cell < kRailingCells; ++cell)
    if (cells[static_cast<std::size_t>(cell)])
      accessor.SetArrayDouble(nullptr, cell, -1, value);
}

void SetSegmentTextIn(ZR_ParamAccessor& accessor, const char* name, const std::vector<bool>& cells, const char* text) {
  API_AddParType* record = Fitting(accessor, name, true, true);
  // Only an array of exactly 20 cells is rewritten. Its dimensions are left as they are, so the
  // number of cells must not change either.
  if (record == nullptr || record->dim1 * record->dim2 != kRailingCells)
    return;
  std::vector<std::u16string> old = ReadTextCells(record->value.array);
  // Missing strings are filled up with empty ones, so that the indexing below stays inside the
  // vector.
  old.resize(kRailingCells);
  const std::u16string wide = Widen(text);
  for (int32_t cell = 0; cell < kRailingCells; ++cell)
    if (cells[static_cast<std::size_t>(cell)])
      old[static_cast<std::size_t>(cell)] = wide;
  // The new cells first: the parameter keeps its old ones when there is no memory for them.
  GSHandle made = MakeTextCells(old);
  if (made == nullptr)
    return;
  BMKillHandle(&record->value.array);
  record->value.array = made;
}

}  // namespace

// --- Settings writers ---------------------------------------------------------------------------------

int32_t StairSetNumber(const char* name, double value) {
  if (StairDialogState.multi_selection == nullptr)
    return StairDialogState.StairSettingsAccessor.SetDouble(name, value);
  return WriteAllOrNone([&](ZR_ParamAccessor& a) { return Fitting(a, name, false, false) != nullptr; },
                        [&](ZR_ParamAccessor& a) { a.SetDouble(name, value); });
}

int32_t StairSetArrayNumber(const char* name, int32_t cell, double value) {
  if (StairDialogState.multi_selection == nullptr)
    return StairDialogState.StairSettingsAccessor.SetArrayDouble(name, cell, -1, value);
  return WriteAllOrNone(
      [&](ZR_ParamAccessor& a) {
        const API_AddParType* record = Fitting(a, name, true, false);
        // The cell number counts through the whole array, so a 10 by 2 array takes 0 to 19. A cell
        // outside the array of one stair stops the write for all of them.
        return record != nullptr && cell >= 0 && cell < record->dim1 * record->dim2;
      },
      [&](ZR_ParamAccessor& a) { a.SetArrayDouble(name, cell, -1, value); });
}

int32_t StairSetText(const char* name, const char* text) {
  if (StairDialogState.multi_selection == nullptr)
    return StairDialogState.StairSettingsAccessor.SetString(name, text);
  // A null text counts as not fitting, so with several stairs selected it brings up the message
  // and nothing is written.
  return WriteAllOrNone([&](ZR_ParamAccessor& a) { return text != nullptr && Fitting(a, name, false, true) != nullptr; },
                        [&](ZR_ParamAccessor& a) { a.SetString(name, text); });
}

int32_t StairSetArrayText(const char* name, int32_t lineWidth, const char* text) {
  if (StairDialogState.multi_selection == nullptr)
    return StairWriteTextLines(StairDialogState.StairSettingsAccessor, name, lineWidth, text);
  // The arrays may differ in size from stair to stair, since StairWriteTextLines replaces the
  // cells and sets the dimensions from the lines.
  return WriteAllOrNone([&](ZR_ParamAccessor& a) { return text != nullptr && Fitting(a, name, true, true) != nullptr; },
                        [&](ZR_ParamAccessor& a) { StairWriteTextLines(a, name, lineWidth, text); });
}

void StairSetSideCells(const char* name, int32_t side, double value) {
  auto write = [&](ZR_ParamAccessor& accessor) {
    // The two sides alternate in the array: side 0 writes cells 0, 2 and so on to 18, side 1
    // writes 1, 3 and so on to 19. There is no check pass here; each list is written on its own.
    for (int32_t cell = side; cell < kRailingCells; cell += 2)
      accessor.SetArrayDouble(name, cell, -1, value);
  };
  if (StairDialogState.multi_selection == nullptr) {
    write(StairDialogState.StairSettingsAccessor);
    return;
  }
  for (GSHandle params : TargetLists()) {
    ZR_ParamAccessor accessor = MemoAccessor(params);
    write(accessor);
  }
}

std::vector<bool> StairSegmentCells() {
  bool left = railing_side == 0 || railing_link == 1;
  bool right = railing_side == 1 || railing_link == 1;
  // Editing single segments switches both sides off, so only the flagged cells remain. Otherwise
  // the flagged cells are added to those of the chosen side: with side 1, no link and segment 4
  // flagged, the result is cell 4 and all the odd ones.
  if (StairDialogState.segment_edit)
    left = right = false;
  std::vector<bool> cells(kRailingCells, false);
  const ZR_List<bool>& chosen = StairDialogState.selected_segments;
  for (int32_t cell = 0; cell < kRailingCells; ++cell) {
    // The selection may hold fewer entries than there are cells, so its length is tested before it
    // is read.
    const bool flagged = cell < chosen.GetCount() && chosen[cell];
    cells[static_cast<std::size_t>(cell)] = flagged || (cell % 2 == 0 ? left : right);
  }
  return cells;
}

void StairSetSegmentNumber(const char* name, double value) {
  const std::vector<bool> cells = StairSegmentCells();
  if (StairDialogState.multi_selection == nullptr) {
    SetSegmentNumberIn(StairDialogState.StairSettingsAccessor, name, cells, value);
    return;
  }
  for (GSHandle params : TargetLists()) {
    ZR_ParamAccessor accessor = MemoAccessor(params);
    SetSegmentNumberIn(accessor, name, cells, value);
  }
}

void StairSetSegmentText(const char* name, const char* text) {
  if (text == nullptr)
    return;
  const std::vector<bool> cells = StairSegmentCells();
  if (StairDialogState.multi_selection == nullptr) {
    SetSegmentTextIn(StairDialogState.StairSettingsAccessor, name, cells, text);
    return;
  }
  for (GSHandle params : TargetLists()) {
    ZR_ParamAccessor accessor = MemoAccessor(params);
    SetSegmentTextIn(accessor, name, cells, text);
  }
}

// --- Text lines ---------------------------------------------------------------------------------------

std::vector<std::string> StairSplitTextLines(const char* text, int32_t width) {
  // A null text gives no lines, an empty one gives a single empty line, and a width of 0 or less
  // breaks only at line ends.
  std::vector<std::string> lines;
  if (text == nullptr)
    return lines;
  const std::size_t length = std::strlen(text);
  std::string line;
  std::size_t at = 0;
  while (at < length) {
    const char c = text[at++];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && at < length && text[at] == '\n')
        ++at;
      lines.push_back(line);
      line.clear();
      continue;
    }
    line.push_back(c);
    if (width <= 0 || line.size() < static_cast<std::size_t>(width))
      continue;
    // A full line ends after its last space, when that is not its first character and a word goes on
    // past the width; scanning goes on after the space.
    const std::size_t space = line.rfind(' ');
    // With width 6, "one two three" first fills up as "one tw" while the word goes on. The line is
    // cut to "one " and the position goes back by 2 to the start of "two", so the lines become
    // "one ", "two " and "three".
    if (space != std::string::npos && space > 0 && at < length && text[at] != ' ') {
      at -= line.size() - (space + 1);
      line.resize(space + 1);
    }
    lines.push_back(line);
    line.clear();
  }
  // A break at the very end adds no empty line: "a" followed by a line end gives just "a".
  if (!line.empty() || lines.empty())
    lines.push_back(line);
  return lines;
}

int32_t StairWriteTextLines(ZR_ParamAccessor& accessor, const char* name, int32_t width, const char* text) {
  if (text == nullptr) {
    accessor.error = ZR_ParamAccessor::NullText;
    return -1;
  }
  const int32_t index = accessor.Find(name);
  if (index < 0)
    return -1;
  API_AddParType* record = accessor.RecordAt(index);
  if (record == nullptr || !accessor.CheckKind(*record, true, true))
    return -1;
  std::vector<std::u16string> cells;
  for (const std::string& line : StairSplitTextLines(text, width))
    cells.push_back(Widen(line.c_str()));
  // The new cells are built before the old ones are released, so a failed allocation leaves the
  // parameter intact. The dimensions have to change together with the block, since they state how
  // many cells it holds.
  GSHandle made = MakeTextCells(cells);
  if (made == nullptr) {
    accessor.error = ZR_ParamAccessor::NoMemory;
    return -1;
  }
  BMKillHandle(&record->value.array);
  record->value.array = made;
  record->dim1 = static_cast<int32_t>(cells.size());
  record->dim2 = 1;
  return index;
}

// --- Texts --------------------------------------------------------------------------------------------

namespace {

void SetEntry(int16_t dialId, int16_t item, int32_t entry) {
  DGSetItemText(dialId, item,
                ZR_GetLangString(static_cast<int16_t>(kStairDialogTextList + ZR_LanguageOffset), entry).GetText());
}

}  // namespace

void StairGeometryPageTexts(int16_t dialId) {
  SetEntry(dialId, 15, 22);
  SetEntry(dialId, 13, 23);
  SetEntry(dialId, 3, 24);
  if (StairTypeSettings.level_by_length == 0) {
    SetEntry(dialId, 9, 25);
  } else {
    DGDisableItem(dialId, 13);
    DGDisableItem(dialId, 14);
  }
}

void StairRailingPanelTexts(int16_t dialId) {
  for (int16_t item = 2; item <= 10; ++item)
    SetEntry(dialId, item, item + 34);
}

GSErrCode StairShowSizeUnit(int16_t dialId, int16_t item) {
  API_WorkingUnitPrefs units{0};
  const GSErrCode error = HostEnvironmentRequest(HostOps::FourCC("GPRF"), &units,
                                                 reinterpret_cast<void*>(static_cast<intptr_t>(API_PrefsKind_WorkingUnits)));
  if (error != NoError)
    return error;
  // Units 0 to 2 show "mm" and any other shows "Pt". After a failed request the item keeps its
  // text.
  DGSetItemText(dialId, item, units.lengthUnit >= 0 && units.lengthUnit <= 2 ? "mm" : "Pt");
  return NoError;
}

// --- Row heights --------------------------------------------------------------------------------------

void StairFlightsRiserUpdate(int16_t dialId, int16_t pageId) {
  ZR_ParamAccessor& params = StairDialogState.StairSettingsAccessor;
  // The flights page may hold edits that are not stored yet, so its rows and kinds are read from
  // the dialog. The general page only displays its rows, so there they come from the parameters.
  const bool flightsPage = pageId == kStairFlightsPageId;
  // The clamp keeps the item numbers inside the ten rows: an eleventh row would look for its count
  // in item 84, which is the height.
  const int32_t rows = std::clamp<int32_t>(
      flightsPage ? StairFlightsPageRows : static_cast<int32_t>(std::trunc(params.GetDouble("flight_number"))), 0, 10);
  std::vector<int32_t> counts;
  int32_t sum = 0;
  for (int32_t row = 0; row < rows; ++row) {
    const auto base = static_cast<int16_t>(8 * row);
    const int32_t kind = flightsPage ? DGPopUpGetSelected(dialId, static_cast<int16_t>(base + 3)) - 1
                                     : static_cast<int32_t>(std::trunc(params.GetArrayDouble("tipo_scala", row, -1)));
    const int32_t count = kind == 0 ? DGGetItemValLong(dialId, static_cast<int16_t>(base + 4)) : 1;
    counts.push_back(count);
    sum += count;
  }
  const double topValue = params.GetDouble("top_tread");
  const auto top = static_cast<int32_t>(std::isfinite(topValue) ? std::trunc(topValue) : 0.0);
  // A flight of 8, a landing and a flight of 8 add up to 17, and one more riser is added. A height
  // of 3.06 then gives 3.06 / 18 = 0.17 with a top of 0, or 3.06 / 17 = 0.18 with a top of 1. At
  // 0.17 the rows show 1.36, 0.17 and 1.36, one riser less than the height.
  const double riser = DGGetItemValDouble(dialId, 84) / static_cast<double>(sum - top + 1);
  DGSetItemValDouble(dialId, 86, riser);
  for (int32_t row = 0; row < rows; ++row)
    DGSetItemValDouble(dialId, static_cast<int16_t>(8 * row + 6), counts[static_cast<std::size_t>(row)] * riser);
}

// --- Accessories ----------------------------------------------------------------------------------------

void StairSortAccessoryEntries(std::vector<std::pair<std::string, DGUserData>>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return CHCompareTexts(a.first.c_str(), b.first.c_str(), CHCaseSensitive) < 0;
  });
}

void StairAddAccessoryEntry(int16_t dialId, int16_t item, const char* currentName, const char* path) {
  ZR_Location location;
  location.SetPath(path);
  if (location.IsFolder() || !ZR_String::EqualNoCase(location.GetExtension().GetText(), "gsm"))
    return;
  API_LibPart record{};
  if (!ZR_FindLibPartRecord(location.GetBaseName().GetText(), ZR_LibPartTypeObject, record))
    return;
  // The name is read while the record is still complete; the location that the lookup put into it
  // is released right after.
  const ZR_String name = ZR_GetLibPartName(record);
  delete record.location;
  record.location = nullptr;
  const int16_t position = static_cast<int16_t>(DGListViewGetItemCount(dialId, item) + 1);
  DGListViewInsertItem(dialId, item, position);
  DGListViewSetItemText(dialId, item, position, name.GetText());
  // The library index identifies the entry later, when sorting moves its text to another position.
  DGListViewSetItemUserData(dialId, item, position, record.index);
  DGListViewSetItemOwnerDraw(dialId, item, position, true);
  if (currentName != nullptr && CHCompareTexts(name.GetText(), currentName, CHCaseSensitive) == 0)
    DGListViewSelectItem(dialId, item, position);
}

GSErrCode StairFillAccessoryList(int16_t dialId, int16_t item, const char* currentName) {
  ZR_String folder = ZR_GetAddOnLocation(true).GetPath();
  folder += "/";
  folder += kStairLibraryFolder;
  folder += "/Accessories";
  DGSetItemText(dialId, 43, folder.GetText());
  // Drawing stays off while the list is rebuilt, so each way out below has to switch it on again.
  DGDisableDraw(dialId, item);
  while (DGListViewGetItemCount(dialId, item) > 0)
    DGListViewDeleteItem(dialId, item, 1);
  DGListViewSetViewMode(dialId, item, DG_LVVM_ICONS);
  DGListViewSetItemSize(dialId, item, 96, 96);
  DGListViewSetImageSize(dialId, item, 64, 64);
  ZR_Location where;
  where.SetPath(folder.GetText());
  if (!where.IsFolder()) {
    DGEnableDraw(dialId, item);
    return ZR_ERR_NOMEMORY;
  }
  ZR_List<ZR_Location> files;
  ZR_EnumerateFolder(folder.GetText(), nullptr, false, files);
  for (int32_t i = 0; i < files.GetCount(); ++i)
    StairAddAccessoryEntry(dialId, item, currentName, files[i].GetPath().GetText());

  // Sorted by name, the selection moving with its entry.
  const int16_t count = DGListViewGetItemCount(dialId, item);
  // Sorting rewrites texts and user data in place, so the selection is remembered by its user data
  // and not by its position. The test for a selection above 0 keeps an entry whose user data is 0
  // from being selected when nothing was.
  const int16_t selected = DGListViewGetSelected(dialId, item);
  std::vector<std::pair<std::string, DGUserData>> entries;
  DGUserData selectedData = 0;
  for (int16_t position = 1; position <= count; ++position) {
    char text[256] = {};
    DGListViewGetItemText(dialId, item, position, text, sizeof text);
    entries.emplace_back(text, DGListViewGetItemUserData(dialId, item, position));
    if (position == selected)
      selectedData = entries.back().second;
  }
  StairSortAccessoryEntries(entries);
  for (int16_t position = 1; position <= count; ++position) {
    const auto& [text, data] = entries[static_cast<std::size_t>(position - 1)];
    DGListViewSetItemText(dialId, item, position, text.c_str());
    DGListViewSetItemUserData(dialId, item, position, data);
    if (selected > 0 && data == selectedData)
      DGListViewSelectItem(dialId, item, position);
  }
  DGEnableDraw(dialId, item);
  DGRedrawItem(dialId, item);
  return NoError;
}

void StairDrawPartPreview(HDC dc, int16_t left, int16_t top, int16_t right, int16_t bottom, int32_t libIndex) {
  if (libIndex == 0 || dc == nullptr)
    return;
  ZR_Picture picture{};
  if (!ZR_LoadLibPartPreview(libIndex, picture))
    return;
  ZR_DrawDibFitted(ZR_DrawArea{dc, static_cast<int16_t>(right - left), static_cast<int16_t>(bottom - top), left, top},
                   picture);
  // The loaded picture data is this function's to release, and only after the drawing that reads
  // it.
  BMKillHandle(&picture.data);
}

void StairShowPartPreview(int32_t libIndex, int16_t dialId, int16_t item) {
  if (libIndex == 0)
    return;
  ZR_Picture picture{};
  if (!ZR_LoadLibPartPreview(libIndex, picture))
    return;
  ZR_BitmapLayout layout{};
  if (ZR_ReadBitmapLayout(picture.data, layout)) {
    // The old bitmap goes only once the new picture has proved readable. It is taken off the item
    // before it is deleted, so that the item does not refer to a deleted bitmap.
    if (auto* old = static_cast<HBITMAP>(DGGetItemImage(dialId, item)); old != nullptr) {
      DGSetItemImage(dialId, item, nullptr);
      DeleteObject(old);
    }
    DGSetItemImage(dialId, item,
                   CreateDIBitmap(nullptr, reinterpret_cast<const BITMAPINFOHEADER*>(layout.info), CBM_INIT, layout.pixels,
                                  layout.info, DIB_RGB_COLORS));
  }
  // CreateDIBitmap has copied the pixels into the new bitmap, so the source can go. The bitmap
  // itself stays with the item until a later call replaces and deletes it.
  BMKillHandle(&picture.data);
}
