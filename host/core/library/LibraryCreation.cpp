// Library-part sections and creation, and the requests on the library list: "GLIB" (the loaded
// folders), "ALIB" (add a folder) and "OWLP" (the overwrite setting of part creation).
//
// The binary parameter section ('PARD') that the host builds and reads back is its own form:
//   8 bytes A, 8 bytes B (little-endian doubles), a 4-byte little-endian length n, n bytes of the
//   parameter list in the description form (JSON), then the parameter descriptions block, if any.
#include <algorithm>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/project/Project.h"
#include "host/gsroot/UniString.h"
#include "host/io/Location.h"
#include "host/io/WholeFile.h"
#include "host/core/project/LibraryJson.h"

namespace HostCore {

namespace {

using namespace LibraryStore;

// The most significant byte becomes the first character: 0x50415244 gives "PARD". The unsigned
// cast keeps the shift free of sign extension.
std::string TypeText(int32_t code) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i)
    text[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<uint32_t>(code) >> (24 - 8 * i)) & 0xFF);
  return text;
}

// The reverse of TypeText for four characters: "PARD" gives 0x50415244. Going through unsigned
// char keeps bytes above 127 from spilling into the higher ones.
int32_t TypeCode(const std::string& text) {
  uint32_t code = 0;
  for (char c : text)
    code = (code << 8) | static_cast<unsigned char>(c);
  return static_cast<int32_t>(code);
}

