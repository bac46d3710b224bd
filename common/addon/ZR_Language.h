#pragma once
// The interface language of an add-on and its string lists. Every text group exists once per language
// with consecutive list ids: base + 0 Italian, + 1 English, + 2 French, + 3 German, + 4 Spanish; the
// language offset is what callers add to a base id. The chosen language is kept in the shared settings
// file (table 0) under "Language" and "Language_Ext". A custom language file next to the add-on can
// supply the texts of chosen lists instead.
//
// The custom language has one stored value, ZR_CustomLanguageValue (8), everywhere: the language
// dialog's sixth button stores it in both Language and Language_Ext, and choosing a built-in language
// stores 0..4 in Language and ZR_NoExtendedLanguage in Language_Ext. While custom texts are loaded and
// either value is 8, the language offset is 8: list base + 8 stands for the custom texts of the list
// base, which fall back to the English list base + 1 entry by entry.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"

constexpr uint16_t ZR_CustomLanguageValue = 8;
constexpr uint16_t ZR_NoExtendedLanguage = 65535;
constexpr int16_t ZR_EnglishOffset = 1;
// The common library's own string list (32710..32714, and 32718 for the custom language).
constexpr int16_t ZR_CommonStringBase = 32710;
// The reading buffer of ZR_LoadLangString: texts are cut to one byte less.
constexpr int32_t ZR_LangStringBufferSize = 1000;

// The language state of the add-on: `Language` (0 Italian, 1 English, 2 French, 3 German, 4 Spanish,
// or the custom value), `Language_Ext` (65535 when unset) and the offset.
extern uint16_t ZR_Language;
extern uint16_t ZR_Language_Ext;
extern int16_t ZR_LanguageOffset;

// Languages beyond the five built-in ones: the extended-language codes an add-on registers, the one at
// position p served by language offset 5 + p, and the number of languages its menus exist in
// (5 + the number of codes).
extern ZR_List<uint16_t> ZR_ExtraLanguageCodes;
extern int16_t ZR_LanguageCount;
// Registers an extra language code (only code 10 is known) at a language offset: offset - 5 replaces
// the code at that position, or appends it when it is the next one; -1 appends. False, with nothing
// changed, for another code or an offset outside 5 .. 5 + the number of codes.
bool ZR_SetExtraLanguage(int16_t code, int16_t offset);

// Reads both values from the shared settings file (reading the file again with reRead) and sets the
// offset; true when a valid language was found. Missing values are 1 and 65535.
bool ZR_LoadLanguage(bool reRead);
// Sets the offset from the two values: the custom offset (see above), the offset of a registered extra
// language named by Language_Ext, the stored language 0..4, or English with the answer false.
bool ZR_ComputeLanguageOffset();
// Stores both values in the shared settings file (as signed 16-bit decimals). Failures are not reported.
void ZR_SaveLanguage();
// True while the custom language supplies the texts.
bool ZR_CustomLanguageActive();
// The common library's own list in the current language: 32710 + Language for the five built-in
// languages and the custom one; the English list while the stored value is not a language the add-on
// can show.
int16_t ZR_CommonStringList();

// Copies entry `index` of list `listId` into a buffer of ZR_LangStringBufferSize bytes (cut to fit);
// an empty text when the entry does not exist. The add-on's resource module is active for the read.
void ZR_LoadLangString(char* buffer, int16_t listId, int32_t index);
// The same entry as a new string; every caller passes base id + language offset.
ZR_String ZR_GetLangString(int16_t listId, int32_t index);

// The texts of a custom language file: line 1 the language's name, then one line per entry of the
// lists a table of triples (base list id, first index, last index) names, "\n" standing for a line feed.
class ZR_CustomLanguage {
public:
  struct ZR_CustomResource {
    int16_t baseId = 0;
    ZR_List<ZR_String> texts;  // entry n at position n - 1
  };

  // Reads the file fileName in the add-on's folder and appends one record per triple (count is the
  // number of 16-bit values in the table). Entries the file has no line for take the English text.
  // False, with the texts unchanged, when the file cannot be read; false with every custom text
  // dropped when memory ran out while they were stored.
  bool Load(const char* fileName, const int16_t* table, int32_t count);
  // The text of the first record of that base; empty when there is none.
  ZR_String Find(int16_t baseId, int32_t index) const;
  int32_t GetCount() const { return resources.GetCount(); }
  const ZR_String& GetName() const { return name; }
  // Drops every record (the add-on unloads).
  void Clear();

private:
  // The records from the lines of a file read; false when a list could not take its element.
  bool LoadLines(const ZR_List<ZR_String>& lines, const int16_t* table, int32_t count);

  ZR_List<ZR_CustomResource> resources;
  ZR_String name;  // empty without a block: the add-on's globals allocate nothing while it loads
};

// The add-on's custom texts, empty until ZR_LoadCustomLanguage.
extern ZR_CustomLanguage ZR_CustomTexts;

bool ZR_LoadCustomLanguage(const char* fileName, const int16_t* table, int32_t count);

// Reads a whole file and splits it into lines (line ends kept with keepLineEnds); false when the file
// does not exist or cannot be read, or memory ran out (the list then holds no line).
bool ZR_ReadTextLines(const char* path, ZR_List<ZR_String>& lines, bool keepLineEnds);
// Clears the list, then: a null text gives one empty line; otherwise CR LF, lone CR and lone LF each
// end a line (kept unless strip), and the text after the last line end is one more line.
void ZR_SplitLines(const ZR_String& text, ZR_List<ZR_String>& lines, bool strip);
