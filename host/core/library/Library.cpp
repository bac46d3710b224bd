// The library: folders of parts read from their descriptions, the project's library section, and the
// operations that search parts and hand out their parameters.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/core/HostCore.h"
#include "host/core/library/Library.h"
#include "host/core/library/LibraryStore.h"
#include "host/core/project/Project.h"
#include "host/gsroot/ResourceManager.h"
#include "host/core/project/ProjectReader.h"
#include "host/gsroot/CodePage.h"
#include "host/gsroot/UniString.h"
#include "host/io/Location.h"
#include "host/io/WholeFile.h"
#include "host/core/project/LibraryJson.h"

namespace HostCore {

namespace LibraryStore {

// The one library that all functions here and in LibraryCreation.cpp work on. As a function-local
// static it is built on first use, so code running during static initialisation can reach it
// whatever the order of the source files.
Library& TheLibrary() {
  static Library library;
  return library;
}

// Works byte by byte through the code page, so the text has to be in 8-bit form already. UTF-8
// names go through NameKey, which converts them first.
std::string Lowered(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered)
    c = CodePage::ToLower(c);
  return lowered;
}

// 8-bit text of a part's name, for the host's case-insensitive comparison.
std::string NameKey(const std::string& utf8) { return Lowered(GS::UniString::FromUtf8(utf8).ToCStr()); }

// The key is kept in the part together with the name it was made from. A changed name no longer
// equals `keyedName`, so the key is rebuilt on the next call and nobody who renames a part has to
// reset it. The returned reference points into the part and lasts only as long as the part stays
// in place.
const std::string& PartNameKey(const Part& part) {
  if (part.keyedName != part.name) {
    part.nameKey = NameKey(part.name);
    part.keyedName = part.name;
  }
  return part.nameKey;
}

// Same caching as PartNameKey, but the identity is lowered as it stands, without the conversion
// from UTF-8.
const std::string& PartIdentityKey(const Part& part) {
  if (part.keyedIdentity != part.identity) {
    part.identityKey = Lowered(part.identity);
    part.keyedIdentity = part.identity;
  }
  return part.identityKey;
}

// The library's number for plain data files (the take-off's database texts), found by name and type.
constexpr API_LibTypeID kDataFileType = static_cast<API_LibTypeID>(1);

// The image files of the folder and of every folder below it, as pictures named by their file names
// without the extension, their file names relative to the folder; in path order. A subfolder that
// cannot be read is passed over, as the host passes over what it cannot load.
void ReadPictures(const std::string& path, std::vector<Part>& parts) {
  namespace fs = std::filesystem;
  // Lower case only, because the extension is lowered before the search: "Brick.PNG" is found
  // through ".png".
  static const char* const kImageExtensions[] = {".bmp", ".gif", ".jpg", ".jpeg", ".png", ".tif", ".tiff"};
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string extension = Lowered(it->path().extension().string());
    if (it->is_regular_file(ec) &&
        std::find(std::begin(kImageExtensions), std::end(kImageExtensions), extension) != std::end(kImageExtensions))
      files.push_back(fs::relative(it->path(), path, ec));
  }
  // Directory iteration has no defined order. Sorting makes the numbering of the parts repeatable
  // from one run to the next.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    Part part;
    // For "textures/Brick.PNG" the file name stays "textures/Brick.PNG" and the part's name
    // becomes "Brick". The generic form uses forward slashes on every platform, which fits the "/"
    // FillRecord puts between folder and file.
    part.fileName = file.generic_string();
    part.name = file.stem().string();
    part.type = API_LibType_Picture;
    part.dataFile = true;
    parts.push_back(std::move(part));
  }
}

