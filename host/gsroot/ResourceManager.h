#pragma once
// The host's resource manager: each add-on file is one resource module (its string lists, dialogs,
// embedded files, pictures, library folder lists and library part descriptions). An add-on registers
// its module when its library is attached; reads go to the module made current by the host.
#include <cstdint>
#include <string>
#include <vector>

namespace RS {

// kind is "STR#", "DLG ", "FILE", "PICT", "FLDR" or "LIBP"; name is the file name an embedded file
// carries ("" when it has none). A string list's data is its entries in order, each followed by one
// zero byte (see EncodeStringList).
struct Resource {
  std::string kind;
  int32_t id = 0;
  std::string name;
  std::string data;
};

// No module: what CurrentModule answers before any module was made current.
constexpr int32_t NoModule = 0;

// Adds a module and answers its id (1, 2, ... never reused). path is the module's file.
int32_t RegisterModule(const std::string& path, std::vector<Resource> resources);
// Removes the module; when it was current, no module is current afterwards. Unknown ids are ignored.
void UnregisterModule(int32_t module);

int32_t CurrentModule();
void SetCurrentModule(int32_t module);

// The resource of that kind and id in the module; null when the module or the resource is unknown.
// The pointer stays valid until the module is unregistered.
const Resource* FindResource(const std::string& kind, int32_t id, int32_t module = CurrentModule());
// Entry `index` (1-based) of string list `listId` as 8-bit text in the code page; false (text
// unchanged) when the module, the list or the entry does not exist.
bool GetIndString(int32_t listId, int32_t index, std::string& text, int32_t module = CurrentModule());
// Every resource of that kind in the module, by ascending id.
std::vector<const Resource*> Resources(const std::string& kind, int32_t module = CurrentModule());
// The module's file; "" for an unknown module.
std::string ModulePath(int32_t module);

// The module registered for the file at path (compared as canonical paths); NoModule when none is.
int32_t FindModule(const std::string& path);
// The canonical path of the library or program whose image holds the address: what a module passes
// to RegisterModule when it registers itself while being attached.
std::string ModuleFileOf(const void* address);

// The data of a string list from its entries, and back. Entries hold no zero byte.
std::string EncodeStringList(const std::vector<std::string>& entries);
std::vector<std::string> DecodeStringList(const std::string& data);

}  // namespace RS
