// File dialogs answered by the scripted user: the one-type open and save dialogs and the file-dialog
// object with the host's registered file types.
//   file PATH | file cancel | file PATH filter N   (a relative PATH lies under the host's home folder)
#include <filesystem>
#include <map>
#include <utility>

#include "host/dg/DG.h"
#include "host/dg/DGInternal.h"
#include "host/dg/FileDialog.h"
#include "host/io/FileSystem.h"

namespace {

using namespace DGHost;
using namespace DGHost::Internal;

// The table is built on first use, so registration works even during static initialization. An
// identifier is the index plus one, and because entries are only appended it keeps its meaning.
std::vector<FTM::FileType>& Types() {
  static std::vector<FTM::FileType> types;
  return types;
}

std::string Where(const IO::Location& folder) { return folder.IsEmpty() ? "-" : folder.ToNative(); }

// The path of a "file" answer, made absolute under the home folder.
IO::Location ChosenPath(const std::string& word) {
  std::filesystem::path path = word;
  if (path.is_relative())
    path = std::filesystem::path(IO::FileSystem::GetHome().ToNative()) / path;
  // Normalizing works on the text alone, without the disk: with home /home/u, the answer
  // a/../b.txt becomes /home/u/b.txt.
  return IO::Location::FromNative(path.lexically_normal().string());
}

// An open dialog chooses among files that are there; a person cannot pick one that is not.
void RequireExisting(const IO::Location& path, int32_t line, const std::string& what) {
  // The error_code overload does not throw; a path that cannot be examined counts as missing and
  // ends in Stop.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path.ToNative(), ignored))
    Stop(LinePrefix(line) + "the file " + path.ToNative() + " does not exist (" + what + ")");
}

// " type 'TEXT'": the four-character file type the dialog shows, journalled after the answer; "" for
// none.
std::string TypeText(int32_t fileType) {
  if (fileType == 0)
    return "";
  std::string code;
  for (int shift = 24; shift >= 0; shift -= 8) {
    // The highest byte comes first, so 0x54455854 gives TEXT. Bytes outside printable ASCII become
    // '?', which keeps the journal line readable.
    const char c = static_cast<char>((static_cast<uint32_t>(fileType) >> shift) & 0xFF);
    code += c >= 32 && c < 127 ? c : '?';
  }
  return " type '" + code + "'";
}

// The one-type dialogs: one answer line, the chosen path or cancel.
bool OneTypeFileDialog(const std::string& what, IO::Location* chosen, const char* filterName, const char* extension,
                       const IO::Location* startFolder, const std::string& extra, bool mustExist,
                       const std::string& fileType = "") {
  // Takes the next "file" answer, then journals the dialog with its outcome. startFolder is shown
  // in the journal but plays no part in resolving a relative path. Null names count as empty, and
  // chosen may be null; after a cancel *chosen is left untouched.
  Answer answer = Take("file", what);
  const std::string filter = std::string(filterName != nullptr ? filterName : "") + " (*." +
                             (extension != nullptr ? extension : "") + ")";
  const std::string shown =
      what + " " + Quoted(filter) + " in " + (startFolder != nullptr ? Where(*startFolder) : "-") + extra;
  // The code below counts on Stop not returning, since words[0] is read without another check.
  // "filter N" is refused here because these dialogs have a single type.
  if (answer.words.size() != 1)
    Stop(LinePrefix(answer.line) + "file takes one path or cancel");
  if (answer.words[0] == "cancel") {
    Journal(shown + " -> cancelled" + fileType);
    return false;
  }
  IO::Location path = ChosenPath(answer.words[0]);
  if (mustExist)
    RequireExisting(path, answer.line, what);
  if (chosen != nullptr)
    *chosen = path;
  Journal(shown + " -> " + path.ToNative() + fileType);
  return true;
}

}  // namespace

namespace DGHost::Internal {
std::string Quoted(const std::string& text) { return "\"" + JournalText(text) + "\""; }
}  // namespace DGHost::Internal

namespace FTM {

// The name is ignored: managers hold no state of their own and share the one table.
FileTypeManager::FileTypeManager(const char*) {}

GeneralID FileTypeManager::AddType(const FileType& type) {
  std::vector<FileType>& types = Types();
  for (std::size_t i = 0; i < types.size(); ++i) {
    // iconId is not compared, so a type that differs in its icon alone gets the earlier identifier
    // and the first icon stays.
    if (types[i].description == type.description && types[i].extension == type.extension &&
        types[i].macType == type.macType)
      return static_cast<GeneralID>(i + 1);
  }
  types.push_back(type);
  Journal("file type " + std::to_string(types.size()) + " " + Quoted(type.description) + " (*." + type.extension + ")");
  return static_cast<GeneralID>(types.size());
}

const FileType* FileTypeManager::GetType(GeneralID id) {
  const std::vector<FileType>& types = Types();
  if (id <= 0 || static_cast<std::size_t>(id) > types.size())
    return nullptr;
  // The pointer holds until AddType appends another type, as the vector may then move its
  // elements.
  return &types[static_cast<std::size_t>(id - 1)];
}

}  // namespace FTM

