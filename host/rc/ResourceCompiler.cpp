// selvo-rc: turns the resource folders of an add-on into one C++ source file that registers them as
// the add-on's resource module when its library is attached.
//
//   selvo-rc --out FILE [--library-beside] DIR...
//
// With --library-beside the library/ subfolders are left out: the add-on's library travels as a folder
// beside it, which the user may move or lose, not as parts built into it.
//
// Each DIR may hold these subfolders (anything else is an error):
//   strings/<base>.<lang>.txt  string list base + language offset (lang: it 0, en 1, fr 2, de 3, es 4);
//                              every base needs all five languages with the same number of entries
//   strings/<id>.txt           a string list that exists once, whatever the language
//   dialogs/<id>[-name].<ext>  "DLG "      files/<id>[-name]     "FILE"
//   pictures/<id>[-name]       "PICT"      folders/<id>[-name]   "FLDR"
//   library/<name>             "LIBP", numbered 1, 2 ... in name order across the folders
// The numbered folders (dialogs, files, pictures, folders) may group their files in subfolders.
// A string list file holds one entry per line (entry n on line n), UTF-8, converted to the add-ons'
// code page (Windows-1252); the escapes \n, \r, \t and \\ stand for a line feed, a carriage return,
// a tab and a backslash.
// A resource of the same kind and id in two places is an error.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/gsroot/CodePage.h"
#include "host/gsroot/ResourceManager.h"
#include "host/rc/StringLists.h"

namespace fs = std::filesystem;

namespace {

using ResourceCompiler::Failure;

struct Item {
  std::string kind;
  int32_t id = 0;
  std::string name;
  std::string data;
  std::string origin;  // the file it came from, for messages
};

const char* const kLanguages[] = {"it", "en", "fr", "de", "es"};

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw Failure(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadStringList(const fs::path& path) {
  return ResourceCompiler::ParseStringList(ReadWholeFile(path), path.string());
}

int32_t ParseId(const std::string& digits, const fs::path& path) {
  if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
    throw Failure(path.string() + ": the file name must begin with the resource id");
  int32_t id = std::stoi(digits);
  if (id > 32767)
    throw Failure(path.string() + ": resource ids are 16-bit (at most 32767)");
  return id;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file())
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The files of a numbered folder and of the folders below it: an add-on with many dialogs groups them.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void CollectStrings(const fs::path& folder, std::vector<Item>& items) {
  // base -> language -> (entries, file)
  std::map<int32_t, std::map<int, std::pair<std::vector<std::string>, std::string>>> languages;
  for (const fs::path& file : FilesIn(folder)) {
    std::string name = file.filename().string();
    if (file.extension() != ".txt")
      throw Failure(file.string() + ": string lists are .txt files");
    std::string stem = file.stem().string();
    std::size_t dot = stem.find('.');
    if (dot == std::string::npos) {
      items.push_back({"STR#", ParseId(stem, file), "", RS::EncodeStringList(ReadStringList(file)), file.string()});
      continue;
    }
    int32_t base = ParseId(stem.substr(0, dot), file);
    std::string language = stem.substr(dot + 1);
    auto known = std::find(std::begin(kLanguages), std::end(kLanguages), language);
    if (known == std::end(kLanguages))
      throw Failure(file.string() + ": unknown language \"" + language + "\" (it, en, fr, de, es)");
    languages[base][static_cast<int>(known - std::begin(kLanguages))] = {ReadStringList(file), file.string()};
  }
  for (auto& [base, lists] : languages) {
    std::string missing;
    for (int offset = 0; offset < 5; ++offset)
      if (lists.find(offset) == lists.end())
        missing += std::string(missing.empty() ? "" : ", ") + kLanguages[offset];
    if (!missing.empty())
      throw Failure((folder / std::to_string(base)).string() + ": missing languages " + missing);
    std::size_t count = lists.begin()->second.first.size();
    for (auto& [offset, list] : lists) {
      if (list.first.size() != count)
        throw Failure(list.second + ": " + std::to_string(list.first.size()) + " entries where " +
                      lists.begin()->second.second + " has " + std::to_string(count));
      if (base + offset > 32767)
        throw Failure(list.second + ": resource ids are 16-bit (at most 32767)");
      items.push_back({"STR#", base + offset, "", RS::EncodeStringList(list.first), list.second});
    }
  }
}

// "<id>-<name>", "<id>.<ext>" or "<id>".
void CollectNumbered(const fs::path& folder, const std::string& kind, std::vector<Item>& items) {
  for (const fs::path& file : FilesBelow(folder)) {
    std::string name = file.filename().string();
    std::size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
      ++digits;
    int32_t id = ParseId(name.substr(0, digits), file);
    std::string carried = digits < name.size() && name[digits] == '-' ? name.substr(digits + 1) : "";
    items.push_back({kind, id, carried, ReadWholeFile(file), file.string()});
  }
}

void CollectLibrary(const fs::path& folder, std::vector<Item>& items, int32_t& next) {
  for (const fs::path& file : FilesIn(folder))
    items.push_back({"LIBP", ++next, file.filename().string(), ReadWholeFile(file), file.string()});
}

std::vector<Item> Collect(const std::vector<fs::path>& folders, bool libraryBeside) {
  std::vector<Item> items;
  int32_t nextLibraryPart = 0;
  const std::map<std::string, std::string> numbered = {
      {"dialogs", "DLG "}, {"files", "FILE"}, {"pictures", "PICT"}, {"folders", "FLDR"}};
  for (const fs::path& root : folders) {
    if (!fs::is_directory(root))
      throw Failure(root.string() + ": no such resource folder");
    std::vector<fs::path> subfolders;
    for (const auto& entry : fs::directory_iterator(root)) {
      if (!entry.is_directory())
        throw Failure(entry.path().string() + ": resources live in the subfolders strings, dialogs, files, "
                                              "pictures, folders and library");
      subfolders.push_back(entry.path());
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const fs::path& sub : subfolders) {
      std::string name = sub.filename().string();
      if (name == "strings")
        CollectStrings(sub, items);
      else if (name == "library") {
        if (!libraryBeside)
          CollectLibrary(sub, items, nextLibraryPart);
      }
      else if (auto kind = numbered.find(name); kind != numbered.end())
        CollectNumbered(sub, kind->second, items);
      else
        throw Failure(sub.string() + ": unknown kind of resource folder");
    }
  }
  std::map<std::pair<std::string, int32_t>, std::string> seen;
  for (const Item& item : items) {
    auto [it, fresh] = seen.emplace(std::make_pair(item.kind, item.id), item.origin);
    if (!fresh)
      throw Failure(item.origin + ": resource " + item.kind + " " + std::to_string(item.id) +
                    " is also given by " + it->second);
  }
  return items;
}

std::string CString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') { out.push_back('\\'); out.push_back(c); }
    else if (c >= 0x20 && c < 0x7F) out.push_back(c);
    else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
      out += octal;
    }
  }
  return out + "\"";
}

