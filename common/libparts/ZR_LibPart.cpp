/*
 * Finds library parts through the host, copies their sections out and writes sections into new or
 * existing parts; it also looks after the loaded library folders and the element tools' defaults.
 * Data travels as ZR_LibPartSection values, whose header type decides whether the handle is
 * treated as a parameter list or as plain bytes. A new part goes through HostLibPartCreate,
 * ZR_WriteLibPartSections and HostLibPartSave, in that order. API_LibPart records carry a
 * heap-allocated location object, so each function either hands it on with the record or releases
 * it through DeleteLocation.
 */
#include "common/libparts/ZR_LibPart.h"

#include <cstring>
#include <vector>

#include "common/elements/ZR_Elements.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "host/gsroot/UniString.h"
#include "host/io/Location.h"

namespace {

// The section type whose data contains further handles. Copying, freeing, reading and writing all
// branch on it; other types are handled as one flat block of bytes.
constexpr int32_t kParamSection = HostOps::FourCC("PARD");

// A parameter list's arrays belong to its records, so a list is copied and freed with them.
void DisposeParamList(GSHandle& params) {
  if (params == nullptr)
    return;
  // The arrays are freed first because their handles are stored inside the list's own block. The
  // list comes in by reference so that BMKillHandle works on the caller's variable.
  API_AddParType* records = API_AddParRecords(params);
  for (int32_t i = 0, n = API_AddParCount(params); i < n; ++i)
    if (API_AddParIsArray(records[i]) && records[i].value.array != nullptr)
      BMKillHandle(&records[i].value.array);
  BMKillHandle(&params);
}

// The source must not be null: its size is read and its block dereferenced unchecked. Null comes
// back when the allocation fails, and since the source is not yet locked at that point there is
// nothing to undo.
GSHandle CopyBytes(GSConstHandle source) {
  GSSize size = BMGetHandleSize(source);
  GSHandle copy = BMAllocateHandle(size, 0, 0);
  if (copy == nullptr)
    return nullptr;
  // The lock keeps the source block in place while memcpy reads through *source. The former state
  // is put back afterwards, so a handle the caller had locked stays locked. The const_cast serves
  // the state calls; the bytes are not changed.
  int32_t state = BMModifyHandleState(const_cast<GSHandle>(source), BMLockHandle);
  if (size > 0)
    std::memcpy(*copy, *source, static_cast<std::size_t>(size));
  BMModifyHandleState(const_cast<GSHandle>(source), BMRestoreHandle, state);
  return copy;
}

GSHandle CopyParamList(GSConstHandle source) {
  GSHandle copy = CopyBytes(source);
  if (copy == nullptr)
    return nullptr;
  // After the byte copy the records still point to the source's arrays. The loop replaces each
  // such handle with a copy, so that both lists can be freed independently.
  API_AddParType* records = API_AddParRecords(copy);
  int32_t n = API_AddParCount(copy);
  for (int32_t i = 0; i < n; ++i) {
    if (!API_AddParIsArray(records[i]) || records[i].value.array == nullptr)
      continue;
    GSHandle cells = CopyBytes(records[i].value.array);
    if (cells == nullptr) {
      // Records from i onwards still hold the source's handles and must be cleared, or
      // DisposeParamList would free arrays that belong to the source. With arrays in records 2, 5
      // and 7 and a failure at 5, records 5 and 7 are cleared and the copy made for 2 is freed.
      for (int32_t j = i; j < n; ++j)
        if (API_AddParIsArray(records[j]))
          records[j].value.array = nullptr;
      DisposeParamList(copy);
      return nullptr;
    }
    records[i].value.array = cells;
  }
  return copy;
}

// Clearing the pointer makes a second call harmless. ZR_ResaveLibPart relies on this, as
// ZR_CreateLibPart has already released the location when it fails.
void DeleteLocation(API_LibPart& record) {
  delete record.location;
  record.location = nullptr;
}

// The "GLIB" answer; every entry's location object is destroyed here.
struct LibraryEntries {
  std::vector<ZR_Location> paths;
  // Index into paths of the folder the host marks; users check its range before they apply it.
  int32_t marked = 0;
};

GSErrCode ReadLibraryEntries(LibraryEntries& out) {
  API_LibraryList list{};
  GSErrCode err = HostEnvironmentRequest(HostOps::FourCC("GLIB"), &list, nullptr);
  if (err != NoError)
    return err;
  // Stays null when the host returns no entry block, and both loops below then do nothing even if
  // count is above zero.
  auto* infos = list.entries != nullptr ? reinterpret_cast<API_LibraryInfo*>(*list.entries) : nullptr;
  // The host's answer is given back whole also when the memory for a path runs out midway.
  struct Answer {
    API_LibraryList& list;
    API_LibraryInfo* infos;
    ~Answer() {
      for (int32_t i = 0; i < list.count && infos != nullptr; ++i)
        delete infos[i].location;
      // The block goes after the location objects, because it stores the pointers to them.
      BMKillHandle(&list.entries);
    }
  } answer{list, infos};
  for (int32_t i = 0; i < list.count && infos != nullptr; ++i) {
    ZR_Location path;
    if (infos[i].location != nullptr)
      path.SetFromIOLocation(*infos[i].location);
    // An entry without a location still adds an empty path, so positions in paths match the host's
    // numbering and the marked index stays valid.
    out.paths.push_back(path);
  }
  out.marked = list.markedIndex;
  return NoError;
}

}  // namespace

