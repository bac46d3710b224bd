/*
 * Keeps a global list of the host's fonts and answers questions about it by name. Loading reads
 * the font attributes, sorts them, removes duplicates and then looks up the default font, whose
 * position is valid only for the list as it stands at that moment. The name queries and the pop-up
 * filter this list by the script of the host's default text settings, so it must be loaded before
 * they are used. Fonts are matched by name without regard to case, not by attribute index.
 */
#include "common/dialogs/ZR_Fonts.h"

#include <cstring>

#include "host/api/APIElements.h"
#include "host/dg/DG.h"
#include "host/glue/HostCalls.h"

ZR_List<API_FontType> ZR_FontList;
int32_t ZR_DefaultFontIndex = -1;

namespace {

// The host's default text settings; false on a host error (the record then stays cleared).
bool ReadTextDefaults(API_Element& element) {
  // Clearing first matters because callers read fields of the record after the call.
  std::memset(&element, 0, sizeof element);
  element.header.typeID = APIElem::Text;
  return HostElementGetDefaults(&element, nullptr) == NoError;
}

bool FontNameLess(const void* a, const void* b, void*) {
  return ZR_String::CompareNoCase(ZR_GetFontRecordName(*static_cast<const API_FontType*>(a)).GetText(),
                                  ZR_GetFontRecordName(*static_cast<const API_FontType*>(b)).GetText()) < 0;
}

// Calls visit with the name of every listed font of the default text settings' script.
template <typename Visit>
void ForFontsOfScript(Visit visit) {
  API_Element defaults;
  ReadTextDefaults(defaults);
  for (int32_t i = 0; i < ZR_FontList.GetCount(); ++i)
    if (ZR_FontList[i].script == defaults.text.charCode)
      visit(ZR_GetFontRecordName(ZR_FontList[i]));
}

}  // namespace

bool ZR_GetDefaultElementAttribute(API_Attribute* attribute) {
  API_Element defaults;
  if (!ReadTextDefaults(defaults))
    return false;
  API_Attribute font{};
  font.header.typeID = API_FontID;
  font.header.index = defaults.text.font;
  if (HostAttributeGet(&font) != NoError)
    return false;
  if (attribute != nullptr)
    *attribute = font;
  return true;
}

ZR_String ZR_GetDefaultFontName() {
  API_Attribute font{};
  if (!ZR_GetDefaultElementAttribute(&font))
    return ZR_String("");
  return ZR_GetFontRecordName(font.font);
}

ZR_String ZR_GetFontRecordName(const API_FontType& font) {
  if (font.head.uniStringNamePtr != nullptr)
    return ZR_String(font.head.uniStringNamePtr->ToCStr().c_str());
  // The inline name may fill its whole array without a terminator, so the length is bounded by the
  // array size.
  return ZR_String(font.head.name, static_cast<int32_t>(strnlen(font.head.name, sizeof font.head.name)));
}

bool ZR_LoadFontList() {
  int32_t count = 0;
  // With -1 the loop below does not run and the no-font branch is taken, so a failed count still
  // leaves an empty list.
  if (HostAttributeGetCount(API_FontID, &count) != NoError)
    count = -1;
  ZR_FontList.Clear();
  // The attribute header takes a 16-bit index, hence the second bound.
  for (int32_t index = 1; index <= count && index <= INT16_MAX; ++index) {
    API_Attribute font{};
    font.header.typeID = API_FontID;
    font.header.index = static_cast<int16_t>(index);
    if (HostAttributeGet(&font) != NoError)
      continue;
    if (font.header.flags > 0)
      break;
    ZR_FontList.Insert(font.font, -1);
  }
  if (count <= 0) {
    ZR_DefaultFontIndex = -1;  // no font, so no default font in the list
    return true;
  }
  ZR_SortList(ZR_FontList, FontNameLess, nullptr);
  // Sorting has put equal names side by side, so comparing neighbours finds them all. Going from
  // the end keeps the unvisited positions valid after a deletion: in Arial, ARIAL, Times, position
  // 1 is deleted and Arial, Times remain.
  for (int32_t i = ZR_FontList.GetCount() - 1; i > 0; --i)
    if (ZR_String::EqualNoCase(ZR_GetFontRecordName(ZR_FontList[i]).GetText(),
                               ZR_GetFontRecordName(ZR_FontList[i - 1]).GetText()))
      ZR_FontList.Delete(i);
  // Must come after sorting and deletion, both of which move entries.
  return ZR_FindDefaultFontInList();
}

bool ZR_FindDefaultFontInList() {
  // Reset first, so a host error or a missing name leaves -1 instead of an old position.
  ZR_DefaultFontIndex = -1;
  API_Attribute font{};
  if (!ZR_GetDefaultElementAttribute(&font))
    return false;
  // Compared by name because the default font's own record may have been dropped as a duplicate.
  const ZR_String name = ZR_GetFontRecordName(font.font);
  for (int32_t i = 0; i < ZR_FontList.GetCount(); ++i)
    if (ZR_String::EqualNoCase(ZR_GetFontRecordName(ZR_FontList[i]).GetText(), name.GetText())) {
      ZR_DefaultFontIndex = i;
      break;
    }
  return true;
}

void ZR_FreeFontList() {
  ZR_FontList.Clear();
  ZR_DefaultFontIndex = -1;
}

void ZR_ListFontNames(ZR_List<ZR_String>& names) {
  names.Clear();
  ForFontsOfScript([&](const ZR_String& name) { names.Insert(name, -1); });
}

bool ZR_FindFontByName(const char* name) {
  if (name == nullptr)
    return false;
  bool found = false;
  // Every font is still visited after a match, but the comparison is then skipped.
  ForFontsOfScript([&](const ZR_String& fontName) { found = found || ZR_String::EqualNoCase(fontName.GetText(), name); });
  return found;
}

void ZR_FillFontPopUp(int16_t dialId, int16_t item, const char* name) {
  ZR_List<ZR_String> names;
  ZR_ListFontNames(names);
  const ZR_String defaultName = ZR_GetDefaultFontName();
  // New entries follow those already there: with 2 existing entries the names get numbers 3, 4 and
  // so on.
  const int16_t first = static_cast<int16_t>(DGPopUpGetItemCount(dialId, item) + 1);
  int16_t wanted = 0, fallback = 0;
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    const auto entry = static_cast<int16_t>(first + i);
    DGPopUpInsertItem(dialId, item, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(dialId, item, entry, names[i].GetText());
    if (name != nullptr && ZR_String::EqualNoCase(names[i].GetText(), name))
      wanted = entry;
    if (ZR_String::EqualNoCase(names[i].GetText(), defaultName.GetText()))
      fallback = entry;
  }
  // Entries count from 1, so 0 can stand for no match.
  DGPopUpSelectItem(dialId, item, wanted != 0 ? wanted : fallback != 0 ? fallback : 1);
}

bool ZR_UseDefaultFontName(char* buffer) {
  if (buffer == nullptr)
    return false;
  API_Attribute font{};
  if (!ZR_GetDefaultElementAttribute(&font))
    return false;
  const ZR_String name = ZR_GetFontRecordName(font.font);
  // strncpy adds no terminator when the name has 255 characters or more, so the last byte is set
  // separately. Shorter names are padded with zeros, so all 256 bytes of the buffer are written.
  std::strncpy(buffer, name.GetText(), 255);
  buffer[255] = '\0';
  return true;
}
