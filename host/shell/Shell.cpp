#include "host/shell/Shell.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include <unistd.h>

#include "host/core/plan/DrawingWindows.h"
#include "host/core/HostCore.h"
#include "host/core/plan/PlanDrawing.h"
#include "host/core/project/Project.h"
#include "host/core/project/ProjectEvents.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/io/FileSystem.h"
#include "host/io/WholeFile.h"
#include "host/shell/AddonLibrary.h"

namespace fs = std::filesystem;

namespace HostShell {

namespace {

class Failure : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

std::string ReadFile(const std::string& path, const char* what) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw Failure("cannot read the " + std::string(what) + " " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Written beside the target and renamed into place once whole, so that a failed write leaves the
// previous file as it was.
void WriteFile(const fs::path& path, const std::string& text) {
  if (std::string error = IO::WriteWhole(path.string(), text); !error.empty())
    throw Failure(error);
}

int32_t SlotOf(const std::string& name) {
#define HOST_OP(slot, opName, params, args) \
  if (name == #opName)                      \
    return slot;
#include "host/api/HostOperations.def"
#undef HOST_OP
  throw Failure("no host operation is named " + name);
}

// An add-on's library folders beside the add-on file go along with it, as the add-on's installer puts
// them next to the add-on; the add-on loads them from there when it first needs them. They are
// "<add-on name>.lib" and "LIB" followed by the first five letters of the add-on's name (for the survey
// add-on "LIBORVEN"), each name in any case.
void InstallLibraryFolder(const std::string& file, const std::string& addonFolder) {
  const std::string stem = fs::path(file).stem().string();
  auto lower = [](std::string text) {
    for (char& c : text)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string names[] = {lower(stem + ".lib"), lower("lib" + stem.substr(0, 5))};
  std::error_code error;
  const fs::path folder = fs::path(file).has_parent_path() ? fs::path(file).parent_path() : fs::path(".");
  std::vector<fs::path> sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    for (const std::string& wanted : names)
      if (entry.is_directory(error) && lower(entry.path().filename().string()) == wanted)
        sources.push_back(entry.path());
  for (const fs::path& source : sources) {
    fs::path target = fs::path(addonFolder) / source.filename();
    if (fs::exists(target, error) && fs::equivalent(target, source, error))
      continue;
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error)
      throw Failure("cannot install the library " + source.string() + " into " + addonFolder + ": " + error.message());
  }
}

// Copies the add-on into the host's add-on folder, where the host keeps its add-ons, and answers
// the copy's path.
std::string InstallAddon(const std::string& file) {
  if (!fs::is_regular_file(file))
    throw Failure("the add-on file " + file + " does not exist");
  IO::Location folder;
  if (IO::FileSystem::GetSpecialLocation(IO::FileSystem::AddOnFolder, folder) != NoError)
    throw Failure("the host has no add-on folder under its home " + IO::FileSystem::GetHome().ToNative());
  fs::path target = fs::path(folder.ToNative()) / fs::path(file).filename();
  std::error_code error;
  if (fs::exists(target) && fs::equivalent(target, file, error))
    return target.string();
  // Copied beside the target and renamed into place: a library of that name may still be mapped.
  fs::path temporary = target;
  temporary += ".partial-" + std::to_string(::getpid());
  fs::copy_file(file, temporary, fs::copy_options::overwrite_existing, error);
  if (!error)
    fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw Failure("cannot install the add-on " + file + " into " + folder.ToNative() + ": " + error.message());
  }
  InstallLibraryFolder(file, folder.ToNative());
  return target.string();
}

class Session {
public:
  explicit Session(const RunOptions& options) : options_(options) {}

  void Prepare() {
    HostCore::ResetSession();
    for (const auto& [name, error] : options_.refusals)
      HostCore::RefuseOperation(name, error, INT32_MAX);
    if (!options_.home.empty()) {
      // The home is kept as the user gave it: a relative home makes every path the host writes under it
      // (journal, project, dialogs) the same from one checkout or machine to the next.
      fs::path home = fs::path(options_.home).lexically_normal();
      if (IO::FileSystem::SetHome(IO::Location::FromNative(home.string())) != NoError)
        throw Failure("cannot use " + options_.home + " as the host's home folder");
    }
    if (!options_.out.empty()) {
      std::error_code error;
      fs::create_directories(options_.out, error);
      if (error)
        throw Failure("cannot make the output folder " + options_.out + ": " + error.message());
    }
    if (!options_.project.empty()) {
      // Until the project is loaded whole, nothing may be written over it or in its name.
      projectLoaded_ = false;
      std::string reason;
      if (!HostCore::LoadProject(ReadFile(options_.project, "project file"), reason))
        throw Failure(options_.project + ": " + reason);
      projectLoaded_ = true;
      HostCore::Journal("project loaded " + fs::path(options_.project).filename().string());
      std::error_code ignored;
      HostCore::SetProjectFile(fs::absolute(options_.project, ignored).string());
    }
    if (!options_.script.empty()) {
      std::string text = ReadFile(options_.script, "session script");
      try {
        HostCore::SetScript(HostCore::ParseScript(text));
      } catch (const HostCore::ScriptStop& stop) {
        throw Failure(options_.script + ": " + stop.what());
      }
    }
    active_ = this;
    HostCore::RegisterScriptAction("save", [](const HostCore::ScriptLine& line) {
      if (active_ == nullptr)
        throw HostCore::ScriptStop("line " + std::to_string(line.number) + ": save needs the shell's session");
      active_->Save(line);
    });
  }

  ~Session() { active_ = nullptr; }

  void LoadAddons() {
    std::vector<APIHostFunction> table = HostCore::BuildFunctionTable();
    for (const std::string& name : options_.emptySlots)
      table[SlotOf(name)] = nullptr;
    for (const std::string& file : options_.addons) {
      std::string installed = InstallAddon(file);
      auto library = std::make_unique<AddonLibrary>();
      std::string error;
      bool attached = library->Attach(installed, file, error);
      addons_.push_back(std::move(library));
      if (!attached || !addons_.back()->Connect(table, error) || !addons_.back()->Start(options_.environment, error))
        throw Failure(error);
    }
  }

  // A project read from a file is opened once every add-on has started, as the host's own opening of a
  // project comes after its add-ons are loaded.
  void Opened() {
    if (!options_.project.empty())
      HostCore::SendProjectEvent(APINotify_Open);
  }

  void Play() {
    try {
      // After each top-level line nothing waits: the palettes that asked for idle time get it, so that a
      // command deferred to it runs before the next line.
      HostCore::ScriptLine line;
      while (HostCore::NextScriptLine(line)) {
        HostCore::PlayScriptLine(line);
        DGHost::SendIdleMessages();
      }
    } catch (const HostCore::ScriptStop& stop) {
      throw Failure(options_.script + ": " + stop.what());
    }
  }

  // The project closes, then every add-on is unloaded, the last loaded first.
  void Close() {
    if (closed_)
      return;
    closed_ = true;
    // The drawing windows are drawn as they stand when the session ends, before the add-ons close them.
    for (const auto& window : HostCore::DrawingWindows::OpenWindows())
      windowDrawings_.emplace_back(HostCore::DrawingWindows::WindowFileName(window.title),
                                   HostCore::DrawingWindows::DrawWindowSvg(window.slot));
    HostCore::SendProjectEvent(APINotify_Close);
    for (auto it = addons_.rbegin(); it != addons_.rend(); ++it)
      (*it)->FreeData();
    addons_.clear();
  }

  // A project that failed to load is not written (it would replace the file with an empty project):
  // only the journal says what happened.
  void WriteOutputs() {
    if (options_.out.empty())
      return;
    if (projectLoaded_) {
      WriteFile(fs::path(options_.out) / "project.json", HostCore::SaveProject());
      WriteFile(fs::path(options_.out) / "plan.svg", HostCore::DrawPlanSvg());
      for (const auto& [name, svg] : windowDrawings_)
        WriteFile(fs::path(options_.out) / name, svg);
    }
    std::string journal;
    for (const std::string& line : HostCore::JournalLines())
      journal += line + "\n";
    WriteFile(fs::path(options_.out) / "journal.txt", journal);
  }

private:
  // save [older] [file]: the add-ons hear the save, and the project is written (by default to
  // project.json in the output folder). In the older form the add-ons first hear 512 (about to save in
  // the older form) and convert their elements; once the file is written they hear 256 (back in the
  // current form) before the save event.
  void Save(const HostCore::ScriptLine& line) {
    std::vector<std::string> args = line.args;
    const bool older = !args.empty() && args[0] == "older";
    if (older)
      args.erase(args.begin());
    if (args.size() > 1)
      throw HostCore::ScriptStop("line " + std::to_string(line.number) + ": save takes at most \"older\" and a file name");
    std::string name = args.empty() ? "project.json" : args[0];
    if (options_.out.empty() || fs::path(name).has_parent_path())
      throw HostCore::ScriptStop("line " + std::to_string(line.number) +
                                 ": save writes a file name into the output folder (--out)");
    HostCore::SendProjectEvent(APINotify_PreSave);
    if (older)
      HostCore::SendProjectEvent(kSaveInOlderForm);
    WriteFile(fs::path(options_.out) / name, HostCore::SaveProject());
    HostCore::Journal(std::string("project saved ") + (older ? "in the older form " : "") + name);
    if (older)
      HostCore::SendProjectEvent(kBackInCurrentForm);
    HostCore::SendProjectEvent(APINotify_Save);
  }

  static constexpr int32_t kSaveInOlderForm = 0x200;
  static constexpr int32_t kBackInCurrentForm = 0x100;
  static inline Session* active_ = nullptr;  // the session the "save" action writes for
  const RunOptions& options_;
  std::vector<std::unique_ptr<AddonLibrary>> addons_;
  bool closed_ = false;
  bool projectLoaded_ = true;
  std::vector<std::pair<std::string, std::string>> windowDrawings_;  // file name, SVG
};

void Stop(const std::string& reason, std::ostream& messages) {
  messages << "selvo-host: " << reason << "\n";
  const auto& journal = HostCore::JournalLines();
  if (journal.empty() || journal.back().rfind("stop: ", 0) != 0)  // a missing answer journals itself
    HostCore::Journal("stop: " + reason);
}

}  // namespace

int Run(const RunOptions& options, std::ostream& messages) {
  Session session(options);
  int status = 0;
  try {
    session.Prepare();
    session.LoadAddons();
    session.Opened();
    session.Play();
  } catch (const Failure& failure) {
    Stop(failure.what(), messages);
    status = 1;
  } catch (const std::bad_alloc&) {
    Stop("the host ran out of memory", messages);
    status = 1;
  } catch (const std::exception& e) {
    Stop(std::string("the session failed: ") + e.what(), messages);
    status = 1;
  } catch (...) {
    Stop("the session failed", messages);
    status = 1;
  }
  try {
    session.Close();
    session.WriteOutputs();
  } catch (const std::exception& failure) {
    messages << "selvo-host: " << failure.what() << "\n";
    status = 1;
  } catch (...) {
    messages << "selvo-host: the outputs could not be written\n";
    status = 1;
  }
  return status;
}

int Main(int argc, const char* const* argv, std::ostream& messages) {
  try {
    return MainUnguarded(argc, argv, messages);
  } catch (const std::exception& e) {
    messages << "selvo-host: stopped: " << e.what() << "\n";
  } catch (...) {
    messages << "selvo-host: stopped by an unknown failure\n";
  }
  return 1;
}

int MainUnguarded(int argc, const char* const* argv, std::ostream& messages) {
  const char* usage =
      "usage: selvo-host run --addon FILE [--addon FILE ...] [--project FILE] [--script FILE] [--out DIR] [--home DIR]\n";
  if (argc < 2 || std::string(argv[1]) != "run") {
    messages << usage;
    return 2;
  }
  RunOptions options;
  for (int i = 2; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) {
      messages << "selvo-host: " << option << " needs a value\n" << usage;
      return 2;
    }
    std::string value = argv[++i];
    if (option == "--addon") options.addons.push_back(value);
    else if (option == "--project") options.project = value;
    else if (option == "--script") options.script = value;
    else if (option == "--out") options.out = value;
    else if (option == "--home") options.home = value;
    else {
      messages << "selvo-host: unknown option " << option << "\n" << usage;
      return 2;
    }
  }
  if (options.addons.empty()) {
    messages << "selvo-host: name at least one add-on with --addon\n" << usage;
    return 2;
  }
  return Run(options, messages);
}

}  // namespace HostShell