// --- ZR_LibPartSection --------------------------------------------------------------------------------

ZR_LibPartSection& ZR_LibPartSection::operator=(const ZR_LibPartSection& other) {
  // Without this test FreeData would destroy the very data that is about to be copied.
  if (this == &other)
    return *this;
  FreeData();
  // The header changes between the two data steps on purpose: FreeData needs the old type to free
  // the old handle, and SetData needs the new type to choose the kind of copy.
  header = other.header;
  a = other.a;
  b = other.b;
  SetData(other.data, false);
  return *this;
}

ZR_LibPartSection::~ZR_LibPartSection() {
  // The header says how the data is freed, so it goes last.
  FreeData();
  header = {};
  a = b = 0.0;
}

bool ZR_LibPartSection::IsParamSection() const { return header.sectType == kParamSection; }

// Chooses the way of freeing from header.sectType, so the type must not be changed while data is
// held. A parameter list freed as plain bytes would leave its arrays behind.
void ZR_LibPartSection::FreeData() {
  if (IsParamSection())
    DisposeParamList(data);
  else if (data != nullptr)
    BMKillHandle(&data);
}

// The header must be set before this call. The old data is freed first, so source must not be the
// section's own handle. If the copy fails, data is left null and nothing else reports it.
void ZR_LibPartSection::SetData(GSConstHandle source, bool) {
  FreeData();
  if (source == nullptr)
    return;
  data = IsParamSection() ? CopyParamList(source) : CopyBytes(source);
}

// --- Lookup ------------------------------------------------------------------------------------------

void ZR_SetLibPartRecordName(API_LibPart& record, const char* name) {
  // A null name counts as an empty one. The limit is counted in UTF-16 units and leaves room for
  // the NUL, which the memcpy takes along: a name of 5 units copies 6, or 12 bytes.
  std::u16string units = GS::UniString(name != nullptr ? name : "").Units();
  units.resize(std::min<std::size_t>(units.size(), API_LibPartNameLen - 1));
  std::memcpy(record.docu_UName, units.c_str(), (units.size() + 1) * sizeof(char16_t));
}

GSErrCode ZR_SearchLibPart(const char* name, int32_t type, API_LibPart& record) {
  record = API_LibPart{};
  record.typeID = static_cast<API_LibTypeID>(type);
  ZR_SetLibPartRecordName(record, name);
  GSErrCode err = HostLibPartSearch(&record);
  if (err != NoError)
    return err;
  if (record.missingDef) {
    DeleteLocation(record);
    return ZR_ERR_NOMEMORY;
  }
  return NoError;
}

bool ZR_FindLibPartRecord(const char* name, int32_t type, API_LibPart& record) {
  std::string cut(name != nullptr ? name : "");
  // Without a dot, find gives npos and substr keeps the whole name. With several dots the first
  // one counts: "a.b.gsm" becomes "a".
  cut = cut.substr(0, cut.find('.'));
  return ZR_SearchLibPart(cut.c_str(), type, record) == NoError;
}

// The record serves just to obtain the index, so its location is released on both outcomes.
int32_t ZR_FindLibPart(const char* name, int32_t type) {
  API_LibPart record{};
  if (!ZR_FindLibPartRecord(name, type, record)) {
    DeleteLocation(record);
    return -1;
  }
  DeleteLocation(record);
  return record.index;
}

