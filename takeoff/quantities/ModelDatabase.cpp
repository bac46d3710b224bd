// The take-off model's own database: which file is current, loading and writing it, the chapters'
// flags and placeholders, and the reference a project keeps to it.
#include <cstring>

#include "common/dialogs/ZR_Dialogs.h"
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "common/skeleton/ZR_Skeleton.h"
#include "host/api/APIAddon.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/MemoryManager.h"
#include "host/io/Location.h"
#include "takeoff/database/CurrentDatabase.h"
#include "takeoff/database/MissingDatabaseDialog.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/quantities/TakeoffData.h"
#include "takeoff/shell/TakeoffLayers.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

ZR_String FileNameOf(const ZR_String& path) { return ZR_Location(path.GetText()).GetFileName(); }

}  // namespace

// Only these two events do anything: opening a project reads its database reference back, and the
// notice before a save writes the current one. The result is NoError for every event.
GSErrCode TakeoffHandleProjectEvent(int32_t event) {
  if (event == APINotify_Open)
    TakeoffModel.RestoreProjectReference();
  else if (event == APINotify_PreSave)
    TakeoffModel.StoreProjectReference(TakeoffSettings.projectDescription);
  return NoError;
}

void TakeoffData::OpenDatabase(const ZR_String* name, DatabaseProgressDialog* progress) {
  const ZR_String old = databaseName;
  if (name != nullptr) {
    // An empty name is not compared, because it asks for the default database, which is looked up
    // below. A null name keeps the current one.
    if (name->GetLength() > 0 && ZR_String::EqualNoCase(name->GetText(), databaseName.GetText()))
      return;
    databaseName = *name;
  }
  if (databaseName.GetLength() == 0 || IsDefaultDatabasePath(databaseName)) {
    ZR_Location location;
    if (ZR_FindLibPartLocation(DefaultDatabaseName().GetText(), kDatabaseFileType, location))
      databaseName = location.GetPath();
    else
      databaseName = "";
  }
  if (databaseName.GetLength() == 0) {
    tree.Clear();
    components.Clear();
    chapters.Clear();
    return;
  }
  // The old name was taken before any change, so a request that resolves to the file already open,
  // such as an empty name while the default is current, causes no reload and leaves the lists in
  // memory alone.
  if (!ZR_String::EqualNoCase(databaseName.GetText(), old.GetText()))
    LoadSaveDatabase(0, progress);
}

// Mode 0 replaces the lists with the file's content; every other mode writes them out. Mode 3
// first takes the removed component out of the tree, and mode 2 leaves placeholders and chapter
// flags untouched. After a failed read the lists stay empty; after a failed write they keep their
// changes.
bool TakeoffData::LoadSaveDatabase(int32_t mode, DatabaseProgressDialog* progress, int32_t* levelOut,
                                   const Comp* removed, bool keepChapters) {
  CPriceList document(databaseName, KindOwnFile);
  document.targetComponents = &components;
  document.targetChapters = &chapters;
  if (mode == 0) {
    tree.Clear();
    components.Clear();
    chapters.Clear();
    if (progress != nullptr)
      document.progressDialog = progress;
    else
      document.progressPalette = &TakeoffProgress;
    if (!document.ReadLines(-1, false))
      return false;
    int32_t first = 0;
    document.ParseLines(first);
    SortChapters(CodeLess, nullptr);
    // The flags have to be set before the placeholders are added: a placeholder carries its
    // chapter's own code and would count as an exact match. The component sort follows, so that
    // the appended placeholders take their place too.
    UpdateAllChapterFlags(&document);
    AddChapterPlaceholders();
    SortComponents(CodeLess, nullptr);
    BuildComponentTree(progress);
    BuildUnitList();
    return true;
  }
  if (mode == 3 && removed != nullptr) {
    const int32_t levels = RemoveComponentFromTree(*removed, keepChapters);
    if (levelOut != nullptr)
      *levelOut = levels;
  }
  // Placeholders come out before the lines are composed and before the flags are counted again
  // below.
  if (mode != 2)
    RemoveChapterPlaceholders();
  document.ComposeDatabaseLines();
  // The write goes through a temporary file: a failure leaves the old file whole, and says so.
  const bool written = document.WriteLines(true);
  if (mode != 2) {
    for (int32_t c = 0; c < chapters.GetCount(); ++c)
      UpdateChapterFlags(c);
    AddChapterPlaceholders();
  }
  if (!written)
    TakeoffShowError(10, -1);
  return written;
}

