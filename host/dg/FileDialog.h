#pragma once
// The host's file types and its file-dialog object, answered by the scripted user's "file" line:
//   file PATH [filter N]   the file chosen (a relative path lies under the home folder), and with filter
//                          the N-th filter of the dialog (1-based; the first one otherwise)
//   file cancel
// and its folder dialog, answered by the "folder" line:
//   folder PATH | folder cancel   (the folder must exist; a relative path lies under the home folder)
#include <cstdint>
#include <string>
#include <vector>

#include "host/gsroot/UniString.h"
#include "host/io/Location.h"

namespace FTM {

using GeneralID = int32_t;  // 0 names no type

struct FileType {
  std::string description;  // "Tab-separated text"
  std::string extension;    // without dot
  int32_t macType = 0;      // four-character code ('TEXT')
  int32_t iconId = 0;
};

// The host's one table of registered file types; the name is the registering add-on's.
class FileTypeManager {
public:
  explicit FileTypeManager(const char* name);
  // Registers the type and answers its identifier (a type registered again keeps its first one).
  GeneralID AddType(const FileType& type);
  static const FileType* GetType(GeneralID id);
};

}  // namespace FTM

namespace DG {

class FileDialog {
public:
  enum Type : int32_t { OpenFile = 1, OpenMultiFile = 2, OpenFolder = 3, Save = 4 };

  explicit FileDialog(Type type);

  // Adds the registered type as the next filter; false for an unknown identifier.
  bool AddFilter(FTM::GeneralID id);
  void SetTitle(const GS::UniString& title);
  void SetFolder(const IO::Location& folder);
  // The file pre-selected in a save dialog.
  void SelectFile(const IO::Location& file);

  // Runs the dialog; true when the user chose a file.
  bool Invoke();
  uint32_t GetSelectionCount() const { return chosen_.IsEmpty() ? 0u : 1u; }
  const IO::Location& GetSelectedFile(uint32_t index) const;
  // The filter chosen, 0 when none was added.
  FTM::GeneralID GetSelectedFilter() const;

private:
  Type type_;
  std::vector<FTM::GeneralID> filters_;
  GS::UniString title_;
  IO::Location folder_;
  IO::Location file_;
  IO::Location chosen_;
  int32_t chosenFilter_ = -1;
};

class FolderDialog {
public:
  void SetTitle(const GS::UniString& title);
  // Runs the dialog; true when the user chose a folder.
  bool Invoke();
  const IO::Location& GetFolder() const { return chosen_; }

private:
  GS::UniString title_;
  IO::Location chosen_;
};

}  // namespace DG