bool ZR_FindLibPartIndex(const char* name, int32_t type, int32_t& index) {
  index = ZR_FindLibPart(name, type);
  return index != -1;
}

// False covers a host refusal as well as a part whose definition is missing. The location is
// already released then, so callers can return without cleaning up.
bool ZR_GetLibPartRecord(int32_t index, API_LibPart& record) {
  record = API_LibPart{};
  record.index = index;
  if (HostLibPartGet(&record) != NoError) {
    DeleteLocation(record);
    return false;
  }
  if (record.missingDef) {
    DeleteLocation(record);
    return false;
  }
  return true;
}

bool ZR_IsLibPartPresent(int32_t index) {
  API_LibPart record{};
  bool present = ZR_GetLibPartRecord(index, record);
  DeleteLocation(record);
  return present;
}

// False also when the part exists but its record has no location; out is left as it was in every
// failing case.
bool ZR_GetLibPartLocation(int32_t index, ZR_Location& out) {
  API_LibPart record{};
  if (!ZR_GetLibPartRecord(index, record))
    return false;
  bool found = record.location != nullptr;
  if (found)
    out.SetFromIOLocation(*record.location);
  DeleteLocation(record);
  return found;
}

bool ZR_GetLibPartParams(int32_t index, GSHandle* params, double* a, double* b, int32_t* count) {
  return HostLibPartGetParams(index, a, b, count, params) == NoError;
}

// --- Library folders ---------------------------------------------------------------------------------

bool ZR_GetLibraryList(ZR_List<ZR_Location>& out) {
  out.Clear();
  LibraryEntries entries;
  if (ReadLibraryEntries(entries) != NoError)
    return false;
  for (const ZR_Location& path : entries.paths)
    out.Insert(path, -1);
  // Index 0 is already in front and needs no move. The upper bound guards against an index outside
  // the list.
  if (entries.marked > 0 && entries.marked < out.GetCount())
    out.Move(entries.marked, 0);
  return true;
}

// When the marked index lies outside the entries, out keeps its value and the answer is still
// NoError.
GSErrCode ZR_GetLibraryLocation(ZR_Location& out) {
  LibraryEntries entries;
  GSErrCode err = ReadLibraryEntries(entries);
  if (err != NoError)
    return err;
  if (entries.marked >= 0 && entries.marked < static_cast<int32_t>(entries.paths.size()))
    out = entries.paths[static_cast<std::size_t>(entries.marked)];
  return NoError;
}

// Called at first use and by the menu dispatcher with "Glendomar.lib" and checkLoaded set.
bool ZR_AddLibraryIfMissing(const char* fileName, bool checkLoaded) {
  // The folder beside the add-on, joined with the host's own separator.
  IO::Location folder;
  ZR_GetAddOnLocation(true).ToIOLocation(folder);
  if (folder.AppendName(fileName) != NoError)
    return false;
  ZR_Location path;
  path.SetFromIOLocation(folder);
  // If the list of loaded folders cannot be read, the code goes on and asks the host to add the
  // folder.
  if (checkLoaded) {
    ZR_List<ZR_Location> loaded;
    if (ZR_GetLibraryList(loaded)) {
      for (int32_t i = loaded.GetCount() - 1; i >= 0; --i) {
        // Either match is enough: the same full path, or the same last component, both ignoring
        // case. A library of that name loaded from another place therefore counts as present.
        if (ZR_String::EqualNoCase(loaded[i].GetPath().GetText(), path.GetPath().GetText()) ||
            ZR_String::EqualNoCase(loaded[i].GetFileName().GetText(), fileName))
          return true;
      }
    }
  }
  // With no such folder on disk there is nothing to add, and that is not treated as a failure.
  // True therefore does not prove that the library is loaded.
  if (!path.IsFolder())
    return true;
  return HostEnvironmentRequest(HostOps::FourCC("ALIB"), &folder, nullptr) == NoError;
}

// --- Sections ----------------------------------------------------------------------------------------

