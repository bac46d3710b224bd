// The choice of an export's target file, which fixes an outside export's format by the type chosen, the
// outside formats' file types both choosers offer, and the cells a multi-line text takes in a table.
#include "common/addon/ZR_Language.h"
#include "common/files/ZR_Location.h"
#include "common/files/ZR_FileDialogs.h"
#include "takeoff/database/PriceList.h"
#include "takeoff/exchange/OutsideFileTypes.h"
#include "takeoff/shell/TakeoffSettings.h"
#include "takeoff/shell/TakeoffStrings.h"

namespace {

constexpr int32_t kModuleFileType = HostOps::FourCC("GSAC");
constexpr int32_t kChooserIcon = 145;

}  // namespace

const OutsideFileType OutsideFileTypes[4] = {{"STR Database (*.xml)", "XML", KindStr},
                                             {"ACCA Database (*.xpwe)", "XPWE", KindAcca},
                                             {"MASTRO Database (*.mmx)", "MMX", KindMastro},
                                             {"FileMaker Pro Database (*.xml)", "XML", KindOwnXml}};

ZR_List<FTM::GeneralID> RegisterOutsideFileTypes(int32_t count) {
  FTM::FileTypeManager manager("Module");
  ZR_List<FTM::GeneralID> types;
  for (int32_t i = 0; i < count && i < 4; ++i) {
    FTM::FileType fileType;
    fileType.description = OutsideFileTypes[i].description;
    fileType.extension = OutsideFileTypes[i].extension;
    fileType.macType = kModuleFileType;
    fileType.iconId = kChooserIcon;
    types.Insert(manager.AddType(fileType), -1);
  }
  return types;
}

bool CPriceList::ChooseExportFile(bool& cancelled) {
  cancelled = false;
  const ZR_String title = TakeoffString(TakeoffMainList, 22);
  const ZR_String untitled = TakeoffString(TakeoffMainList, 23);
  ZR_Location chosen;
  if (kind != KindNone) {
    ZR_Location start(name.GetText());
    if (!ZR_GetSaveFile(chosen, "Text Files", "TXT", kTextFileType, title.GetText(), start, 0)) {
      cancelled = true;
      return true;
    }
    name = chosen.GetPath();
    return ZR_String::EqualNoCase(chosen.GetExtension().GetText(), "TXT");
  }
  if (ZR_LanguageOffset != 0) {
    cancelled = true;
    return true;
  }
  const ZR_List<FTM::GeneralID> types = RegisterOutsideFileTypes(4);
  ZR_Location start(name.GetText());
  const ZR_Location defaultFile(untitled.GetText());
  int32_t filter = 0;
  if (!ZR_SaveFileDialog(chosen, &start, &defaultFile, title.GetText(), &types, &filter)) {
    cancelled = true;
    return true;
  }
  const OutsideFileType& type = OutsideFileTypes[filter >= 0 && filter < 4 ? filter : 3];
  if (!ZR_String::EqualNoCase(chosen.GetExtension().GetText(), type.extension))
    return false;
  kind = type.kind;
  name = chosen.GetPath();
  return true;
}

void CPriceList::SplitCellText(const ZR_String& text, ZR_List<ZR_String>& cells) const {
  cells.Clear();
  ZR_List<ZR_String> parts;
  SplitTextLines(text, parts);
  if (TakeoffSettings.listKind == 1 && (textLayout == 0 || textLayout == 1)) {
    // The formatted list keeps a text in one cell: joined by blanks (simple) or by vertical tabs, which
    // spreadsheets read as line breaks inside a cell (complete).
    ZR_String joined("");
    for (int32_t i = 0; i < parts.GetCount(); ++i)
      joined += (i == 0 ? ZR_String("") : ZR_String(textLayout == 0 ? " " : "\v")) + parts[i];
    cells.Insert(joined, -1);
    return;
  }
  for (int32_t i = 0; i < parts.GetCount(); ++i)
    cells.Insert(parts[i], -1);
}
