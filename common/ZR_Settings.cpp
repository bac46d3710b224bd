/*
 * Keeps two tables of named text settings in memory, each with its own .cfg file in the host's
 * settings folder. Reading loads the file, swaps the halves of its bytes and parses "$name: value"
 * entries; writing builds the same text from the table and swaps it again. Lookups can load a
 * table on demand, while setting a value changes memory only until the table is written. The two
 * file helpers at the end carry the bytes and report errors as numbers, 0 meaning success.
 */
#include "common/ZR_Settings.h"

#include <vector>

#include "common/ZR_AddOn.h"
#include "common/ZR_File.h"
#include "common/ZR_Location.h"
#include "host/api/APIErrors.h"
#include "host/io/FileSystem.h"
#include "host/io/Location.h"

namespace {

// Must hold ZR_SettingsFileLimit bytes plus the two zero bytes that ZR_ReadSettings puts behind
// the text.
constexpr int32_t kBufferSize = 100000;
constexpr char kSharedSettingsName[] = "SelvoPlug-ins";

struct SettingsTable {
  ZR_List<ZR_Setting> settings;
  // Set once a file was parsed without being malformed; a missing file counts too, as an empty
  // table.
  bool read = false;
};

SettingsTable tables[2];

SettingsTable* Table(int16_t table) { return table == 0 || table == 1 ? &tables[table] : nullptr; }

// Its own inverse, so one routine serves reading and writing: '$' is 0x24, becomes 0x42 in the
// file and 0x24 again when read.
unsigned char SwapHalves(unsigned char b) { return static_cast<unsigned char>(((b >> 4) & 0x0F) | ((b << 4) & 0xF0)); }

void SwapAll(std::vector<char>& bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<char>(SwapHalves(static_cast<unsigned char>(bytes[i])));
}

// Appends the plain text of one entry; false when it does not fit the file's limit.
bool AppendEntry(std::vector<char>& text, const ZR_Setting& setting) {
  auto put = [&text](char c) {
    if (static_cast<int32_t>(text.size()) >= ZR_SettingsFileLimit)
      return false;
    text.push_back(c);
    return true;
  };
  bool fits = put('$');
  for (const char* c = setting.name.GetText(); fits && *c != '\0'; ++c)
    fits = put(*c);
  fits = fits && put(':') && put(' ');
  for (const char* c = setting.value.GetText(); fits && *c != '\0'; ++c) {
    // A '#' after each break inside a value tells it from the break that ends the entry. A CR LF
    // pair counts as one break and gets one '#': the value "x", CR LF, "y" under the name A is
    // written as "$A: x", CR LF, "#y", CR LF.
    if (*c == '\r' && c[1] == '\n') {
      fits = put('\r') && put('\n') && put('#');
      ++c;
    } else if (*c == '\r' || *c == '\n') {
      fits = put(*c) && put('#');
    } else {
      fits = put(*c);
    }
  }
  return fits && put('\r') && put('\n');
}

enum class ParseResult { Complete, Malformed };

// Parses the plain text data[0..count) (two zero bytes stand behind it) into the table.
ParseResult Parse(const char* data, int32_t count, ZR_List<ZR_Setting>& settings) {
  int32_t pos = 0;
  while (pos < count) {
    if (data[pos] != '$')
      return ParseResult::Malformed;
    int32_t colon = pos + 1;
    while (colon < count && data[colon] != ':')
      ++colon;
    if (colon >= count || colon == pos + 1)
      return ParseResult::Malformed;
    ZR_Setting setting;
    setting.name.Assign(data + pos + 1, colon - pos - 1);
    // The value starts two bytes after the colon, whatever the byte between.
    int32_t start = colon + 2;
    int32_t i = start;
    bool ended = false;
    while (i < count) {
      // Looking one byte ahead stays within the buffer even at the last byte of data, thanks to
      // the zeros behind it.
      int32_t breakLength = data[i] == '\r' ? (data[i + 1] == '\n' ? 2 : 1) : data[i] == '\n' ? 1 : 0;
      if (breakLength == 0) {
        ++i;
        continue;
      }
      // The byte after the break decides: '$' starts the next entry, zero is the end of the data,
      // and '#' continues the value. For "$A: x", CR LF, "#y", CR LF (11 bytes), the break at 5 is
      // followed by '#' at 7, so "x" and its break are kept and the value goes on at 8; the break
      // at 9 is followed by the zero at 11, which adds "y" and ends the entry.
      char after = data[i + breakLength];
      if (after == '$' || after == '\0') {
        setting.value += ZR_String(data + start, i - start);
        settings.Insert(setting, -1);
        pos = i + breakLength;
        ended = true;
        break;
      }
      if (after != '#')
        return ParseResult::Malformed;
      // The break belongs to the value; the '#' after it does not.
      setting.value += ZR_String(data + start, i + breakLength - start);
      start = i = i + breakLength + 1;
    }
    if (!ended)
      return ParseResult::Complete;  // the data ends inside a value: that entry is dropped
  }
  return ParseResult::Complete;
}

}  // namespace

bool ZR_SettingNameEquals(const ZR_Setting* setting, const void* name) {
  return ZR_String::Equal(setting->name.GetText(), static_cast<const char*>(name));
}

// Numbers other than 1 give table 0, so there is always a table to refer to. Nothing is loaded
// here.
const ZR_List<ZR_Setting>& ZR_GetSettingsTable(int16_t table) { return Table(table == 1 ? 1 : 0)->settings; }