// Lowest byte first, whatever the machine's own order: 300 in 4 bytes becomes 2C 01 00 00.
void PutLE(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Starts at the highest byte and shifts down to the lowest, undoing PutLE. The caller must make
// sure that `at + bytes` lies within the text.
uint64_t GetLE(const std::string& in, std::size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return value;
}

// The list always starts at offset 20. With "[]" as the list and no descriptions the section has
// 22 bytes, and bytes 16 to 19 hold the number 2.
std::string BuildParamSection(const std::string& list, double a, double b, const std::string& descriptions) {
  std::string bytes;
  PutLE(bytes, std::bit_cast<uint64_t>(a), 8);
  PutLE(bytes, std::bit_cast<uint64_t>(b), 8);
  PutLE(bytes, list.size(), 4);
  bytes += list;
  bytes += descriptions;
  return bytes;
}

// Reads a binary parameter section an add-on hands back; false when it is not one.
bool ParseParamSection(const std::string& bytes, Part& part) {
  // 20 is the fixed head: two 8-byte sizes and the 4-byte length. The subtraction in the length
  // test below relies on this check, as it would wrap for a shorter text.
  if (bytes.size() < 20)
    return false;
  uint64_t length = GetLE(bytes, 16, 4);
  if (length > bytes.size() - 20)
    return false;
  // The list is parsed into a local value and the part is written only after that succeeded, so a
  // refused section leaves the part unchanged.
  JsonValue list;
  if (!ParametersFromText(bytes.substr(20, length), list))
    return false;
  part.a = std::bit_cast<double>(GetLE(bytes, 0, 8));
  part.b = std::bit_cast<double>(GetLE(bytes, 8, 8));
  part.parameters = std::move(list);
  // Whatever follows the list is the descriptions block. In a 30-byte section with a list of 2
  // bytes it is the 8 bytes from offset 22; with nothing left it is empty.
  part.descriptions = bytes.substr(20 + length);
  return true;
}

// Copies the bytes, so the handle stays with the caller. A null handle reads as an empty text,
// which is fine for an ordinary section but too short for a parameter section.
std::string HandleBytes(GSConstHandle data) {
  if (data == nullptr)
    return {};
  return std::string(*data, static_cast<std::size_t>(BMGetHandleSize(data)));
}

// Returns null when no memory can be had. Empty content still gives a handle, with no copy made.
GSHandle NewHandle(const std::string& bytes) {
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
  if (handle != nullptr && !bytes.empty())
    std::memcpy(*handle, bytes.data(), bytes.size());
  return handle;
}

// The part being created, from HostLibPartCreate to HostLibPartSave.
struct Creation {
  Part part;
  std::string folder;
  int32_t replaces = 0;  // index of the part of that name, when overwrite was on
  // Holds a section from HostLibPartSectionNew to HostLibPartSectionEnd. While it is set, another
  // section cannot be started or added and the part cannot be saved.
  std::optional<Section> open;
};

// There is one creation at a time for the whole host; an empty optional means that none has been
// started.
std::optional<Creation>& Pending() {
  static std::optional<Creation> pending;
  return pending;
}

// Puts a finished section into the part; a parameter section becomes its parameters.
GSErrCode AddSection(Creation& creation, Section section) {
  Part& part = creation.part;
  if (section.type == kParamSectionType) {
    if (!ParseParamSection(section.bytes, part))
      return APIERR_BADPARS;
    // The content now lives in the part's sizes, parameters and descriptions, and
    // HostLibPartGetSection rebuilds the bytes from them. The section stays in the list only to
    // mark its place.
    section.bytes.clear();
    // Earlier parameter sections are removed, so the part has just one and it takes the place of
    // the last one handed in.
    part.sections.erase(std::remove_if(part.sections.begin(), part.sections.end(),
                                       [](const Section& s) { return s.type == kParamSectionType; }),
                        part.sections.end());
  }
  part.sections.push_back(std::move(section));
  return NoError;
}

// Writes the description beside its target and renames it into place; a failure is told to the user
// with the file and the system's reason, and the part in the library stays as it was.
bool WriteDescription(const std::string& path, const Part& part) {
  if (std::string error = IO::WriteWhole(path, PartToJson(part).Dump(2) + '\n'); !error.empty()) {
    Journal(error);
    return false;
  }
  return true;
}

// Returns a 0-based index, unlike part numbers, and -1 when the exact path text is not there, so 0
// is a valid find.
int32_t FolderIndex(const std::string& path) {
  const auto& folders = TheLibrary().folders;
  for (std::size_t i = 0; i < folders.size(); ++i)
    if (folders[i].path == path)
      return static_cast<int32_t>(i);
  return -1;
}

// The host marks the folder added last: the one the user's latest library change brought in.
GSErrCode LibraryList(void* par1, void*) {
  if (par1 == nullptr)
    return APIERR_BADPARS;
  auto& list = *static_cast<API_LibraryList*>(par1);
  // Works on copies because each part refers to its folder by index; sorting the library's own
  // list would attach parts to the wrong folders.
  std::vector<Folder> folders;
  for (const Folder& folder : TheLibrary().folders)
    if (!folder.unlisted)
      folders.push_back(folder);
  std::stable_sort(folders.begin(), folders.end(),
                   [](const Folder& a, const Folder& b) { return a.position < b.position; });
  int32_t count = static_cast<int32_t>(folders.size());
  // ALLCLEAR zeroes the block, so fields not filled below read as zero.
  GSHandle entries = BMAllocateHandle(static_cast<GSSize>(count * sizeof(API_LibraryInfo)), ALLCLEAR, 0);
  if (entries == nullptr)
    return APIERR_MEMFULL;
  auto* infos = reinterpret_cast<API_LibraryInfo*>(*entries);
  for (int32_t i = 0; i < count; ++i)
    infos[i].location = new IO::Location(IO::Location::FromNative(folders[static_cast<std::size_t>(i)].path));
  list.count = count;
  list.entries = entries;
  // After the sort the highest position is last. With no listed folder the count is 0 and the
  // index becomes -1.
  list.markedIndex = count - 1;
  return NoError;
}

// A folder already in the list is not read twice.
GSErrCode AddLibrary(void* par1, void*) {
  if (par1 == nullptr)
    return APIERR_BADPARS;
  std::string path = static_cast<const IO::Location*>(par1)->ToNative();
  if (FolderIndex(path) >= 0)
    return NoError;
  std::string error;
  // A refused folder leaves the library as it was; the reason goes to the journal, since the
  // request can return only a code.
  if (!AddLibraryFolder(path, error)) {
    Journal("library folder refused " + error);
    return APIERR_BADPARS;
  }
  return NoError;
}

GSErrCode OverwriteSetting(void* par1, void*) {
  if (par1 == nullptr)
    return APIERR_BADPARS;
  // Any non-zero number switches the setting on. HostLibPartCreate reads it when a part is
  // started, so a change afterwards does not affect the part already under way.
  bool on = *static_cast<const int32_t*>(par1) != 0;
  TheLibrary().overwrite = on;
  Journal(std::string("library overwrite ") + (on ? "on" : "off"));
  return NoError;
}

// Runs during static initialisation. The reset drops a half-made part, so that it cannot be
// continued in the next session.
const bool registered =
    (RegisterRequest(RequestKind::Environment, HostOps::FourCC("GLIB"), LibraryList),
     RegisterRequest(RequestKind::Environment, HostOps::FourCC("ALIB"), AddLibrary),
     RegisterRequest(RequestKind::Environment, HostOps::FourCC("OWLP"), OverwriteSetting),
     RegisterSessionReset([] { Pending().reset(); }), true);

}  // namespace

