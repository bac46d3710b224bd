#pragma once
// The library's own records, shared by the files of the library area (search and parameters in
// Library.cpp, sections and creation in LibraryCreation.cpp) and with the part table (host/parts/).
// Nothing else includes it.
#include <cstddef>
#include <string>
#include <vector>

#include "host/api/APILibrary.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/project/JsonValue.h"

namespace HostCore::LibraryStore {

// The parameter section's type: its bytes are built from the part's parameters when asked for.
constexpr const char* kParamSectionType = "PARD";

struct Section {
  std::string type;  // four characters
  int32_t subIdent = 0;
  std::string bytes;  // empty for the parameter section, whose content is the part's parameters
};

struct Part {
  std::string name;      // UTF-8
  std::string fileName;  // "<name>.gsm"
  API_LibTypeID type = API_LibType_Object;
  std::string identity;
  std::string subtype;
  double a = 1.0;
  double b = 1.0;
  JsonValue parameters = JsonValue::EmptyArray();  // the description form (LibraryJson.h)
  std::string descriptions;        // the parameter descriptions block a created part was given
  std::vector<Section> sections;   // in the host's order, the parameter section among them
  // The fixed 2D symbol (hotspots, lines and texts in the part's own coordinates), as described and as
  // enumerated; the host runs no script, so this is all a placed part shows in the plan and to explode.
  JsonValue symbolJson;
  std::vector<StoredPrimitive> symbol;
  bool missing = false;
  bool dataFile = false;           // a plain file of the folder ("*.txt"), found by name, without a description
  bool isTemplate = false;
  bool isPlaceable = false;
  int32_t ownerID = 0;
  int16_t version = 0;
  std::size_t folder = 0;
  // Comparison keys kept with the text each was made from: a search compares keys without building
  // one per part, and a part renamed or given another identity is keyed afresh (PartNameKey).
  mutable std::string keyedName, nameKey, keyedIdentity, identityKey;
};

struct Folder {
  std::string path;
  bool builtIn = false;  // an add-on's own library: it comes with the add-on, never with the project
  bool unlisted = false;  // taken out of the library list ("SLIB"): its parts read as missing
  int32_t position = 0;   // its place in the list the host hands out ("GLIB")
};

struct Library {
  std::vector<Folder> folders;
  std::vector<Part> parts;  // index i is part number i + 1
  bool overwrite = false;   // "OWLP": creating a part of a name in use replaces it
};

Library& TheLibrary();
std::string Lowered(const std::string& text);
// 8-bit text of a part's name, for the host's case-insensitive comparison.
std::string NameKey(const std::string& utf8);
// The part's NameKey and lowered identity, made once per text.
const std::string& PartNameKey(const Part& part);
const std::string& PartIdentityKey(const Part& part);
const Part* PartAt(int32_t index);
Part* MutablePartAt(int32_t index);
void FillRecord(int32_t index, API_LibPart& record);
bool ReadFolder(const std::string& path, std::vector<Part>& parts, std::string& error);
void AppendFolder(const std::string& path, std::vector<Part>&& parts, bool builtIn = false);
// Writes the part's description into the folder (beside its file, renamed into place) and puts it into
// the library, replacing part `replaces` (when not 0) or the part of its name; the folder joins the
// library when it is not in it. Answers the part's index, 0 when the file cannot be written; `file`
// names it.
int32_t StorePart(Part part, const std::string& folder, int32_t replaces, std::string& file);

}  // namespace HostCore::LibraryStore