bool ZR_GetLibPartSections(int32_t index, ZR_List<ZR_LibPartSection>& out) {
  out.Clear();
  int32_t count = 0;
  GSHandle headers = nullptr;
  if (HostLibPartGetSectionList(index, &count, &headers) != NoError)
    return false;
  double a = 0.0;
  double b = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    // The header is copied out, and *headers dereferenced anew in each round, because the block
    // behind a handle may move during the host calls in between.
    API_LibPartSection header = reinterpret_cast<const API_LibPartSection*>(*headers)[i];
    ZR_LibPartSection section;
    section.header = header;
    if (header.sectType == kParamSection) {
      GSHandle params = nullptr;
      if (HostLibPartGetParams(index, &a, &b, nullptr, &params) != NoError)
        continue;  // a parameter section that cannot be read is left out
      // SetData makes a deep copy, so the host's list can be freed right after it.
      section.SetData(params, true);
      HostLibPartParamsFree(&params);
      section.a = a;
      section.b = b;
    } else {
      GSHandle data = nullptr;
      // An unreadable section of another type stays in the list with its header and null data,
      // unlike an unreadable parameter section. ZR_WriteLibPartSections later skips it.
      if (HostLibPartGetSection(index, &header, &data) == NoError) {
        section.SetData(data, true);
        BMKillHandle(&data);
      }
      // These are the sizes from the last parameter section read so far. With the order 2DSC,
      // PARD, COMP and sizes 1.0 and 2.0, the 2DSC entry gets 0.0 and 0.0 and the COMP entry 1.0
      // and 2.0.
      section.a = a;
      section.b = b;
    }
    out.Insert(section, -1);
  }
  BMKillHandle(&headers);
  return true;
}

bool ZR_FindLibPartSection(int32_t index, const char* type, ZR_LibPartSection& out, GSErrCode* error) {
  if (error != nullptr)
    *error = NoError;
  ZR_List<ZR_LibPartSection> sections;
  // The result is not needed: when the host refuses, the list is empty and the search ends as not
  // found.
  ZR_GetLibPartSections(index, sections);
  int32_t wanted = 0;
  // Packs up to four characters with the first in the highest byte: "PARD" becomes 0x50415244. A
  // shorter text is not padded, so "2D" gives 0x3244. The shift is done unsigned to keep it clear
  // of signed overflow.
  for (int i = 0; i < 4 && type != nullptr && type[i] != '\0'; ++i)
    wanted = static_cast<int32_t>((static_cast<uint32_t>(wanted) << 8) | static_cast<unsigned char>(type[i]));
  for (int32_t i = 0; i < sections.GetCount(); ++i) {
    if (sections[i].header.sectType != wanted)
      continue;
    // The out section takes the data handle over.
    out.FreeData();
    out.header = sections[i].header;
    out.a = sections[i].a;
    out.b = sections[i].b;
    out.data = sections[i].data;
    // Without this the list's destructor would free the handle that out now holds.
    sections[i].data = nullptr;
    return true;
  }
  if (error != nullptr)
    *error = ZR_ERR_NOMEMORY;
  return false;
}

// --- Writing -----------------------------------------------------------------------------------------

bool ZR_WriteLibPartSections(const API_LibPart&, const ZR_List<ZR_LibPartSection>& sections, GSConstHandle params,
                             const double* a, const double* b, bool descriptionsFlag, const void* descriptions,
                             int32_t descriptionsSize) {
  // Stops at the first failure with the earlier sections already written; ZR_CreateLibPart then
  // does not save the part.
  for (int32_t i = 0; i < sections.GetCount(); ++i) {
    const ZR_LibPartSection& section = sections[i];
    if (!section.IsParamSection()) {
      if (section.data == nullptr)
        continue;
      if (HostLibPartSectionNew(&section.header) != NoError)
        return false;
      int32_t state = BMModifyHandleState(section.data, BMLockHandle);
      GSErrCode written = HostLibPartSectionWrite(*section.data, BMGetHandleSize(section.data));
      BMModifyHandleState(section.data, BMRestoreHandle, state);
      // The section is closed even after a failed write, so that it does not stay open. Both
      // results are checked only afterwards.
      GSErrCode closed = HostLibPartSectionEnd();
      if (written != NoError || closed != NoError)
        return false;
      continue;
    }
    GSHandle built = nullptr;
    GSConstHandle list = params != nullptr ? params : section.data;
    // The two sizes are chosen independently, so a caller may override A and keep the section's B.
    if (HostLibPartParamsToSection(list, a != nullptr ? *a : section.a, b != nullptr ? *b : section.b, &built) != NoError)
      return false;
    GSErrCode err = NoError;
    if (descriptionsFlag) {
      std::vector<unsigned char> block(ZR_ParamDescriptionsSize, 0);
      block[0] = 1;
      block[2] = 1;
      err = HostLibPartSetParamDescriptions(built, block.data(), ZR_ParamDescriptionsSize);
    } else if (descriptions != nullptr) {
      err = HostLibPartSetParamDescriptions(built, descriptions, descriptionsSize);
    }
    if (err == NoError)
      err = HostLibPartSectionAdd(&section.header, built);
    // Freed before err is looked at, so the handle goes on success and on failure alike.
    BMKillHandle(&built);
    if (err != NoError)
      return false;
  }
  return true;
}

