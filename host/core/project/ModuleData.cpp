// The add-ons' own data blocks in the project: one block per add-on and module name, stored by
// HostRequest291 and read by HostRequest293, saved with the project as the section "addonData".
#include <cstring>

#include <nlohmann/json.hpp>
#include <map>
#include <string>
#include <utility>

#include "host/core/addons/Addons.h"
#include "host/core/HostCore.h"
#include "host/core/project/Project.h"
#include "host/gsroot/MemoryManager.h"

namespace {

// One stored block. The bytes are a copy of what the add-on's handle held, so nothing here depends
// on that handle afterwards.
struct Block {
  int32_t version = 0;
  int16_t platformSign = 0;
  std::string bytes;
};

using Key = std::pair<std::string, std::string>;  // add-on name, module name

// A static inside the function is built at its first use, so the map is there for any caller,
// whatever the order in which globals are set up.
std::map<Key, Block>& Blocks() {
  static std::map<Key, Block> blocks;
  return blocks;
}

// The block belongs to the add-on the host is calling into; outside every call there is none.
bool KeyOfCaller(const char* moduleName, Key& key) {
  const HostCore::LoadedAddon* addon = HostCore::FindAddon(HostCore::CallingAddon());
  if (addon == nullptr || moduleName == nullptr)
    return false;
  // The add-on's name is part of the key, so two add-ons can use the same module name without
  // meeting each other's data.
  key = {addon->name, moduleName};
  return true;
}

// The map is sorted by add-on and then module, so equal blocks are saved in the same order. The
// bytes may be anything, hence base64.
HostCore::JsonValue SaveBlocks() {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [key, block] : Blocks())
    list.push_back({{"addon", key.first}, {"module", key.second}, {"version", block.version},
                    {"platformSign", block.platformSign}, {"data", HostCore::EncodeBase64(block.bytes)}});
  return HostCore::JsonValue(std::move(list));
}

// Fills a map of its own and replaces the live one in the last step. A null value gives an empty
// map, so no blocks of an earlier project stay behind.
void LoadBlocks(const HostCore::ProjectValue& j) {
  std::map<Key, Block> blocks;
  if (!j.IsNull()) {
    const std::size_t n = j.Size(1u << 16);
    for (std::size_t i = 0; i < n; ++i) {
      HostCore::ProjectValue b = j[i];
      b.Keys({"addon", "module", "version", "platformSign", "data"});
      Block block;
      block.version = b["version"].Int<int32_t>();
      block.platformSign = b["platformSign"].Int<int16_t>();
      if (!HostCore::DecodeBase64(b["data"].Text(), block.bytes))
        b["data"].Refuse("the data block is not base64 text");
      Key key{b["addon"].Text(), b["module"].Text()};
      // emplace does not overwrite an existing key; its false result is what reveals a repeated
      // pair of add-on and module.
      if (!blocks.emplace(key, std::move(block)).second)
        b.Refuse("the data block of " + key.first + " is given twice");
    }
  }
  Blocks() = std::move(blocks);
}

// The comma expression runs both registrations while the program's globals are set up; the
// constant itself only carries them.
const bool registered = (HostCore::RegisterProjectSection({"addonData", SaveBlocks, LoadBlocks}),
                         HostCore::RegisterSessionReset([] { Blocks().clear(); }), true);

}  // namespace

// Null `data` deletes the block, and succeeds even if there was none. A null handle instead stores
// an empty block with its version, which HostRequest293 still finds.
HOST_CORE_OPERATION(HostRequest291, (const char* moduleName, const API_ModulData* data)) {
  Key key;
  if (!KeyOfCaller(moduleName, key))
    return APIERR_BADPARS;
  if (data == nullptr) {
    Blocks().erase(key);
    return NoError;
  }
  Block block;
  block.version = data->dataVersion;
  block.platformSign = data->platformSign;
  if (data->dataHdl != nullptr && *data->dataHdl != nullptr)
    block.bytes.assign(*data->dataHdl, static_cast<std::size_t>(BMGetHandleSize(data->dataHdl)));
  Blocks()[key] = std::move(block);
  // The size is read from the map because `block` has just been moved from.
  HostCore::Journal("module data stored " + key.first + " (" + std::to_string(Blocks()[key].bytes.size()) + " bytes)");
  return NoError;
}

HOST_CORE_OPERATION(HostRequest293, (const char* moduleName, API_ModulData* data)) {
  Key key;
  if (data == nullptr || !KeyOfCaller(moduleName, key))
    return APIERR_BADPARS;
  const auto it = Blocks().find(key);
  if (it == Blocks().end())
    return APIERR_NOMODULEDATA;
  // Each call hands out a new handle with a copy. `data` is written only after the allocation has
  // succeeded, so a failure leaves it as it was.
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(it->second.bytes.size()), ALLCLEAR, 0);
  if (handle == nullptr)
    return APIERR_MEMFULL;
  if (!it->second.bytes.empty())
    std::memcpy(*handle, it->second.bytes.data(), it->second.bytes.size());
  data->dataVersion = it->second.version;
  data->platformSign = it->second.platformSign;
  data->dataHdl = handle;
  return NoError;
}