// A chapter is empty unless a component's code goes on below it, part by part: chapter 002 is not the
// parent of component 0021.
void TakeoffData::UpdateChapterFlags(int32_t n) {
  if (n < 0 || n >= chapters.GetCount())
    return;
  CFather& chapter = chapters[n];
  ZR_List<ZR_String> parts;
  SplitCodeAtDots(chapter.code, parts);
  bool exact = false, below = false;
  // An exact match ends the search and overrides the rest, so the loop goes on even after a
  // component below was found. Chapter 002 has one part: 002.01 has two and shares the first, so
  // it lies below; 0021 has one part and is passed over.
  for (int32_t k = 0; k < components.GetCount() && !exact; ++k) {
    const Comp& component = components[k];
    if (ZR_String::Equal(component.code.GetText(), chapter.code.GetText())) {
      exact = true;
      break;
    }
    if (below || component.codeParts.GetCount() <= parts.GetCount())
      continue;
    bool prefix = true;
    for (int32_t p = 0; p < parts.GetCount() && prefix; ++p)
      prefix = ZR_String::Equal(component.codeParts[p].GetText(), parts[p].GetText());
    below = prefix;
  }
  chapter.exactCode = exact;
  chapter.empty = exact || !below;
}

void TakeoffData::AddChapterPlaceholder(int32_t n) {
  if (n < 0 || n >= chapters.GetCount() || chapters[n].exactCode || !chapters[n].empty)
    return;
  // Writing the list already puts back the placeholders of every empty chapter: never a second one.
  for (int32_t k = 0; k < components.GetCount(); ++k)
    if (components[k].placeholder != 0 && ZR_String::Equal(components[k].code.GetText(), chapters[n].code.GetText()))
      return;
  Comp placeholder(chapters[n].code, chapters[n].description, "", "", 0.0);
  placeholder.placeholder = 1;
  components.Insert(placeholder, -1);
}

// --- The project's reference to its database -----------------------------------------------------------

void TakeoffData::StoreProjectReference(const ZR_String& projectText) {
  ZR_String text = ZR_String(kProjectPrefix) + projectText + kDatabasePrefix;
  const ZR_String fileName = FileNameOf(databaseName);
  // Only the file name is kept, without its folder, and nothing for the default database. On
  // restoring, the missing name becomes an empty path, which OpenDatabase resolves to the default.
  if (databaseName.GetLength() > 0 && !IsDefaultDatabaseFileName(fileName))
    text = text + fileName;
  HostRequest291("", nullptr);
  API_ModulData data{};
  data.dataVersion = kReferenceVersion;
  data.platformSign = kReferencePlatformSign;
  // The extra byte, cleared by ALLCLEAR, ends the text, since the copy below takes only the text's
  // own length.
  data.dataHdl = BMAllocateHandle(text.GetLength() + 1, ALLCLEAR, 0);
  if (data.dataHdl == nullptr)
    return;
  std::memcpy(*data.dataHdl, text.GetText(), static_cast<std::size_t>(text.GetLength()));
  HostRequest291("", &data);
  BMKillHandle(&data.dataHdl);
}

bool TakeoffData::RestoreProjectReference() {
  API_ModulData data{};
  if (HostRequest293("", &data) != NoError) {
    TakeoffSettings.projectDescription = "";
    const ZR_String none("");
    OpenDatabase(&none, nullptr);
    return false;
  }
  ZR_String projectText(""), fileName("");
  ParseProjectReference(data.dataHdl != nullptr ? *data.dataHdl : nullptr,
                        data.dataHdl != nullptr ? static_cast<int32_t>(BMGetHandleSize(data.dataHdl)) : 0, projectText,
                        fileName);
  // Released only now, because the parser reads straight from the handle's memory.
  BMKillHandle(&data.dataHdl);
  TakeoffSettings.projectDescription = projectText;
  ZR_String path("");
  // Without a stored name or a usable data folder the path stays empty and the default database
  // opens.
  if (fileName.GetLength() > 0 && CheckDataFolder()) {
    path = DataFolderFile(fileName);
    if (!ZR_FileExistsAt(path.GetText())) {
      MissingDatabaseData missing;
      MissingDatabaseDialog(missing, path);
      path = missing.path;
    }
  }
  OpenDatabase(&path, nullptr);
  // True says that a reference was read, not that its database could be loaded.
  return true;
}