bool LibraryOverwriteOn() { return LibraryStore::TheLibrary().overwrite; }

std::string LibraryPartDescriptions(int32_t index) {
  const LibraryStore::Part* part = LibraryStore::PartAt(index);
  // An index outside the list gives the same empty text as a part without descriptions.
  return part != nullptr ? part->descriptions : std::string();
}

int32_t LibraryStore::StorePart(Part part, const std::string& folder, int32_t replaces, std::string& file) {
  file = (std::filesystem::path(folder) / part.fileName).string();
  // The file is written before the library is touched, so a failed write returns 0 with folders
  // and parts unchanged. `file` holds the intended path in either case.
  if (!WriteDescription(file, part))
    return 0;
  Library& library = TheLibrary();
  int32_t folderIndex = FolderIndex(folder);
  if (folderIndex < 0) {
    library.folders.push_back({folder});
    folderIndex = static_cast<int32_t>(library.folders.size() - 1);
  }
  // Must be set before the part is moved into the list below.
  part.folder = static_cast<std::size_t>(folderIndex);
  int32_t index = replaces;
  // The name may have been taken since the part was started.
  if (index == 0)
    index = FindLibraryPart(part.name);
  // A replaced part keeps its number, so indices held elsewhere now lead to the new part: 5
  // overwrites `parts[4]`. Otherwise the part goes to the end, and in a list of 7 it becomes
  // number 8.
  if (index != 0) {
    library.parts[static_cast<std::size_t>(index - 1)] = std::move(part);
  } else {
    library.parts.push_back(std::move(part));
    index = static_cast<int32_t>(library.parts.size());
  }
  return index;
}

}  // namespace HostCore

using namespace HostCore;
using namespace HostCore::LibraryStore;

HOST_CORE_OPERATION(HostLibPartGetSectionList, (int32_t libInd, int32_t* count, GSHandle* sections)) {
  const Part* part = PartAt(libInd);
  if (part == nullptr || part->missing)
    return APIERR_BADID;
  if (count == nullptr || sections == nullptr)
    return APIERR_BADPARS;
  GSHandle headers = BMAllocateHandle(static_cast<GSSize>(part->sections.size() * sizeof(API_LibPartSection)), ALLCLEAR, 0);
  if (headers == nullptr)
    return APIERR_MEMFULL;
  auto* records = reinterpret_cast<API_LibPartSection*>(*headers);
  for (std::size_t i = 0; i < part->sections.size(); ++i) {
    // Sections keep their type as text, while the record wants the packed code. The headers follow
    // the order of the part's sections.
    records[i].sectType = TypeCode(part->sections[i].type);
    records[i].subIdent = static_cast<int16_t>(part->sections[i].subIdent);
  }
  *count = static_cast<int32_t>(part->sections.size());
  *sections = headers;
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartGetSection, (int32_t libInd, const API_LibPartSection* section, GSHandle* data)) {
  const Part* part = PartAt(libInd);
  if (part == nullptr || part->missing)
    return APIERR_BADID;
  if (section == nullptr || data == nullptr)
    return APIERR_BADPARS;
  std::string type = TypeText(section->sectType);
  for (const Section& s : part->sections) {
    // Type and sub-identifier must both match, and the first section that fits is returned.
    if (s.type != type || s.subIdent != section->subIdent)
      continue;
    // The parameter section is put together from the part's current values, because its stored
    // bytes are empty.
    std::string bytes = type == kParamSectionType ? BuildParamSection(part->parameters.Dump(), part->a, part->b, part->descriptions)
                                                  : s.bytes;
    *data = NewHandle(bytes);
    return *data != nullptr ? NoError : APIERR_MEMFULL;
  }
  return APIERR_BADID;
}