bool ZR_CreateLibPart(API_LibPart& record, const ZR_List<ZR_LibPartSection>& sections, GSConstHandle params,
                      const double* a, const double* b, bool descriptionsFlag, const void* descriptions,
                      int32_t* index, int32_t descriptionsSize) {
  // Set up front, so that each failing path leaves -1 behind.
  if (index != nullptr)
    *index = -1;
  int32_t on = 1;
  int32_t off = 0;
  HostEnvironmentRequest(HostOps::FourCC("OWLP"), &on, nullptr);
  GSErrCode created = HostLibPartCreate(&record);
  // Switched off before the create result is examined; otherwise a failed create would leave
  // overwriting on for later host operations.
  HostEnvironmentRequest(HostOps::FourCC("OWLP"), &off, nullptr);
  if (created != NoError) {
    DeleteLocation(record);
    return false;
  }
  // Saving is attempted only once all sections have been written.
  if (ZR_WriteLibPartSections(record, sections, params, a, b, descriptionsFlag, descriptions, descriptionsSize) &&
      HostLibPartSave(&record) == NoError) {
    if (index != nullptr)
      *index = record.index;
    return true;
  }
  DeleteLocation(record);
  return false;
}

bool ZR_CreateLibPartFrom(int32_t sourceIndex, const ZR_Location& target, const ZR_List<ZR_LibPartSection>& sections,
                          bool flag1, bool flag2, const char* name, const char* parentText, bool setParent,
                          GSConstHandle params, const double* a, const double* b, bool descriptionsFlag,
                          const void* descriptions, int32_t* index, int32_t descriptionsSize) {
  API_LibPart source{};
  if (!ZR_GetLibPartRecord(sourceIndex, source))
    return false;
  // Just the plain values of the source record are used below, so its location can go at once.
  DeleteLocation(source);

  API_LibPart record{};
  record.typeID = API_LibType_Object;
  record.ownerID = source.ownerID;
  record.version = source.version;
  record.isTemplate = flag1;
  record.isPlaceable = flag2;
  ZR_Location folder = target;
  if (name != nullptr && *name != '\0') {
    ZR_SetLibPartRecordName(record, name);
  } else {
    // The name has to be taken before the last component is cut off. A target ending in
    // Lib/Chair.gsm gives the name "Chair" and the folder Lib.
    ZR_SetLibPartRecordName(record, folder.GetBaseName().GetText());
    folder.CutLastComponent();
  }
  if (setParent) {
    // Without a parent text the source part's own ID becomes the parent. At most API_UniqueIDLen -
    // 1 characters are taken, which leaves space for the NUL.
    const char* parent = parentText != nullptr && *parentText != '\0' ? parentText : source.ownUnID;
    std::size_t n = strnlen(parent, API_UniqueIDLen - 1);
    std::memcpy(record.parentUnID, parent, n);
    record.parentUnID[n] = '\0';
  }
  // ZR_CreateLibPart deletes this object when it fails, so the failing branch below just returns;
  // on success it is deleted here.
  record.location = new IO::Location();
  folder.ToIOLocation(*record.location);
  if (!ZR_CreateLibPart(record, sections, params, a, b, descriptionsFlag, descriptions, index, descriptionsSize))
    return false;
  DeleteLocation(record);
  return true;
}