// Reads every "*.gsm" description of a folder, in file-name order, takes every "*.txt" file as a
// data-file item named by its file name without the extension, then the "*.gsm" of its subfolders and
// the pictures (ReadPictures).
bool ReadFolder(const std::string& path, std::vector<Part>& parts, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    error = path + ": not a folder";
    return false;
  }
  // Only the files directly in the folder are gathered here, and they are sorted on their own so
  // that they come before anything from a subfolder.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(path, ec))
    if (entry.is_regular_file() && (entry.path().extension() == ".gsm" || entry.path().extension() == ".txt"))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  // Then the parts in the folders below it, as the host loads nested folders; in path order. A
  // subfolder that cannot be read is passed over.
  std::vector<std::filesystem::path> nested;
  for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
    // Each subfolder gets a fresh error code, so a failure in one ends only that walk and the next
    // subfolder is still read.
    std::error_code inner;
    if (!entry.is_directory(inner))
      continue;
    for (auto it = std::filesystem::recursive_directory_iterator(entry.path(),
                                                                 std::filesystem::directory_options::skip_permission_denied,
                                                                 inner);
         !inner && it != std::filesystem::recursive_directory_iterator(); it.increment(inner))
      if (it->is_regular_file(inner) && it->path().extension() == ".gsm")
        nested.push_back(it->path());
  }
  std::sort(nested.begin(), nested.end());
  // The order decides which of two parts of one name is found, since the searches go from the
  // front: a part directly in the folder wins over one in a subfolder.
  files.insert(files.end(), nested.begin(), nested.end());
  for (const auto& file : files) {
    // Text files come from the top level only, as the nested walk takes just ".gsm". The content
    // is not read here: "prices.txt" becomes an item named "prices" that knows its file name.
    if (file.extension() == ".txt") {
      Part part;
      part.fileName = file.filename().string();
      part.name = file.stem().string();
      part.type = kDataFileType;
      part.dataFile = true;
      parts.push_back(std::move(part));
      continue;
    }
    // Binary mode hands the bytes to the parser unchanged, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    JsonValue j;
    Part part;
    // One unreadable description fails the whole folder. Parts read before it stay in `parts`, so
    // the caller must drop that list on false; AddLibraryFolder and AddBuiltInLibrary do so by
    // reading into a local one.
    if (!JsonValue::Parse(text.str(), j)) {
      error = file.string() + ": not a JSON document";
      return false;
    }
    if (!PartFromJson(ProjectValue(j, file.string()), file.filename().string(), part, error)) {
      error = file.string() + ": " + error;
      return false;
    }
    parts.push_back(std::move(part));
  }
  // Pictures come last, after all descriptions and data files, and are numbered accordingly.
  ReadPictures(path, parts);
  return true;
}

void AppendFolder(const std::string& path, std::vector<Part>&& parts, bool builtIn) {
  Library& library = TheLibrary();
  // Taken before the push_back below, so the old size is the index of the new folder.
  std::size_t folder = library.folders.size();
  // The new position is one above the highest in use, not the number of folders: with positions 0
  // and 4 it becomes 5, and the first folder gets 0.
  int32_t position = 0;
  for (const Folder& f : library.folders)
    position = std::max(position, f.position + 1);
  library.folders.push_back({path, builtIn, false, position});
  for (Part& part : parts) {
    part.folder = folder;
    // Appending leaves the indices of earlier parts valid, but the vector may move its storage, so
    // pointers and references to parts must not be held across this.
    library.parts.push_back(std::move(part));
  }
}

// Indices are 1-based: 1 is the first part, and 0, negative numbers and anything above the count
// give null. The pointer is good only until the part list changes.
Part* MutablePartAt(int32_t index) {
  Library& library = TheLibrary();
  if (index < 1 || index > static_cast<int32_t>(library.parts.size()))
    return nullptr;
  return &library.parts[static_cast<std::size_t>(index - 1)];
}

const Part* PartAt(int32_t index) { return MutablePartAt(index); }

