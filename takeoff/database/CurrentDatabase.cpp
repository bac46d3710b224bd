/*
 * Settles which price-list files the add-on works with: it names the default databases, finds,
 * creates and lists the data folder, and reads the database reference kept in a project. File
 * names that come from outside are cut to their last path component before they are joined to the
 * data folder. The current database's name is not stored here; a registered pointer leads to the
 * string its owner keeps, and until one is registered the name reads as empty.
 */
#include "takeoff/database/CurrentDatabase.h"

#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "common/files/ZR_FolderEnumeration.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APIAddon.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/Folder.h"
#include "host/io/Location.h"
#include "takeoff/database/MissingDatabaseDialog.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/shell/TakeoffLayers.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

// The defaults by language offset: Italian, English, French, German, Spanish.
constexpr const char* kDefaultNames[] = {"ITA_Default_DB", "INTL_Default_DB", "FRA_Default_DB", "GER_Default_DB",
                                         "SPA_Default_DB"};
// Bounds the index into kDefaultNames, so it has to change together with that table, whose order
// follows the language offset.
constexpr int32_t kDefaultCount = 5;
constexpr const char* kDataFolderName = "Mensurix_DATA";

bool IsOneOfTheDefaults(const ZR_String& text, const char* suffix) {
  for (const char* name : kDefaultNames)
    if (ZR_String::EqualNoCase(text.GetText(), (ZR_String(name) + suffix).GetText()))
      return true;
  return false;
}

// The file name of a path: the text after its last "/" or "\".
ZR_String FileNameOf(const ZR_String& path) { return ZR_Location(path.GetText()).GetFileName(); }

}  // namespace

ZR_String DefaultDatabaseName() {
  if (ZR_LanguageOffset < 0 || ZR_LanguageOffset >= kDefaultCount)
    return ZR_String("");
  return ZR_String(kDefaultNames[ZR_LanguageOffset]);
}

// The extension is added only to a real name; a language without a default gives "" and not a bare
// ".txt".
ZR_String DefaultDatabaseFileName() {
  const ZR_String name = DefaultDatabaseName();
  return name.GetLength() > 0 ? name + ".txt" : name;
}

bool IsDefaultDatabaseName(const ZR_String& name) { return IsOneOfTheDefaults(name, ""); }
bool IsDefaultDatabaseFileName(const ZR_String& fileName) { return IsOneOfTheDefaults(fileName, ".txt"); }
// Folder and extension are dropped before comparing, so "Lists/ita_default_db.txt" counts as a
// default wherever it lies.
bool IsDefaultDatabasePath(const ZR_String& path) {
  return IsDefaultDatabaseName(ZR_Location(path.GetText()).GetBaseName());
}

bool FolderExists(const ZR_String& path) {
  IO::Location location;
  ZR_Location(path.GetText()).ToIOLocation(location);
  return IO::Folder(location).GetStatus() == NoError;
}

bool CreateFolder(const ZR_String& path) {
  IO::Location location;
  ZR_Location(path.GetText()).ToIOLocation(location);
  return IO::Folder(location, IO::Folder::Create).GetStatus() == NoError;
}

// The folder's name takes the place of the add-on's file name in its location, which makes the
// folder a sibling of the add-on.
ZR_String GetDataFolder() {
  ZR_Location location = ZR_GetAddOnLocation(false);
  location.SetFileName(kDataFolderName);
  return location.GetPath();
}

// A name that comes from outside (a project file another person sent, say) must not lead out of the
// data folder: only its last path component is kept, and "." or ".." name no file.
ZR_String DataFolderFile(const ZR_String& fileName) {
  ZR_String name = FileNameOf(fileName);
  if (ZR_String::Equal(name.GetText(), ".") || ZR_String::Equal(name.GetText(), ".."))
    name = "";
  // "../Other/List.txt" becomes "List.txt" in the data folder. An empty or rejected name leaves a
  // path that ends in "/" and names no file.
  return GetDataFolder() + "/" + name;
}

// Creation is tried only when the folder cannot be opened, and the error appears only when both
// fail.
bool CheckDataFolder() {
  const ZR_String folder = GetDataFolder();
  if (FolderExists(folder) || CreateFolder(folder))
    return true;
  TakeoffShowError(21, -1);
  return false;
}