std::string Generate(const std::vector<Item>& items) {
  std::ostringstream out;
  out << "// Generated by selvo-rc from the add-on's resource folders. Do not edit.\n"
         "#include <utility>\n#include <vector>\n\n"
         "#include \"host/glue/AddonResources.h\"\n#include \"host/gsroot/ResourceManager.h\"\n\n"
         "namespace {\n\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out << "// " << items[i].origin << "\nconst unsigned char kData" << i << "[] = {";
    for (std::size_t b = 0; b < items[i].data.size(); ++b)
      out << (b % 24 == 0 ? "\n  " : "") << static_cast<unsigned>(static_cast<unsigned char>(items[i].data[b])) << ",";
    out << (items[i].data.empty() ? "0" : "") << "\n};\n";
  }
  out << "\nstruct ResourceModule {\n  ResourceModule() {\n    std::vector<RS::Resource> resources;\n"
      << "    resources.reserve(" << items.size() << ");\n";
  for (std::size_t i = 0; i < items.size(); ++i)
    out << "    resources.push_back({" << CString(items[i].kind) << ", " << items[i].id << ", "
        << CString(items[i].name) << ", std::string(reinterpret_cast<const char*>(kData" << i << "), "
        << items[i].data.size() << ")});\n";
  out << "    Glue::SetOwnResourceModule(RS::RegisterModule(RS::ModuleFileOf(this), std::move(resources)));\n"
         "  }\n"
         "  ~ResourceModule() {\n"
         "    RS::UnregisterModule(Glue::OwnResourceModule());\n"
         "    Glue::SetOwnResourceModule(RS::NoModule);\n"
         "  }\n"
         "};\n\n"
         "ResourceModule resourceModule;\n\n"
         "}  // namespace\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> output;
  std::vector<fs::path> folders;
  bool libraryBeside = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc)
      output = argv[++i];
    else if (arg == "--library-beside")
      libraryBeside = true;
    else
      folders.emplace_back(arg);
  }
  if (!output) {
    std::cerr << "usage: selvo-rc --out FILE [--library-beside] DIR...\n";
    return 2;
  }
  try {
    std::string text = Generate(Collect(folders, libraryBeside));
    // Rewrite only on change, so that an unchanged table does not rebuild the add-on.
    std::ifstream existing(*output, std::ios::binary);
    std::ostringstream old;
    if (existing)
      old << existing.rdbuf();
    if (!existing || old.str() != text) {
      existing.close();
      std::ofstream out(*output, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out)
        throw Failure(output->string() + ": cannot be written");
    }
  } catch (const Failure& failure) {
    std::cerr << "selvo-rc: " << failure.what() << "\n";
    return 1;
  } catch (const fs::filesystem_error& error) {
    std::cerr << "selvo-rc: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