// Cuts the text to `capacity - 1` units and adds the terminator. With capacity 4, "Sloped" becomes
// "Slo" and four units are copied. The capacity must be at least 1, since 0 would turn into a huge
// limit in the unsigned cast.
void CopyUnits(const std::string& utf8, char16_t* target, int32_t capacity) {
  std::u16string units = GS::UniString::FromUtf8(utf8).Units();
  units.resize(std::min<std::size_t>(units.size(), static_cast<std::size_t>(capacity - 1)));
  std::memcpy(target, units.c_str(), (units.size() + 1) * sizeof(char16_t));
}

// The 8-bit counterpart of CopyUnits, with the same need for a capacity of at least 1.
void CopyText(const std::string& text, char* target, int32_t capacity) {
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

// The index must be valid, because the part is dereferenced without a test. Callers either check
// it with PartAt or derive it from a position in the list.
void FillRecord(int32_t index, API_LibPart& record) {
  const Part& part = *PartAt(index);
  const Folder& folder = TheLibrary().folders[part.folder];
  record.typeID = part.type;
  record.index = index;
  CopyUnits(part.name, record.docu_UName, API_LibPartNameLen);
  CopyUnits(part.fileName, record.file_UName, API_LibPartNameLen);
  record.missingDef = part.missing;
  record.isTemplate = part.isTemplate;
  record.isPlaceable = part.isPlaceable;
  record.ownerID = part.ownerID;
  record.version = part.version;
  CopyText(part.identity, record.ownUnID, API_UniqueIDLen);
  CopyText(part.subtype, record.parentUnID, API_UniqueIDLen);
  // Each call allocates a new Location and keeps no track of it, so it belongs to whoever holds
  // the record.
  record.location = new IO::Location(IO::Location::FromNative(folder.path + "/" + part.fileName));
}

// Assigning a fresh Library drops the folders, the parts and the overwrite setting together, while
// references obtained from TheLibrary stay valid.
void ClearLibrary() { TheLibrary() = Library{}; }

JsonValue SaveLibrary() {
  const Library& library = TheLibrary();
  JsonValue folders = JsonValue::EmptyArray();
  for (std::size_t f = 0; f < library.folders.size(); ++f) {
    // An add-on's own folder is left out of the project; it comes back through AddBuiltInLibrary.
    if (library.folders[f].builtIn)
      continue;
    JsonValue parts = JsonValue::EmptyArray();
    // Parts are written folder by folder, and loading numbers them in that order. If parts 1, 2
    // and 4 are in the first folder and part 3 in the second, then part 4 returns as 3 and part 3
    // as 4.
    for (const Part& part : library.parts)
      if (part.folder == f)
        parts.Append(PartToJson(part));
    folders.Append(JsonValue::Object({{"path", library.folders[f].path}, {"parts", std::move(parts)}}));
  }
  return JsonValue::Object({{"folders", std::move(folders)}});
}

// A folder saved with its parts is restored from them; one given by path only (a hand-written project)
// is read from its descriptions.
void LoadLibrary(const ProjectValue& j) {
  // Clearing comes before the null test, so a project without a library section ends with an empty
  // library and not with the previous one.
  ClearLibrary();
  if (j.IsNull())
    return;
  j.Keys({"folders"});
  ProjectValue folders = j["folders"];
  for (std::size_t f = 0, nf = folders.Size(); f < nf; ++f) {
    ProjectValue folder = folders[f];
    folder.Keys({"path", "parts"});
    std::string path = folder["path"].Text();
    std::vector<Part> parts;
    std::string error;
    // Having "parts" at all decides the branch: a folder saved with an empty list is restored
    // empty, and its files on disk are not read.
    if (!folder.Has("parts")) {
      if (!ReadFolder(path, parts, error))
        folder["path"].Refuse(error);
    } else {
      ProjectValue list = folder["parts"];
      for (std::size_t i = 0, n = list.Size(); i < n; ++i) {
        ProjectValue p = list[i];
        // Every key the project's own save writes for a part.
        p.Keys({"file", "name", "type", "identity", "subtype", "A", "B", "missing", "template", "placeable",
                "ownerID", "version", "parameters", "sections", "descriptions", "symbol"});
        Part part;
        if (!PartFromJson(p, p.TextOr("file", ""), part, error))
          p.Refuse(error);
        p.RealOr("A", 1.0);
        p.RealOr("B", 1.0);
        if (p.Has("sections"))
          for (std::size_t k = 0, ns = p["sections"].Size(); k < ns; ++k)
            p["sections"][k].Keys({"type", "subIdent", "text", "data"});
        parts.push_back(std::move(part));
      }
    }
    AppendFolder(path, std::move(parts));
  }
}

}  // namespace LibraryStore