GSErrCode ZR_GetSettingsPath(int16_t table, ZR_String& path) {
  path = "";
  const char* baseName = table == 0 ? kSharedSettingsName : table == 1 ? ZR_AddOn.settingsName : nullptr;
  if (baseName == nullptr || *baseName == '\0')
    return APIERR_BADPARS;
  IO::Location folder;
  if (GSErrCode err = IO::FileSystem::GetSpecialLocation(IO::FileSystem::SettingsFolder, folder); err != NoError)
    return err;
  ZR_Location location;
  location.SetFromIOLocation(folder);
  if (location.GetPath().GetLength() < 0)
    return APIERR_BADPARS;
  path = location.GetPath() + "\\" + baseName + ".cfg";
  return NoError;
}

bool ZR_ReadSettings(int16_t table, bool onlyIfNotRead) {
  SettingsTable* t = Table(table);
  if (t == nullptr)
    return false;
  if (onlyIfNotRead && t->read)
    return true;
  t->settings.Clear();
  ZR_String path;
  if (ZR_GetSettingsPath(table, path) != NoError)
    return false;
  std::vector<char> buffer(kBufferSize, '\0');
  // A count of 0 asks ZR_ReadFile for the whole file. If there is no file, the call still returns
  // 0 and the count stays 0, leaving an empty table marked as read.
  int32_t count = 0;
  if (ZR_ReadFile(path.GetText(), buffer.data(), ZR_SettingsFileLimit, count, nullptr, 0) != 0)
    return false;
  SwapAll(buffer, static_cast<std::size_t>(count));
  buffer[count] = buffer[count + 1] = '\0';
  if (Parse(buffer.data(), count, t->settings) == ParseResult::Malformed)
    return false;
  t->read = true;
  return true;
}

bool ZR_WriteSettings(int16_t table) {
  SettingsTable* t = Table(table);
  if (t == nullptr)
    return false;
  std::vector<char> text;
  text.reserve(kBufferSize);
  for (int32_t i = 0; i < t->settings.GetCount(); ++i)
    if (!AppendEntry(text, t->settings[i]))
      return false;  // over the limit: the file keeps what it held
  SwapAll(text, text.size());
  ZR_String path;
  if (ZR_GetSettingsPath(table, path) != NoError)
    return false;
  return ZR_WriteFile(path.GetText(), text.data(), static_cast<int32_t>(text.size()), false, true) == 0;
}

// A null value pointer only asks whether the setting exists. Without readIfNeeded the search
// covers just what is in memory.
bool ZR_GetSetting(int16_t table, const char* name, ZR_String* value, bool readIfNeeded) {
  SettingsTable* t = Table(table);
  if (t == nullptr || name == nullptr)
    return false;
  if (!t->read && readIfNeeded && !ZR_ReadSettings(table, true))
    return false;
  int32_t index = -1;
  if (!t->settings.Find(ZR_SettingNameEquals, index, name))
    return false;
  if (value != nullptr)
    *value = t->settings[index].value;
  return true;
}

// Changes memory only. A null value is stored as empty text, and an unknown name is added only
// with create; the result is true either way.
bool ZR_SetSetting(int16_t table, const char* name, const char* value, bool create) {
  SettingsTable* t = Table(table);
  if (t == nullptr || name == nullptr)
    return true;
  int32_t index = -1;
  if (t->settings.Find(ZR_SettingNameEquals, index, name)) {
    t->settings[index].value = value != nullptr ? value : "";
  } else if (create) {
    ZR_Setting setting;
    setting.name = name;
    setting.value = value != nullptr ? value : "";
    t->settings.Insert(setting, -1);
  }
  return true;
}

bool ZR_SaveSetting(int16_t table, const char* name, const char* value, bool create) {
  // The write puts out the whole table, so the file's other entries have to be in memory first.
  ZR_ReadSettings(table, true);
  ZR_SetSetting(table, name, value, create);
  return ZR_WriteSettings(table);
}

// On entry count is the number of bytes wanted, 0 for the file's full length; on success it
// becomes the number read. A missing file is no error: the result is 0, count stays as it was, and
// only exists tells the difference.
int32_t ZR_ReadFile(const char* path, char* buffer, int32_t capacity, int32_t& count, bool* exists, int32_t start) {
  if (!ZR_FileExistsAt(path)) {
    if (exists != nullptr)
      *exists = false;
    return 0;
  }
  if (exists != nullptr)
    *exists = true;
  ZR_File file(path);
  if (int32_t err = file.Open(0); err != 0)
    return err;
  int32_t wanted = count;
  int32_t err = 0;
  if (wanted == 0)
    err = file.GetLength(wanted);
  // Too much data is refused, not cut short: 120 bytes wanted with a capacity of 100 give error 6
  // and nothing is read.
  if (err == 0 && (wanted < 0 || wanted > capacity))
    err = 6;
  if (err == 0)
    err = file.Seek(start);
  int32_t read = 0;
  if (err == 0 && wanted > 0)  // a count of 0 would make the file read whatever is available
    err = file.Read(buffer, wanted, &read);
  if (err == 0)
    count = read;
  // The file is closed after a failed step too, and the earlier error takes precedence over one
  // from closing.
  int32_t closed = file.Close();
  return err != 0 ? err : closed;
}

int32_t ZR_WriteFile(const char* path, const char* data, int32_t length, bool append, bool create) {
  if (!create && !ZR_FileExistsAt(path))
    return 6;
  ZR_File file(path);
  if (int32_t err = file.Open(append ? 4 : 2); err != 0)
    return err;
  int32_t written = 0;
  int32_t err = file.Write(data, length, &written);
  // A write that stops short counts as a failure even when the file reports no error.
  if (err == 0 && written != length)
    err = 6;
  return err;
}
