#pragma once
// Library parts: finding the add-ons' own parts by name, reading their sections, creating new parts
// from sections, the host's list of library folders, and the element tools' default part. A thin layer
// over the host's library operations that owns what the host hands out (location objects, section and
// header handles, memos) and frees it on every path. -7003 (ZR_ERR_NOMEMORY) also stands for a part or
// section that is not usable: a definition missing, a section not found.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/files/ZR_Location.h"
#include "host/glue/HostCalls.h"

// One section of a library part: the host's 12-byte header, the default sizes A and B (for the
// parameter section), and a data handle it owns: the parameter list for "PARD", else the raw bytes.
class ZR_LibPartSection {
public:
  ZR_LibPartSection() = default;
  ZR_LibPartSection(const ZR_LibPartSection& other) { *this = other; }
  ZR_LibPartSection& operator=(const ZR_LibPartSection& other);
  ~ZR_LibPartSection();

  // A copy of the bytes in a new handle of its own (a parameter list gets deep copies of its arrays); a
  // null handle leaves the section without data. The flag makes no difference.
  void SetData(GSConstHandle source, bool flag);
  // Frees the data handle.
  void FreeData();
  bool IsParamSection() const;

  API_LibPartSection header{};
  double a = 0.0;
  double b = 0.0;
  GSHandle data = nullptr;
};

constexpr int32_t ZR_LibPartTypeObject = 4;

// --- Lookup ------------------------------------------------------------------------------------------
void ZR_SetLibPartRecordName(API_LibPart& record, const char* name);
// Clears the record, sets type and name and asks the host; a part whose definition is missing answers
// -7003 (its location object deleted). On 0 the record's location object is the caller's.
GSErrCode ZR_SearchLibPart(const char* name, int32_t type, API_LibPart& record);
// The name is cut at its first '.' ("tmpCL.gsm" is searched as "tmpCL").
bool ZR_FindLibPartRecord(const char* name, int32_t type, API_LibPart& record);
// The part's index, or -1.
int32_t ZR_FindLibPart(const char* name, int32_t type);
bool ZR_FindLibPartIndex(const char* name, int32_t type, int32_t& index);
// On true the record's location object is the caller's.
bool ZR_GetLibPartRecord(int32_t index, API_LibPart& record);
bool ZR_IsLibPartPresent(int32_t index);
bool ZR_GetLibPartLocation(int32_t index, ZR_Location& out);
// The part's default parameters (a new handle the caller frees) and sizes; null outputs are skipped.
bool ZR_GetLibPartParams(int32_t index, GSHandle* params, double* a, double* b, int32_t* count);

// --- Library folders ---------------------------------------------------------------------------------
// The loaded folders, the one the host marks first.
bool ZR_GetLibraryList(ZR_List<ZR_Location>& out);
// The folder the host marks.
GSErrCode ZR_GetLibraryLocation(ZR_Location& out);
// Makes sure the folder `fileName` beside the add-on is among the host's libraries (see the source).
bool ZR_AddLibraryIfMissing(const char* fileName, bool checkLoaded);

// --- Sections ----------------------------------------------------------------------------------------
// The part's sections in the host's order; false only when the host refuses the header list.
bool ZR_GetLibPartSections(int32_t index, ZR_List<ZR_LibPartSection>& out);
// The first section of the type ("PARD", "2DSC" ...); error (when given) 0, or -7003 when there is none.
bool ZR_FindLibPartSection(int32_t index, const char* type, ZR_LibPartSection& out, GSErrCode* error);

// --- Writing -----------------------------------------------------------------------------------------
// The parameter descriptions block that descriptionsFlag asks for.
constexpr int32_t ZR_ParamDescriptionsSize = 3200;

// Writes the sections into the part being created. The parameter section is built from params (else the
// section's own list) with the sizes a and b (else the section's), then completed with the descriptions:
// with descriptionsFlag a block of 3200 zero bytes whose first and third bytes are 1, else the caller's
// block of descriptionsSize bytes when given.
bool ZR_WriteLibPartSections(const API_LibPart& record, const ZR_List<ZR_LibPartSection>& sections, GSConstHandle params,
                             const double* a, const double* b, bool descriptionsFlag, const void* descriptions,
                             int32_t descriptionsSize = ZR_ParamDescriptionsSize);
// Creates, writes and saves a part with overwriting on for the create only. On false the record's
// location object is deleted; on true it holds the new part's file and is the caller's.
bool ZR_CreateLibPart(API_LibPart& record, const ZR_List<ZR_LibPartSection>& sections, GSConstHandle params,
                      const double* a, const double* b, bool descriptionsFlag, const void* descriptions,
                      int32_t* index, int32_t descriptionsSize = ZR_ParamDescriptionsSize);
// A part made from the source part's header values: named `name`, or when that is empty after the
// target's base name (the target then naming its file, the part going into its folder).
bool ZR_CreateLibPartFrom(int32_t sourceIndex, const ZR_Location& target, const ZR_List<ZR_LibPartSection>& sections,
                          bool flag1, bool flag2, const char* name, const char* parentText, bool setParent,
                          GSConstHandle params, const double* a, const double* b, bool descriptionsFlag,
                          const void* descriptions, int32_t* index, int32_t descriptionsSize = ZR_ParamDescriptionsSize);
// Replaces one section of an existing part ("PARD": its parameters with the section's A and B).
bool ZR_UpdateLibPartSection(int32_t index, const ZR_LibPartSection& section, const void* descriptions,
                             int32_t descriptionsSize = ZR_ParamDescriptionsSize);

// --- Tool defaults -----------------------------------------------------------------------------------
// Makes the element tool of the type and variation current and gives it the part (and the parameters)
// as its defaults; the caller's parameter handle stays the caller's.
GSErrCode ZR_SetToolLibPartDefaults(int32_t index, GSHandle params, const API_Element* element,
                                    const API_Element* mask, int32_t type, int32_t variation);

// Stores the object part of that name again from its own sections (a new file in its place), its first
// flag byte set to `flag`; false when it is not found or cannot be read or written.
bool ZR_ResaveLibPart(const char* name, uint8_t flag);