bool ZR_UpdateLibPartSection(int32_t index, const ZR_LibPartSection& section, const void* descriptions,
                             int32_t descriptionsSize) {
  if (!section.IsParamSection())
    return HostLibPartSectionUpdate(index, &section.header, section.data) == NoError;
  // The record is fetched only to make sure that the part exists and has its definition before the
  // parameters are built.
  API_LibPart record{};
  if (!ZR_GetLibPartRecord(index, record))
    return false;
  DeleteLocation(record);
  GSHandle built = nullptr;
  if (HostLibPartParamsToSection(section.data, section.a, section.b, &built) != NoError)
    return false;
  GSErrCode err = NoError;
  if (descriptions != nullptr)
    err = HostLibPartSetParamDescriptions(built, descriptions, descriptionsSize);
  if (err == NoError)
    err = HostLibPartSectionUpdate(index, &section.header, built);
  BMKillHandle(&built);
  return err == NoError;
}

// --- Tool defaults -----------------------------------------------------------------------------------

GSErrCode ZR_SetToolLibPartDefaults(int32_t index, GSHandle params, const API_Element* element,
                                    const API_Element* mask, int32_t type, int32_t variation) {
  API_Element defaults{};
  API_Element changeMask{};
  API_ElementMemo memo{};

  API_ToolBoxItem item{};
  if (GSErrCode err = HostEnvironmentRequest(HostOps::FourCC("GTBX"), &item, nullptr); err != NoError)
    return err;
  // The host is asked to switch only when another tool or variation is current.
  if (item.typeID != type || item.variationID != variation) {
    API_ToolBoxItem wanted{type, variation};
    if (GSErrCode err = HostEnvironmentRequest(HostOps::FourCC("STBX"), &wanted, nullptr); err != NoError)
      return err;
  }
  // Reached after the switch, so a call without part and element still makes the tool current.
  if (index == -1 && element == nullptr)
    return NoError;

  if (GSErrCode err = ZR_GetElementAndMemo(&defaults, &memo, type, variation); err != NoError) {
    HostElementMemoFree(&memo);
    return err;
  }
  if (element != nullptr) {
    defaults = *element;
    // The caller's element may come from another tool, so its type and variation are overwritten
    // with the requested ones.
    defaults.header.typeID = type;
    defaults.header.variationID = variation;
    if (mask != nullptr)
      changeMask = *mask;
    else
      std::memset(&changeMask, 0xFF, sizeof(changeMask));
  }
  bool callersParams = false;
  if (index >= 0) {
    if (params != nullptr) {
      // The memo's own list is freed before the caller's takes its place, since nothing would
      // refer to it afterwards.
      DisposeParamList(memo.params);
      memo.params = params;
      callersParams = true;
    }
    // Reads the caller's list if one was given, else the tool's present parameters. Names are
    // matched without regard to case, and a missing A or B gives 0.0.
    ZR_ParamAccessor accessor(memo.params, false, true);
    double a = accessor.GetDouble("A");
    double b = accessor.GetDouble("B");
    switch (type) {
      case APIElem::Window:
      case APIElem::Door:
      case APIElem::Zone:
        defaults.object.libInd = index;
        API_ELEMENT_MASK_SET(changeMask, object, libInd);
        break;
      case APIElem::Object:
      case APIElem::Lamp:
        defaults.object.libInd = index;
        // These types keep their sizes in the element too, so A and B are copied there and their
        // mask bits set along with the part index.
        defaults.object.xRatio = a;
        defaults.object.yRatio = b;
        API_ELEMENT_MASK_SET(changeMask, object, libInd);
        API_ELEMENT_MASK_SET(changeMask, object, xRatio);
        API_ELEMENT_MASK_SET(changeMask, object, yRatio);
        break;
      default: break;
    }
  }
  GSErrCode err = HostElementChangeDefaults(&defaults, &memo, &changeMask);
  // The caller's handle is taken out again before the memo goes.
  if (callersParams)
    memo.params = nullptr;
  HostElementMemoFree(&memo);
  return err;
}

bool ZR_ResaveLibPart(const char* name, uint8_t flag) {
  API_LibPart record{};
  if (!ZR_FindLibPartRecord(name, ZR_LibPartTypeObject, record))
    return false;
  ZR_List<ZR_LibPartSection> sections;
  bool saved = false;
  if (ZR_GetLibPartSections(record.index, sections)) {
    // The found record is used again for the create, so the new part gets the same name and type.
    // Null params and sizes make each parameter section use its own.
    record.isTemplate = flag != 0;
    saved = ZR_CreateLibPart(record, sections, nullptr, nullptr, nullptr, true, nullptr, nullptr);
  }
  DeleteLocation(record);
  return saved;
}
