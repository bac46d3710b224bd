#pragma once
// One add-on file loaded into the host: the library, its two exports and its start-up order.
#include <cstdint>
#include <string>
#include <vector>

#include "host/api/APIAddon.h"

namespace HostShell {

class AddonLibrary {
public:
  AddonLibrary() = default;
  ~AddonLibrary();  // detaches the library (its resource module goes with it)
  AddonLibrary(const AddonLibrary&) = delete;
  AddonLibrary& operator=(const AddonLibrary&) = delete;

  // Each step answers false with `error` saying what went wrong.
  // Attaches the library (its resources register themselves) and finds its two exports. Messages name
  // the file as shownAs (the path the user gave).
  bool Attach(const std::string& file, const std::string& shownAs, std::string& error);
  // Hands the host's table to the add-on and takes the add-on's exports.
  bool Connect(const std::vector<APIHostFunction>& table, std::string& error);
  // Check environment, register interface, initialise.
  bool Start(API_EnvirParams environment, std::string& error);
  // Free data, when initialise was called; the glue then drops the host's table.
  void FreeData();

  const std::string& Name() const { return name_; }
  int32_t Number() const { return number_; }  // the host's number of the add-on

private:
  bool InstallBuiltInLibrary(const std::string& file, int32_t module, std::string& error);

  std::string name_;
  void* library_ = nullptr;
  SetImportedFuncAddrsProc setImported_ = nullptr;
  GetExportedFuncAddrsProc getExported_ = nullptr;
  API_AddonExports exports_{};
  int32_t number_ = -1;
  bool initialiseCalled_ = false;
};

}  // namespace HostShell
