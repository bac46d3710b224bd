// Object subtypes an add-on registers, and the library parts it carries among its embedded files.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "host/api/APILibrary.h"
#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/core/library/LibraryStore.h"
#include "host/gsroot/ResourceManager.h"
#include "host/core/project/LibraryJson.h"

namespace {

const HostCore::LoadedAddon* Caller() { return HostCore::FindAddon(HostCore::CallingAddon()); }

bool EndsWithGsm(const std::string& name) {
  return name.size() > 4 && HostCore::LibraryStore::Lowered(name.substr(name.size() - 4)) == ".gsm";
}

// "GLUI": the identity of one of the calling add-on's embedded part files (a subtype template), by its
// FILE id. par1 points to the 16-bit id, par2 to a text of API_UniqueIDLen bytes. An id that names no
// embedded part, or a part without a readable identity, is refused.
GSErrCode EmbeddedPartIdentity(void* par1, void* par2) {
  const auto* id = static_cast<const int16_t*>(par1);
  auto* text = static_cast<char*>(par2);
  if (id == nullptr || text == nullptr)
    return APIERR_BADPARS;
  const HostCore::LoadedAddon* owner = Caller();
  if (owner == nullptr)
    return APIERR_GENERAL;
  const RS::Resource* file = RS::FindResource("FILE", *id, owner->resourceModule);
  if (file == nullptr || !EndsWithGsm(file->name))
    return APIERR_BADID;
  HostCore::JsonValue parsed;
  if (!HostCore::JsonValue::Parse(file->data, parsed))
    return APIERR_BADID;
  const HostCore::ProjectValue description(parsed, file->name);
  if (!description.Has("identity") || !description["identity"].IsText())
    return APIERR_BADID;
  const std::string identity = description["identity"].Text();
  if (identity.empty() || identity.size() >= static_cast<std::size_t>(API_UniqueIDLen))
    return APIERR_BADID;
  std::memcpy(text, identity.c_str(), identity.size() + 1);
  return NoError;
}

const bool requestsRegistered = [] {
  HostCore::RegisterRequest(HostCore::RequestKind::Utility, HostOps::FourCC("GLUI"), EmbeddedPartIdentity);
  return true;
}();

}  // namespace

// The host keeps no table of subtypes of its own: the template is listed with the embedded library and
// the registration is journalled with every argument, which is what the object tool would show.
HOST_CORE_OPERATION(HostSubtypeRegister, (int32_t signature, int16_t templateFileId, int16_t flag, int16_t nameListId,
                                          int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                                          int32_t value5)) {
  const HostCore::LoadedAddon* owner = Caller();
  if (owner == nullptr)
    return APIERR_GENERAL;
  const RS::Resource* file = RS::FindResource("FILE", templateFileId, owner->resourceModule);
  if (file == nullptr || RS::FindResource("STR#", nameListId, owner->resourceModule) == nullptr) {
    HostCore::Journal("subtype " + HostCore::FourCCJournalText(signature) + " not registered: no such template or name list");
    return APIERR_BADID;
  }
  std::string name;
  RS::GetIndString(nameListId, 1, name, owner->resourceModule);
  HostCore::Journal("subtype registered '" + HostCore::FourCCJournalText(signature) + "' file " +
                    std::to_string(templateFileId) + " \"" + file->name + "\" names " + std::to_string(nameListId) +
                    " \"" + name + "\" " + std::to_string(flag) + " " + std::to_string(value1) + " " +
                    std::to_string(value2) + " " + std::to_string(value3) + " " + std::to_string(value4) + " " +
                    std::to_string(value5));
  return NoError;
}

// Every embedded file named "*.gsm" is a part description; the parts form one library named after the
// add-on. A description that does not read refuses the whole library, as a damaged library file would.
HOST_CORE_OPERATION(HostLibraryRegisterEmbedded, ()) {
  const HostCore::LoadedAddon* owner = Caller();
  if (owner == nullptr)
    return APIERR_GENERAL;
  std::vector<HostCore::LibraryStore::Part> parts;
  for (const RS::Resource* file : RS::Resources("FILE", owner->resourceModule)) {
    if (!EndsWithGsm(file->name))
      continue;
    HostCore::LibraryStore::Part part;
    std::string error;
    HostCore::JsonValue description;
    if (!HostCore::JsonValue::Parse(file->data, description) ||
        !HostCore::LibraryStore::PartFromJson(HostCore::ProjectValue(description, file->name), file->name, part, error)) {
      HostCore::Journal("embedded library refused: " + file->name + ": " + (error.empty() ? "not JSON" : error));
      return APIERR_GENERAL;
    }
    parts.push_back(std::move(part));
  }
  const std::size_t count = parts.size();
  // An add-on that embeds no parts adds no library: it would pass for one of its own, loaded.
  if (count == 0) {
    HostCore::Journal("embedded library of " + owner->name + ": no parts");
    return NoError;
  }
  const std::string path = owner->file + " (embedded)";
  // A reopened project already lists this library (its save keeps every folder): the add-on's parts
  // replace the stored copies in that folder, at their numbers, rather than a second folder coming in
  // last, where it would stand as the marked folder although nothing can be written into it.
  // The stored folder is recognised by the add-on's file name: the same add-on loaded from another
  // place (another home folder, a relative path) still owns it, and the folder takes the new path.
  const std::string ownName = "/" + std::filesystem::path(owner->file).filename().string() + " (embedded)";
  HostCore::LibraryStore::Library& library = HostCore::LibraryStore::TheLibrary();
  for (std::size_t f = 0; f < library.folders.size(); ++f) {
    const std::string& stored = library.folders[f].path;
    if (stored != path && !("/" + stored).ends_with(ownName))
      continue;
    library.folders[f].path = path;
    for (HostCore::LibraryStore::Part& part : parts) {
      part.folder = f;
      auto stored = std::find_if(library.parts.begin(), library.parts.end(), [&](const auto& p) {
        return p.folder == f && HostCore::LibraryStore::Lowered(p.fileName) ==
                                    HostCore::LibraryStore::Lowered(part.fileName);
      });
      if (stored != library.parts.end())
        *stored = std::move(part);
      else
        library.parts.push_back(std::move(part));
    }
    HostCore::Journal("embedded library registered again " + owner->name + " " + std::to_string(count) + " parts");
    return NoError;
  }
  HostCore::LibraryStore::AppendFolder(path, std::move(parts));
  HostCore::Journal("embedded library registered " + owner->name + " " + std::to_string(count) + " parts");
  return NoError;
}