namespace DG {

FileDialog::FileDialog(Type type) : type_(type) {}

bool FileDialog::AddFilter(FTM::GeneralID id) {
  // Checking here lets Invoke use the result of GetType without a null test. The same type added
  // twice counts as two filters.
  if (FTM::FileTypeManager::GetType(id) == nullptr)
    return false;
  filters_.push_back(id);
  return true;
}

void FileDialog::SetTitle(const GS::UniString& title) { title_ = title; }
void FileDialog::SetFolder(const IO::Location& folder) { folder_ = folder; }
void FileDialog::SelectFile(const IO::Location& file) { file_ = file; }

bool FileDialog::Invoke() {
  const std::string what =
      std::string(type_ == Save ? "save" : "open") + " file dialog " + Quoted(title_.ToCStr());
  std::string filters;
  for (FTM::GeneralID id : filters_) {
    const FTM::FileType* type = FTM::FileTypeManager::GetType(id);
    filters += (filters.empty() ? "" : ", ") + Quoted(type->description + " (*." + type->extension + ")");
  }
  Answer answer = Take("file", what);
  // The previous choice is dropped before the answer is examined, so after a cancel the selection
  // count and the selected filter are both 0.
  chosen_ = IO::Location();
  chosenFilter_ = -1;
  const std::string shown = what + " [" + filters + "] in " + Where(folder_) +
                            (file_.IsEmpty() ? std::string() : " file " + file_.ToNative());
  if (answer.words.size() == 1 && answer.words[0] == "cancel") {
    Journal(shown + " -> cancelled");
    return false;
  }
  // Without "filter N" the first filter applies. With two filters, "file a.txt filter 2" sets
  // filter to 2 and chosenFilter_ to 1, the index into filters_.
  int32_t filter = 1;
  bool wellFormed = answer.words.size() == 1 ||
                    (answer.words.size() == 3 && answer.words[1] == "filter" && ParseNumber(answer.words[2], filter));
  if (!wellFormed)
    Stop(LinePrefix(answer.line) + "file takes one path, optionally \"filter N\", or cancel");
  // The range matters only when the dialog has filters; with none, a given number is accepted and
  // ignored.
  if (!filters_.empty() && (filter < 1 || static_cast<std::size_t>(filter) > filters_.size()))
    Stop(LinePrefix(answer.line) + "the dialog has " + std::to_string(filters_.size()) + " filters");
  chosen_ = ChosenPath(answer.words[0]);
  if (type_ != Save)
    RequireExisting(chosen_, answer.line, what);
  chosenFilter_ = filters_.empty() ? -1 : filter - 1;
  Journal(shown + " -> " + chosen_.ToNative() + (filters_.empty() ? "" : " filter " + std::to_string(filter)));
  return true;
}

// The index is ignored because a run yields at most one file, even for OpenMultiFile. After a
// cancel this is an empty location.
const IO::Location& FileDialog::GetSelectedFile(uint32_t) const { return chosen_; }

FTM::GeneralID FileDialog::GetSelectedFilter() const {
  // Answers the registered type's identifier, not the position of the filter in the dialog.
  return chosenFilter_ < 0 ? 0 : filters_[static_cast<std::size_t>(chosenFilter_)];
}

void FolderDialog::SetTitle(const GS::UniString& title) { title_ = title; }

bool FolderDialog::Invoke() {
  const std::string what = "folder dialog " + Quoted(title_.ToCStr());
  Answer answer = Take("folder", what);
  chosen_ = IO::Location();
  if (answer.words.size() != 1)
    Stop(LinePrefix(answer.line) + "folder takes one path or cancel");
  if (answer.words[0] == "cancel") {
    Journal(what + " -> cancelled");
    return false;
  }
  IO::Location path = ChosenPath(answer.words[0]);
  std::error_code ignored;
  if (!std::filesystem::is_directory(path.ToNative(), ignored))
    Stop(LinePrefix(answer.line) + "the folder " + path.ToNative() + " does not exist (" + what + ")");
  // Stored only once the folder is known to exist; until then chosen_ stays empty.
  chosen_ = path;
  Journal(what + " -> " + path.ToNative());
  return true;
}

}  // namespace DG

bool DGGetOpenFile(IO::Location* chosen, const char* title, const char* filterName, const char* extension,
                   int32_t fileType, const IO::Location* startFolder) {
  return OneTypeFileDialog("open-file dialog " + Quoted(title != nullptr ? title : ""), chosen, filterName, extension,
                           startFolder, "", true, TypeText(fileType));
}

bool DGGetSaveFile(IO::Location* chosen, const char* title, const char* filterName, const char* extension,
                   int32_t /*fileType*/, const IO::Location* startFolder, int32_t flags) {
  // The file need not exist yet. The journal gets the flags but no file type.
  return OneTypeFileDialog("save-file dialog " + Quoted(title != nullptr ? title : ""), chosen, filterName, extension,
                           startFolder, " flags " + std::to_string(flags), false);
}