HOST_CORE_OPERATION(HostLibPartCreate, (const API_LibPart* part)) {
  if (part == nullptr || part->location == nullptr || part->location->IsEmpty() || part->docu_UName[0] == u'\0')
    return APIERR_BADPARS;
  Creation creation;
  Part& made = creation.part;
  made.name = GS::UniString(part->docu_UName, static_cast<uint32_t>(std::char_traits<char16_t>::length(part->docu_UName))).ToUtf8();
  made.fileName = made.name + ".gsm";
  // A type outside the range from window to label is stored as an object.
  made.type = part->typeID >= API_LibType_Window && part->typeID <= API_LibType_Label ? part->typeID : API_LibType_Object;
  made.identity.assign(part->ownUnID, strnlen(part->ownUnID, API_UniqueIDLen));
  made.subtype.assign(part->parentUnID, strnlen(part->parentUnID, API_UniqueIDLen));
  made.isTemplate = part->isTemplate;
  made.isPlaceable = part->isPlaceable;
  made.ownerID = part->ownerID;
  made.version = part->version;
  made.parameters = JsonValue::EmptyArray();
  // The location names the part's folder, or its own file inside it.
  std::filesystem::path target(part->location->ToNative());
  // "lib/Sign.GSM" gives the folder "lib" and keeps the file name "Sign.GSM". For plain "lib" a
  // part named "Sign" is written to "Sign.gsm" there.
  if (Lowered(target.extension().string()) == ".gsm") {
    made.fileName = target.filename().string();
    target = target.parent_path();
  }
  std::error_code ec;
  // The folder must already exist; it is not created here.
  if (!std::filesystem::is_directory(target, ec))
    return APIERR_BADPARS;
  creation.folder = target.string();
  creation.replaces = FindLibraryPart(made.name);
  if (creation.replaces != 0 && !TheLibrary().overwrite)
    return APIERR_NAMEALREADYUSED;
  // Reached only after every check, so a refused call leaves an earlier unfinished part in place,
  // while a successful one discards it. Nothing is on disk until HostLibPartSave.
  Pending() = std::move(creation);
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartSectionNew, (const API_LibPartSection* section)) {
  if (section == nullptr)
    return APIERR_BADPARS;
  if (!Pending() || Pending()->open)
    return APIERR_GENERAL;
  Pending()->open = Section{TypeText(section->sectType), section->subIdent, {}};
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartSectionWrite, (const void* data, int32_t size)) {
  if (!Pending() || !Pending()->open)
    return APIERR_GENERAL;
  // Size zero is accepted with null data and adds nothing. Repeated calls append in order.
  if (size < 0 || (size > 0 && data == nullptr))
    return APIERR_BADPARS;
  Pending()->open->bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartSectionEnd, ()) {
  if (!Pending() || !Pending()->open)
    return APIERR_GENERAL;
  Section section = std::move(*Pending()->open);
  // The open section is closed before it is judged, so a refused parameter section is dropped and
  // the creation can go on with a new one.
  Pending()->open.reset();
  return AddSection(*Pending(), std::move(section));
}