namespace {
using namespace LibraryStore;
// Registration happens during static initialisation through the comma expression. It ties the save
// and load functions to the "library" section and has the library emptied on a session reset.
const bool registered = (RegisterProjectSection({"library", SaveLibrary, LoadLibrary}),
                         RegisterSessionReset(ClearLibrary), true);
}  // namespace

using namespace LibraryStore;

bool AddLibraryFolder(const std::string& path, std::string& error) {
  // Reading goes into a local list, and only a complete read reaches the library.
  std::vector<Part> parts;
  if (!ReadFolder(path, parts, error))
    return false;
  AppendFolder(path, std::move(parts));
  Journal("library folder added " + path);
  return true;
}

bool AddBuiltInLibrary(const std::string& path, std::string& error) {
  // Paths are compared as plain text, so the same folder spelled differently counts as another
  // one. A match returns success without reading the files again.
  for (const Folder& folder : TheLibrary().folders)
    if (folder.path == path)
      return true;
  std::vector<Part> parts;
  if (!ReadFolder(path, parts, error))
    return false;
  AppendFolder(path, std::move(parts), true);
  Journal("built-in library added " + std::filesystem::path(path).filename().string());
  return true;
}

bool InstallBuiltInLibrary(int32_t module, const std::string& path, std::string& error) {
  if (module == RS::NoModule)
    return true;
  // A module without such resources is a success with nothing to do, not an error.
  const std::vector<const RS::Resource*> items = RS::Resources("LIBP", module);
  if (items.empty())
    return true;
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code is not looked at here; if the folder could not be made, writing the first file
  // into it fails and reports the reason.
  fs::create_directories(path, ec);
  for (const RS::Resource* item : items) {
    // Only the last component of the resource name is used, so "parts/sign.gsm" is written as
    // "sign.gsm" directly in the folder.
    const fs::path target = fs::path(path) / fs::path(item->name).filename();
    if (std::string failure = IO::WriteWhole(target.string(), std::string_view(item->data.data(), item->data.size()));
        !failure.empty()) {
      error = failure;
      return false;
    }
  }
  // The files are written on every call, but for a path already listed this returns early and the
  // library keeps the parts it read before.
  return AddBuiltInLibrary(path, error);
}

int32_t LibraryPartCount() { return static_cast<int32_t>(TheLibrary().parts.size()); }

int32_t FindLibraryPart(const std::string& name) {
  const auto& parts = TheLibrary().parts;
  std::string key = NameKey(name);
  // Missing parts count as well, unlike in HostLibPartSearch, which prefers one that is present.
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (PartNameKey(parts[i]) == key)
      return static_cast<int32_t>(i + 1);
  return 0;
}

void SetLibraryPartMissing(int32_t index, bool missing) {
  // An index outside the list is ignored without notice.
  if (PartAt(index) != nullptr)
    TheLibrary().parts[static_cast<std::size_t>(index - 1)].missing = missing;
}

GSHandle LibraryPartParameters(int32_t index) {
  const Part* part = PartAt(index);
  // An invalid index, a missing part and a failed build all give null; the error text of the build
  // is dropped.
  if (part == nullptr || part->missing)
    return nullptr;
  std::string error;
  return ParametersFromValue(part->parameters, error);
}

}  // namespace HostCore