// The output is emptied first, so a folder that cannot be read gives an empty list and not the
// previous one.
void ListDatabaseFiles(bool withExtension, const ZR_String* excluded, ZR_List<ZR_String>& out) {
  out.Clear();
  ZR_List<ZR_String> filter;
  filter.Insert(ZR_String("txt"), -1);
  ZR_List<ZR_Location> found;
  if (!ZR_EnumerateFolder(GetDataFolder().GetText(), &filter, false, found))
    return;
  for (int32_t i = 0; i < found.GetCount(); ++i) {
    const ZR_String name = found[i].GetFileName();
    if (name.ContainsAt("Mensur_", 0))
      continue;
    // The comparison uses the full file name, so the excluded name needs its extension even when
    // the list is asked for without extensions.
    if (excluded != nullptr && ZR_String::EqualNoCase(name.GetText(), excluded->GetText()))
      continue;
    if (!ZR_String::EqualNoCase(found[i].GetExtension().GetText(), "txt"))
      continue;
    out.Insert(withExtension ? name : found[i].GetBaseName(), -1);
  }
}

namespace {

// A pointer and not a copy: a change of the owner's string is seen at once, but the string must
// outlive its registration. Registering null makes the name read as empty again.
const ZR_String* registeredDatabaseName = nullptr;

}  // namespace

const ZR_String& CurrentDatabaseName() {
  // Static, because the function returns a reference that has to stay valid after the call.
  static const ZR_String none("");
  return registeredDatabaseName != nullptr ? *registeredDatabaseName : none;
}

void RegisterCurrentDatabaseName(const ZR_String* name) { registeredDatabaseName = name; }

// The title is entry 3 of the same list the messages come from, so that entry cannot be moved
// without changing this function.
void TakeoffShowError(int32_t n, int16_t alertKind) {
  if (n < 1 || n > 22)
    return;
  const ZR_String title = TakeoffString(TakeoffErrorList, 3);
  const ZR_String text = TakeoffString(TakeoffErrorList, n);
  ZR_Alert(alertKind, title.GetText(), text.GetText(), "");
}

bool ParseProjectReference(const char* bytes, int32_t size, ZR_String& projectText, ZR_String& fileName) {
  projectText = "";
  fileName = "";
  // The length is bounded by size, so the block needs no closing zero; null bytes or a size of 0
  // or less are read as an empty text.
  const ZR_String text(bytes != nullptr && size > 0 ? bytes : "",
                       bytes != nullptr && size > 0 ? static_cast<int32_t>(strnlen(bytes, static_cast<std::size_t>(size))) : 0);
  // A file name holds no ":", so the last marker is the one the store wrote, whatever the project text
  // before it holds.
  const int32_t at = text.FindLast(kDatabasePrefix);
  if (at < 0)
    return false;
  const int32_t prefixLength = static_cast<int32_t>(std::strlen(kProjectPrefix));
  // With "Mensur_PROJECT:CasaMensur_DB:Listino.xls" the marker is at 19 and the prefix is 15 long,
  // so the four characters "Casa" are the project text. A marker at 15 or earlier leaves no room
  // for one.
  projectText = at > prefixLength ? text.Mid(prefixLength, at - prefixLength) : ZR_String("");
  // Another person's project may name any path: only its last component is taken, inside the data folder.
  ZR_String name = FileNameOf(text.Tail(at + static_cast<int32_t>(std::strlen(kDatabasePrefix))));
  if (name.GetLength() > 0 && name.Find(".txt", 0) < 0) {
    // The cut is at the first dot, so "Listino.v2.xls" becomes "Listino.txt".
    const int32_t dot = name.FindChar('.', 0);
    if (dot >= 0)
      name = name.Mid(0, dot);
    name = name + ".txt";
  }
  // A name that starts with its only dot, such as ".xls", has shrunk to ".txt" by now and is
  // treated as no name. The answer is still true, because the marker was found.
  if (!ZR_String::Equal(name.GetText(), ".txt"))
    fileName = name;
  return true;
}
