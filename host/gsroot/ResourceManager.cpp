/*
 * Keeps one process-wide registry of modules, each holding a file path and its resources keyed by
 * kind and id. RegisterModule fills it, SetCurrentModule chooses the module that the header's
 * default arguments read from, and the lookups answer null, false or empty for an unknown id.
 * FindResource and Resources hand out pointers into the registry's own maps, so callers must drop
 * them before UnregisterModule erases that module.
 */
#include "host/gsroot/ResourceManager.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <utility>

namespace RS {

namespace {

struct Module {
  std::string path;
  // Sorted by kind and then id; Resources relies on this for its ascending ids.
  std::map<std::pair<std::string, int32_t>, Resource> resources;
};

struct Registry {
  // A std::map does not move its nodes, so pointers into one module survive adding or removing
  // another.
  std::map<int32_t, Module> modules;
  int32_t lastId = NoModule;
  int32_t current = NoModule;
};

// Never destroyed: add-ons unregister from their own destructors, which may run after this library's
// static objects would have been destroyed at process exit.
Registry& TheRegistry() {
  // Built on the first call, so a module that registers while being attached does not depend on
  // the order in which static objects are initialised.
  static Registry* registry = new Registry;
  return *registry;
}

std::string CanonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  // A path that cannot be resolved is kept as given, so a file that no longer exists still matches
  // its own exact spelling.
  if (path.empty() || realpath(path.c_str(), resolved) == nullptr)
    return path;
  return resolved;
}

}  // namespace

int32_t RegisterModule(const std::string& path, std::vector<Resource> resources) {
  Registry& registry = TheRegistry();
  Module module;
  module.path = path;
  for (Resource& resource : resources) {
    // The pair copies the kind, because the resource itself is moved from on the next line.
    auto key = std::make_pair(resource.kind, resource.id);
    module.resources.emplace(key, std::move(resource));  // the first of a kind and id wins
  }
  int32_t id = ++registry.lastId;
  registry.modules.emplace(id, std::move(module));
  return id;
}

void UnregisterModule(int32_t module) {
  Registry& registry = TheRegistry();
  registry.modules.erase(module);
  if (registry.current == module)
    registry.current = NoModule;
}

int32_t CurrentModule() { return TheRegistry().current; }

void SetCurrentModule(int32_t module) { TheRegistry().current = module; }

const Resource* FindResource(const std::string& kind, int32_t id, int32_t module) {
  const Registry& registry = TheRegistry();
  auto found = registry.modules.find(module);
  if (found == registry.modules.end())
    return nullptr;
  auto resource = found->second.resources.find({kind, id});
  return resource != found->second.resources.end() ? &resource->second : nullptr;
}

bool GetIndString(int32_t listId, int32_t index, std::string& text, int32_t module) {
  const Resource* list = FindResource("STR#", listId, module);
  if (list == nullptr || index < 1)
    return false;
  std::size_t start = 0;
  // Walks the entries until the wanted one. With data "ab\0c\0" and index 2, the first pass ends
  // at 2 and moves start to 3, the second finds "c"; index 3 runs off the data and answers false.
  // Empty entries count too.
  for (int32_t i = 1; start < list->data.size(); ++i) {
    std::size_t end = list->data.find('\0', start);
    if (end == std::string::npos)
      end = list->data.size();
    if (i == index) {
      text.assign(list->data, start, end - start);
      return true;
    }
    start = end + 1;
  }
  return false;
}

std::vector<const Resource*> Resources(const std::string& kind, int32_t module) {
  std::vector<const Resource*> found;
  const Registry& registry = TheRegistry();
  auto it = registry.modules.find(module);
  if (it == registry.modules.end())
    return found;
  for (const auto& [key, resource] : it->second.resources)
    if (key.first == kind)
      found.push_back(&resource);
  return found;
}

std::string ModulePath(int32_t module) {
  const Registry& registry = TheRegistry();
  auto found = registry.modules.find(module);
  return found != registry.modules.end() ? found->second.path : std::string();
}

int32_t FindModule(const std::string& path) {
  std::string wanted = CanonicalPath(path);
  // Both sides are resolved at lookup time, since modules keep their path as registered. The
  // lowest id wins when two share a file.
  for (const auto& [id, module] : TheRegistry().modules)
    if (CanonicalPath(module.path) == wanted)
      return id;
  return NoModule;
}

std::string ModuleFileOf(const void* address) {
  Dl_info info{};
  struct link_map* map = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 && map != nullptr &&
      map->l_name != nullptr && map->l_name[0] != '\0')
    return CanonicalPath(map->l_name);
  // The main program has no name in the loader's list; the kernel knows its file.
  char self[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0)
    return std::string();
  return std::string(self, static_cast<std::size_t>(length));
}

std::string EncodeStringList(const std::vector<std::string>& entries) {
  std::string data;
  for (const std::string& entry : entries) {
    data += entry;
    data.push_back('\0');
  }
  return data;
}

std::vector<std::string> DecodeStringList(const std::string& data) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\0', start);
    if (end == std::string::npos)
      end = data.size();
    entries.emplace_back(data, start, end - start);
    start = end + 1;
  }
  return entries;
}

}  // namespace RS
