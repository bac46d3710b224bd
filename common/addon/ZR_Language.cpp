/*
 * Chooses the language of the add-on's texts and fetches them. ZR_LoadLanguage reads two stored
 * codes, and ZR_ComputeLanguageOffset turns them into ZR_LanguageOffset, the number that is added
 * to a base id to reach one language's string list. ZR_LoadLangString then takes a text from the
 * custom texts in memory or from the string resources. Custom texts come from a file split into
 * lines; they must be loaded, and extra codes registered, before the offset is computed, or it
 * will not take them into account.
 */
#include "common/addon/ZR_Language.h"

#include <cstring>
#include <string>

#include "common/files/ZR_File.h"
#include "common/files/ZR_Location.h"
#include "common/addon/ZR_Settings.h"
#include "host/glue/HostCalls.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/gsroot/ResourceManager.h"

uint16_t ZR_Language = 1;
uint16_t ZR_Language_Ext = ZR_NoExtendedLanguage;
int16_t ZR_LanguageOffset = ZR_EnglishOffset;
ZR_List<uint16_t> ZR_ExtraLanguageCodes{ZR_ListDeferBlock{}};
// The built-in languages plus the registered extra codes; ZR_SetExtraLanguage keeps it in step.
int16_t ZR_LanguageCount = 5;
ZR_CustomLanguage ZR_CustomTexts;