HOST_CORE_OPERATION(HostLibPartSectionAdd, (const API_LibPartSection* section, GSConstHandle data)) {
  if (section == nullptr)
    return APIERR_BADPARS;
  if (!Pending() || Pending()->open)
    return APIERR_GENERAL;
  // Does the work of New, Write and End in one call, which is why no section may be open.
  return AddSection(*Pending(), Section{TypeText(section->sectType), section->subIdent, HandleBytes(data)});
}

HOST_CORE_OPERATION(HostLibPartParamsToSection, (GSConstHandle addPars, double a, double b, GSHandle* section)) {
  if (section == nullptr)
    return APIERR_BADPARS;
  *section = NewHandle(BuildParamSection(ParametersText(addPars), a, b, {}));
  return *section != nullptr ? NoError : APIERR_MEMFULL;
}

HOST_CORE_OPERATION(HostLibPartSetParamDescriptions, (GSHandle section, const void* block, int32_t size)) {
  if (section == nullptr || size < 0 || (size > 0 && block == nullptr))
    return APIERR_BADPARS;
  // The block goes to the very end, where ParseParamSection takes everything after the list as
  // descriptions. The length field covers only the list and needs no change. A second call adds to
  // the first block and does not replace it.
  GSSize old = BMGetHandleSize(section);
  if (BMReallocHandle(section, old + size, 0, 0) == nullptr)
    return APIERR_MEMFULL;
  // `*section` is read again after the reallocation, because the block may have moved.
  if (size > 0)
    std::memcpy(*section + old, block, static_cast<std::size_t>(size));
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartSave, (API_LibPart* part)) {
  if (part == nullptr || part->location == nullptr)
    return APIERR_BADPARS;
  if (!Pending() || Pending()->open)
    return APIERR_GENERAL;
  Creation creation = std::move(*Pending());
  // The creation is taken out before anything is written, so a failed save ends it too and the
  // add-on has to start again with HostLibPartCreate.
  Pending().reset();
  // A part saved without a parameter section gets an empty entry at the front; its content comes
  // from the part, whose parameter list starts as an empty array.
  if (std::none_of(creation.part.sections.begin(), creation.part.sections.end(),
                   [](const Section& s) { return s.type == kParamSectionType; }))
    creation.part.sections.insert(creation.part.sections.begin(), Section{kParamSectionType, 0, {}});
  std::string file;
  int32_t index = StorePart(std::move(creation.part), creation.folder, creation.replaces, file);
  if (index == 0)
    return APIERR_GENERAL;
  // Only the index and the location of the caller's record are updated. The location is
  // overwritten in place and now names the file itself, even if a folder was given at creation.
  part->index = index;
  *part->location = IO::Location::FromNative(file);
  Journal("library part saved " + file);
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartSectionUpdate, (int32_t libInd, const API_LibPartSection* section, GSConstHandle data)) {
  Part* part = MutablePartAt(libInd);
  if (part == nullptr || part->missing)
    return APIERR_BADID;
  if (section == nullptr)
    return APIERR_BADPARS;
  std::string type = TypeText(section->sectType);
  // The update changes the library's copy, which the project keeps; a description file is not rewritten.
  for (Section& s : part->sections) {
    if (s.type != type || s.subIdent != section->subIdent)
      continue;
    if (type == kParamSectionType) {
      // The section is parsed into a copy of the part, which replaces the original only when it
      // was accepted. Sizes, parameters and descriptions thus change together or not at all.
      Part updated = *part;
      if (!ParseParamSection(HandleBytes(data), updated))
        return APIERR_BADPARS;
      *part = std::move(updated);
    } else {
      s.bytes = HandleBytes(data);
    }
    // After a parameter update the part's sections have been replaced, so `s` must not be used
    // from here on; the loop ends with this return.
    Journal("library part section updated " + part->name + " " + type);
    return NoError;
  }
  // An update never adds a section; one the part does not have is refused.
  return APIERR_BADID;
}