// By identity when the record carries one, else by name (ignoring case) and, when given, type. A part
// listed twice under one name is found at its first place.
HOST_CORE_OPERATION(HostLibPartSearch, (API_LibPart* part)) {
  if (part == nullptr)
    return APIERR_BADPARS;
  const auto& parts = HostCore::LibraryStore::TheLibrary().parts;
  // The length is bounded because an identity that fills the whole buffer has no terminator.
  std::string identity(part->ownUnID, strnlen(part->ownUnID, API_UniqueIDLen));
  std::string key = HostCore::LibraryStore::Lowered(
      GS::UniString(part->docu_UName, static_cast<uint32_t>(std::char_traits<char16_t>::length(part->docu_UName))).ToCStr());
  // A part of a folder still listed comes before a missing one of the same name.
  std::size_t missing = parts.size();
  const std::string identityKey = HostCore::LibraryStore::Lowered(identity);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // With an identity, name and type play no part. Without one, an empty name matches nothing,
    // and API_LibType_Undef accepts any type.
    bool match = !identity.empty() ? HostCore::LibraryStore::PartIdentityKey(parts[i]) == identityKey
                                   : (!key.empty() && HostCore::LibraryStore::PartNameKey(parts[i]) == key &&
                                      (part->typeID == API_LibType_Undef || part->typeID == parts[i].type));
    // `parts.size()` stands for none found, so only the first missing match is remembered and the
    // search goes on for a present one.
    if (match && parts[i].missing && missing == parts.size())
      missing = i;
    // If part 3 is missing and part 7 has the same name and is present, the record is filled from
    // 7. Without part 7 it is filled from 3 after the loop.
    if (match && !parts[i].missing) {
      HostCore::LibraryStore::FillRecord(static_cast<int32_t>(i + 1), *part);
      return NoError;
    }
  }
  if (missing < parts.size()) {
    HostCore::LibraryStore::FillRecord(static_cast<int32_t>(missing + 1), *part);
    return NoError;
  }
  return APIERR_BADID;
}

HOST_CORE_OPERATION(HostLibPartGet, (API_LibPart* part)) {
  if (part == nullptr)
    return APIERR_BADPARS;
  // A missing part is still reported, with `missingDef` set in the record; only an index outside
  // the list is refused.
  if (HostCore::LibraryStore::PartAt(part->index) == nullptr)
    return APIERR_BADID;
  HostCore::LibraryStore::FillRecord(part->index, *part);
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartGetParams, (int32_t libInd, double* a, double* b, int32_t* addParNum, GSHandle* addPars)) {
  const HostCore::LibraryStore::Part* part = HostCore::LibraryStore::PartAt(libInd);
  if (part == nullptr || part->missing)
    return APIERR_BADID;
  // Each output is optional. The handle is built first, so when that fails the sizes and the count
  // have not been written.
  if (addPars != nullptr) {
    std::string error;
    *addPars = HostCore::ParametersFromValue(part->parameters, error);
    if (*addPars == nullptr)
      return APIERR_MEMFULL;
  }
  if (a != nullptr)
    *a = part->a;
  if (b != nullptr)
    *b = part->b;
  if (addParNum != nullptr)
    *addParNum = static_cast<int32_t>(part->parameters.Size());
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartParamsFree, (GSHandle* addPars)) {
  if (addPars == nullptr)
    return APIERR_BADPARS;
  // The handle goes by reference, and its arrays are released with it, so it must not be freed as
  // a plain block.
  HostCore::DisposeParameters(*addPars);
  return NoError;
}

HOST_CORE_OPERATION(HostLibPartRequest111, (int32_t* count)) {
  if (count == nullptr)
    return APIERR_BADPARS;
  *count = HostCore::LibraryPartCount();
  return NoError;
}