namespace {

// The custom language's code doubles as its list offset, so subtracting it from a list id gives
// back the base id.
constexpr int16_t kCustomOffset = static_cast<int16_t>(ZR_CustomLanguageValue);
constexpr int16_t kBuiltInLanguages = 5;
// The one extended-language code an add-on may register a language offset for.
constexpr int16_t kExtraLanguageCode = 10;

// Reads an entry of the add-on's own string list with its resource module active.
bool ReadResourceString(int16_t listId, int32_t index, std::string& text) {
  int32_t previous = RS::NoModule;
  bool activated = HostResourceModuleActivate(&previous) == NoError;
  // The host's second string type reaches the same lists here: every list is stored in the add-ons'
  // code page, so one read answers both.
  bool found = RS::GetIndString(listId, index, text);
  // Undoes only a switch that succeeded, since previous is not to be relied on otherwise.
  if (activated)
    HostResourceModuleRestore(previous);
  return found;
}

// The buffer must hold ZR_LangStringBufferSize bytes; a longer text loses its end so that the
// terminator still fits.
void CopyCut(char* buffer, const char* text) {
  std::size_t length = std::strlen(text);
  if (length > static_cast<std::size_t>(ZR_LangStringBufferSize - 1))
    length = ZR_LangStringBufferSize - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

uint16_t StoredValue(const char* key, uint16_t fallback) {
  ZR_String value;
  if (!ZR_GetSetting(0, key, &value, true))
    return fallback;
  // The cast keeps the low 16 bits, so a stored -1 comes back as 65535. A value without digits
  // ends up as 65535 too.
  return static_cast<uint16_t>(ZR_String::ToLong(value.GetText()));
}

}  // namespace

bool ZR_LoadLanguage(bool reRead) {
  if (reRead)
    ZR_ReadSettings(0, false);
  ZR_Language_Ext = StoredValue("Language_Ext", ZR_NoExtendedLanguage);
  ZR_Language = StoredValue("Language", 1);
  return ZR_ComputeLanguageOffset();
}

// The first match wins: custom language, extra code, built-in language. An extra code at position
// 0 gives offset 5, even when ZR_Language names a built-in language. False means that nothing
// matched and English was taken.
bool ZR_ComputeLanguageOffset() {
  if (ZR_CustomTexts.GetCount() > 0 &&
      (ZR_Language == ZR_CustomLanguageValue || ZR_Language_Ext == ZR_CustomLanguageValue)) {
    ZR_LanguageOffset = kCustomOffset;
    return true;
  }
  for (int32_t i = 0; i < ZR_ExtraLanguageCodes.GetCount(); ++i)
    if (ZR_ExtraLanguageCodes[i] == ZR_Language_Ext) {
      ZR_LanguageOffset = static_cast<int16_t>(kBuiltInLanguages + i);
      return true;
    }
  if (ZR_Language <= 4) {
    ZR_LanguageOffset = static_cast<int16_t>(ZR_Language);
    return true;
  }
  ZR_LanguageOffset = ZR_EnglishOffset;
  return false;
}

bool ZR_SetExtraLanguage(int16_t code, int16_t offset) {
  if (code != kExtraLanguageCode)
    return false;
  const int32_t count = ZR_ExtraLanguageCodes.GetCount();
  // Offsets of extra languages start at 5, and -1 appends. With one code registered, 5 overwrites
  // it, 6 appends and 7 is refused, so the list never has gaps.
  const int32_t position = offset == -1 ? count : offset - kBuiltInLanguages;
  if (position < 0 || position > count)
    return false;
  if (position < count)
    ZR_ExtraLanguageCodes[position] = static_cast<uint16_t>(code);
  else if (!ZR_ExtraLanguageCodes.Insert(static_cast<uint16_t>(code), -1))
    return false;
  ZR_LanguageCount = static_cast<int16_t>(kBuiltInLanguages + ZR_ExtraLanguageCodes.GetCount());
  return true;
}

void ZR_SaveLanguage() {
  // Written as a signed number, so 65535 is stored as -1; StoredValue turns it back.
  ZR_SaveSetting(0, "Language_Ext", ZR_String::FromLong(static_cast<int16_t>(ZR_Language_Ext), 0).GetText(), true);
  ZR_SaveSetting(0, "Language", ZR_String::FromLong(static_cast<int16_t>(ZR_Language), 0).GetText(), true);
}

bool ZR_CustomLanguageActive() { return ZR_LanguageOffset == kCustomOffset; }

int16_t ZR_CommonStringList() {
  if (ZR_CustomLanguageActive())
    return static_cast<int16_t>(ZR_CommonStringBase + kCustomOffset);
  // A built-in code goes before an extra language here: with ZR_Language 2 and offset 5 in force,
  // the common texts still come from base + 2.
  if (ZR_Language <= 4)
    return static_cast<int16_t>(ZR_CommonStringBase + ZR_Language);
  return static_cast<int16_t>(ZR_CommonStringBase + ZR_LanguageOffset);
}

// The custom texts are looked up only while the custom language is in force: with Language_Ext 8 but
// no custom texts loaded, the ids callers pass are those of a built-in language.
void ZR_LoadLangString(char* buffer, int16_t listId, int32_t index) {
  if (buffer == nullptr)
    return;
  if (ZR_CustomLanguageActive()) {
    ZR_String custom = ZR_CustomTexts.Find(static_cast<int16_t>(listId - kCustomOffset), index);
    // An empty custom text counts as missing, and the English one is used instead.
    if (custom.GetLength() > 0) {
      CopyCut(buffer, custom.GetText());
      return;
    }
    // Moves the id from the custom language's list to the English list with the same base.
    listId = static_cast<int16_t>(listId - kCustomOffset + ZR_EnglishOffset);
  }
  std::string text;
  CopyCut(buffer, ReadResourceString(listId, index, text) ? text.c_str() : "");
}

ZR_String ZR_GetLangString(int16_t listId, int32_t index) {
  char buffer[ZR_LangStringBufferSize];
  ZR_LoadLangString(buffer, listId, index);
  return ZR_String(buffer);
}

bool ZR_CustomLanguage::Load(const char* fileName, const int16_t* table, int32_t count) {
  if (fileName == nullptr)
    return false;
  ZR_List<ZR_String> lines;
  try {
    ZR_Location location = ZR_GetAddOnLocation(true);
    if (location.GetPath().GetLength() < 0)
      return false;
    ZR_String path = location.GetPath() + "\\" + fileName;
    if (!ZR_ReadTextLines(path.GetText(), lines, false))
      return false;
  } catch (const GS::OutOfMemoryException&) {
    return false;  // nothing changed yet
  }
  // From here a failed allocation would leave some lists of texts short: the custom texts are then
  // dropped whole, so that every text comes from a built-in language rather than some from nowhere.
  try {
    if (LoadLines(lines, table, count))
      return true;
  } catch (const GS::OutOfMemoryException&) {
  }
  // Reached after a plain false as well as after the exception, so no half-filled lists remain.
  Clear();
  return false;
}

bool ZR_CustomLanguage::LoadLines(const ZR_List<ZR_String>& lines, const int16_t* table, int32_t count) {
  if (lines.GetCount() > 0)
    name = lines[0];
  int32_t next = 1;
  // An incomplete triple at the end is ignored, and a null table gives no lists.
  for (int32_t t = 0; table != nullptr && t + 2 < count; t += 3) {
    ZR_CustomResource resource;
    resource.baseId = table[t];
    // Entries before the first index get no text, so that entry n stays at position n - 1.
    for (int32_t index = 1; index < table[t + 1]; ++index)
      if (!resource.texts.Insert(ZR_String(""), -1))
        return false;
    for (int32_t index = table[t + 1]; index <= table[t + 2]; ++index) {
      ZR_String text;
      if (next < lines.GetCount()) {
        // A backslash followed by n in the file stands for a line break, since a real one would
        // end the entry.
        text = lines[next++].ReplaceAll("\\n", "\n");
      } else {
        std::string english;
        // A file with too few lines is filled up with the English texts.
        text = ReadResourceString(static_cast<int16_t>(resource.baseId + ZR_EnglishOffset), index, english)
                   ? english.c_str() : "";
      }
      if (!resource.texts.Insert(text, -1))
        return false;
    }
    if (!resources.Insert(resource, -1))
      return false;
  }
  return true;
}

// Indices count from 1. An unknown list or index gives an empty text, which ZR_LoadLangString
// takes as the sign to use English.
ZR_String ZR_CustomLanguage::Find(int16_t baseId, int32_t index) const {
  for (int32_t i = 0; i < resources.GetCount(); ++i) {
    const ZR_CustomResource& resource = resources[i];
    if (resource.baseId != baseId)
      continue;
    if (index >= 1 && index - 1 < resource.texts.GetCount())
      return resource.texts[index - 1];
    return ZR_String("");
  }
  return ZR_String("");
}

void ZR_CustomLanguage::Clear() {
  resources.Clear();
  name = ZR_String();
}

bool ZR_LoadCustomLanguage(const char* fileName, const int16_t* table, int32_t count) {
  return ZR_CustomTexts.Load(fileName, table, count);
}

bool ZR_ReadTextLines(const char* path, ZR_List<ZR_String>& lines, bool keepLineEnds) {
  if (path == nullptr || !ZR_FileExistsAt(path))
    return false;
  try {
    ZR_File file(path);
    if (file.Open(0) != 0)
      return false;
    int32_t length = 0;
    if (file.GetLength(length) != 0 || length < 0)
      return false;
    // The length is widened before 1 is added, so even the largest int32_t does not overflow.
    char* block = ZR_AllocBuffer(static_cast<std::size_t>(length) + 1);
    block[0] = '\0';
    ZR_String text(block, true);  // owns the block from here on
    int32_t read = 0;
    // A short read counts as a failure, so no partly read file is split.
    if (length > 0 && (file.Read(block, length, &read) != 0 || read != length))
      return false;
    block[length] = '\0';
    ZR_SplitLines(text, lines, !keepLineEnds);
  } catch (const GS::OutOfMemoryException&) {
    lines.Clear();
    return false;
  }
  // A list that lost its storage while the lines went in holds none of them.
  return lines.GetHandle() != nullptr;
}

void ZR_SplitLines(const ZR_String& text, ZR_List<ZR_String>& lines, bool strip) {
  lines.Clear();
  if (text.GetLength() < 0) {
    lines.Insert(ZR_String(""), -1);
    return;
  }
  const char* data = text.GetText();
  int32_t length = text.GetLength();
  int32_t start = 0;
  for (int32_t i = 0; i < length; ++i) {
    // Looking at data[i + 1] is allowed even for the last character, because the terminator
    // follows it. A carriage return with a line feed counts as one break.
    int32_t breakLength = data[i] == '\r' ? (data[i + 1] == '\n' ? 2 : 1) : data[i] == '\n' ? 1 : 0;
    if (breakLength == 0)
      continue;
    lines.Insert(ZR_String(data + start, (strip ? i : i + breakLength) - start), -1);
    // Together with the loop's own step this lands on the next line's first character: in "a\r\nb"
    // the break at 1 moves start to 3.
    i += breakLength - 1;
    start = i + 1;
  }
  // The rest is added even when empty, so "a\n" gives two lines, "a" and "".
  lines.Insert(ZR_String(data + start, length - start), -1);
}
