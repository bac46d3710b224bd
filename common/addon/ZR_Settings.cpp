#include "common/addon/ZR_Settings.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "common/addon/ZR_AddOn.h"
#include "common/addon/ZR_Language.h"
#include "common/dialogs/ZR_Dialogs.h"
#include "common/files/ZR_File.h"
#include "common/files/ZR_Location.h"
#include "host/api/APIErrors.h"
#include "host/gsroot/OutOfMemoryException.h"
#include "host/io/File.h"
#include "host/io/FileSystem.h"
#include "host/io/IOErrors.h"
#include "host/io/Location.h"

namespace {

constexpr int32_t kBufferSize = 100000;
constexpr char kSharedSettingsName[] = "SelvoPlug-ins";
// The common list's entry that tells the user a damaged settings file was set aside.
constexpr int32_t kDamagedSettingsEntry = 62;

struct SettingsTable {
  ZR_List<ZR_Setting> settings;
  bool read = false;
  // False while the table in memory may hold less than its file: its last read failed, or it lost
  // entries to a failed allocation. Such a table is never written over the file.
  bool whole = true;
  // The last read found a file it could read but not parse (not one it could not read).
  bool damaged = false;
};

SettingsTable tables[2];

SettingsTable* Table(int16_t table) { return table == 0 || table == 1 ? &tables[table] : nullptr; }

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

enum class ParseResult { Complete, Malformed, OutOfMemory };

// The length of the file at the path; -1 when it cannot be had.
int64_t FileLength(const char* path) {
  IO::File file{IO::Location(path), IO::File::Fail};
  if (file.GetStatus() != NoError || file.Open(IO::File::ReadMode) != NoError)
    return -1;
  uint64_t length = 0;
  const GSErrCode error = file.GetDataLength(length);
  file.Close();
  return error == NoError ? static_cast<int64_t>(length) : -1;
}

// A zero byte cannot be carried by a name or a value (both are zero-terminated texts): a file holding
// one inside an entry was not written by us, and reading it would silently cut the text.
bool HoldsZero(const char* data, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; ++i)
    if (data[i] == '\0')
      return true;
  return false;
}

// Parses the plain text data[0..count) (two zero bytes stand behind it) into the table.
ParseResult Parse(const char* data, int32_t count, ZR_List<ZR_Setting>& settings) {
  int32_t pos = 0;
  while (pos < count) {
    if (data[pos] != '$')
      return ParseResult::Malformed;
    int32_t colon = pos + 1;
    while (colon < count && data[colon] != ':')
      ++colon;
    if (colon >= count || colon == pos + 1 || HoldsZero(data, pos + 1, colon))
      return ParseResult::Malformed;
    ZR_Setting setting;
    setting.name.Assign(data + pos + 1, colon - pos - 1);
    // The value starts two bytes after the colon, whatever the byte between.
    int32_t start = colon + 2;
    int32_t i = start;
    bool ended = false;
    while (i < count) {
      int32_t breakLength = data[i] == '\r' ? (data[i + 1] == '\n' ? 2 : 1) : data[i] == '\n' ? 1 : 0;
      if (breakLength == 0) {
        if (data[i] == '\0')
          return ParseResult::Malformed;
        ++i;
        continue;
      }
      char after = data[i + breakLength];
      if (after == '$' || after == '\0') {
        setting.value += ZR_String(data + start, i - start);
        if (!settings.Insert(setting, -1))
          return ParseResult::OutOfMemory;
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

const ZR_List<ZR_Setting>& ZR_GetSettingsTable(int16_t table) { return Table(table == 1 ? 1 : 0)->settings; }

void ZR_ForgetSettings() {
  for (SettingsTable& t : tables) {
    t.settings = ZR_List<ZR_Setting>();
    t.read = false;
    t.whole = true;
  }
}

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
  // Until this read succeeds the table may hold less than its file.
  t->whole = false;
  t->damaged = false;
  try {
    t->settings.Clear();
    // A list that lost its block to a failed allocation takes nothing in until it has one again.
    if (t->settings.GetHandle() == nullptr && !t->settings.SetSize(0))
      return false;
    ZR_String path;
    if (ZR_GetSettingsPath(table, path) != NoError)
      return false;
    std::vector<char> buffer(kBufferSize, '\0');
    int32_t count = 0;
    if (ZR_ReadFile(path.GetText(), buffer.data(), ZR_SettingsFileLimit, count, nullptr, 0) != 0)
      return false;
    SwapAll(buffer, static_cast<std::size_t>(count));
    buffer[count] = buffer[count + 1] = '\0';
    const ParseResult parsed = Parse(buffer.data(), count, t->settings);
    if (parsed != ParseResult::Complete) {
      // Damaged only when what failed to parse was the whole file: a read that brought less failed.
      t->damaged = parsed == ParseResult::Malformed && FileLength(path.GetText()) == count;
      return false;
    }
  } catch (const GS::OutOfMemoryException&) {
    return false;  // the entries read so far stay; the table is not whole
  }
  t->read = true;
  t->whole = true;
  return true;
}

bool ZR_WriteSettings(int16_t table) {
  SettingsTable* t = Table(table);
  if (t == nullptr || !t->whole || t->settings.GetHandle() == nullptr)
    return false;
  try {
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
  } catch (const GS::OutOfMemoryException&) {
    return false;
  }
}

bool ZR_GetSetting(int16_t table, const char* name, ZR_String* value, bool readIfNeeded) {
  SettingsTable* t = Table(table);
  if (t == nullptr || name == nullptr)
    return false;
  if (!t->read && readIfNeeded && !ZR_ReadSettings(table, true))
    return false;
  int32_t index = -1;
  if (!t->settings.Find(ZR_SettingNameEquals, index, name))
    return false;
  if (value != nullptr) {
    try {
      *value = t->settings[index].value;
    } catch (const GS::OutOfMemoryException&) {
      return false;
    }
  }
  return true;
}

namespace {

// What a settings file can carry as a name: some text, without ':' (which ends it) or a line break.
bool NameFits(const char* name) {
  if (name == nullptr || *name == '\0')
    return false;
  for (const char* c = name; *c != '\0'; ++c)
    if (*c == ':' || *c == '\r' || *c == '\n')
      return false;
  return true;
}

}  // namespace

bool ZR_SetSetting(int16_t table, const char* name, const char* value, bool create) {
  SettingsTable* t = Table(table);
  if (t == nullptr || !NameFits(name))
    return false;
  try {
    int32_t index = -1;
    if (t->settings.Find(ZR_SettingNameEquals, index, name)) {
      t->settings[index].value = value != nullptr ? value : "";
    } else if (create) {
      ZR_Setting setting;
      setting.name = name;
      setting.value = value != nullptr ? value : "";
      if (!t->settings.Insert(setting, -1))
        throw GS::OutOfMemoryException();
    }
  } catch (const GS::OutOfMemoryException&) {
    // A failed allocation may have cut the value or emptied the list: the table no longer stands for
    // its file, so it is read again before the next save rather than written over it.
    t->settings.Clear();
    t->read = false;
    t->whole = false;
    t->damaged = false;
    return false;
  }
  return true;
}

namespace {

// The name a damaged settings file is set aside under: beside it, "<file>.damaged", then
// "<file>.damaged-2" and on, never over a file set aside before. Empty when every name is taken.
ZR_String AsideName(const ZR_String& path) {
  for (int32_t n = 1; n <= 999; ++n) {
    ZR_String aside = path + ".damaged";
    if (n > 1)
      aside += ZR_String("-") + ZR_String::FromLong(n, 0);
    GSErrCode status = IO::File(IO::Location(aside.GetText()), IO::File::Fail).GetStatus();
    if (status == IO::ErrNotFound)
      return aside;
    if (status != NoError)
      break;
  }
  return ZR_String("");
}

// Moves the table's damaged file aside whole and tells the user once which file it was and where it
// went; the table is then empty, read and whole, so that the save writes a fresh file. False when the
// file could not be moved (it stays where it is, and the save is refused).
bool SetDamagedFileAside(int16_t table, SettingsTable& t) {
  ZR_String path;
  if (ZR_GetSettingsPath(table, path) != NoError)
    return false;
  const ZR_String aside = AsideName(path);
  if (aside.GetLength() == 0 || IO::FileSystem::Move(IO::Location(path.GetText()), IO::Location(aside.GetText())) != NoError)
    return false;
  t.settings.Clear();
  t.read = true;
  t.whole = true;
  t.damaged = false;
  const ZR_String text = ZR_GetLangString(ZR_CommonStringList(), kDamagedSettingsEntry);
  const std::string where =
      IO::Location(path.GetText()).ToNative() + " -> " + IO::Location(aside.GetText()).ToNative();
  ZR_Alert(DG_ALERT_ERROR, ZR_AddOn.name, text.GetText(), where.c_str());
  return true;
}

}  // namespace

bool ZR_SaveSetting(int16_t table, const char* name, const char* value, bool create) {
  SettingsTable* t = Table(table);
  if (t == nullptr)
    return false;
  // A table whose last read failed is read again: a save writes only a table that stands for its file.
  // A file that was read but cannot be parsed would refuse every later save: it is set aside instead.
  if (!ZR_ReadSettings(table, t->whole) && !(t->damaged && SetDamagedFileAside(table, *t)))
    return false;
  if (!ZR_SetSetting(table, name, value, create))
    return false;
  return ZR_WriteSettings(table);
}

namespace {

// The host's status of the file at the path: NoError when a file stands there, ErrNotFound when
// nothing does, anything else when something stands there that cannot be reached.
GSErrCode FileStatus(const char* path) { return IO::File(IO::Location(path != nullptr ? path : ""), IO::File::Fail).GetStatus(); }

// Removes the temporary file of a write that did not reach its end.
class TemporaryFile {
public:
  explicit TemporaryFile(IO::Location location) : location_(std::move(location)) {}
  ~TemporaryFile() {
    if (!kept_)
      IO::FileSystem::Delete(location_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const IO::Location& Location() const { return location_; }
  void Keep() { kept_ = true; }

private:
  IO::Location location_;
  bool kept_ = false;
};

// Writes count bytes to the open file; a short write is an error.
GSErrCode WriteAll(IO::File& file, const char* data, uint64_t count) {
  uint64_t written = 0;
  GSErrCode error = file.Write(data, count, &written);
  return error == NoError && written != count ? IO::ErrIO : error;
}

// The whole content of the file at the location into out.
int32_t ReadWhole(const IO::Location& location, std::vector<char>& out) {
  IO::File file(location, IO::File::Fail);
  GSErrCode error = file.GetStatus();
  if (error == NoError)
    error = file.Open(IO::File::ReadMode);
  uint64_t length = 0;
  if (error == NoError)
    error = file.GetDataLength(length);
  if (error == NoError && length > static_cast<uint64_t>(INT32_MAX))
    return 6;
  uint64_t read = 0;
  if (error == NoError) {
    out.resize(static_cast<std::size_t>(length));
    error = file.Read(out.data(), length, &read);
  }
  if (error == NoError && read != length)
    return 6;
  GSErrCode closed = file.IsOpen() ? file.Close() : NoError;
  return ZR_File::MapError(error != NoError ? error : closed);
}

}  // namespace

int32_t ZR_ReadFile(const char* path, char* buffer, int32_t capacity, int32_t& count, bool* exists, int32_t start) {
  // Only a file that is not there is missing: one that stands there but cannot be reached is an error,
  // so that no caller takes it for an empty one.
  GSErrCode status = FileStatus(path);
  if (status == IO::ErrNotFound) {
    if (exists != nullptr)
      *exists = false;
    return 0;
  }
  if (status != NoError)
    return ZR_File::MapError(status);
  if (exists != nullptr)
    *exists = true;
  ZR_File file(path);
  if (int32_t err = file.Open(0); err != 0)
    return err;
  int32_t wanted = count;
  int32_t err = 0;
  if (wanted == 0)
    err = file.GetLength(wanted);
  if (err == 0 && (wanted < 0 || wanted > capacity))
    err = 6;
  if (err == 0)
    err = file.Seek(start);
  int32_t read = 0;
  if (err == 0 && wanted > 0)  // a count of 0 would make the file read whatever is available
    err = file.Read(buffer, wanted, &read);
  if (err == 0)
    count = read;
  int32_t closed = file.Close();
  return err != 0 ? err : closed;
}

// The new content is written whole to a file beside the old one, handed to the disk and then put in
// its place in one step, so that a failed or short write leaves the old file as it was. Appending copies
// the old content first, for the same reason.
int32_t ZR_WriteFile(const char* path, const char* data, int32_t length, bool append, bool create) {
  if (path == nullptr || length < 0 || (data == nullptr && length > 0))
    return 6;
  IO::Location target(path != nullptr ? path : "");
  GSErrCode status = FileStatus(path);
  if (status == IO::ErrNotFound && !create)
    return 6;
  if (status != NoError && status != IO::ErrNotFound)
    return ZR_File::MapError(status);
  std::vector<char> old;
  if (append && status == NoError) {
    if (int32_t err = ReadWhole(target, old); err != 0)
      return err;
  }
  TemporaryFile temporary(IO::Location((std::string(path) + ".new").c_str()));
  GSErrCode error = NoError;
  {
    IO::File file(temporary.Location(), IO::File::Create);
    error = file.GetStatus();
    if (error == NoError)
      error = file.Open(IO::File::WriteEmptyMode);
    if (error == NoError && !old.empty())
      error = WriteAll(file, old.data(), old.size());
    if (error == NoError && length > 0)
      error = WriteAll(file, data, static_cast<uint64_t>(length));
    if (error == NoError)
      error = file.Flush();
    GSErrCode closed = file.IsOpen() ? file.Close() : NoError;
    if (error == NoError)
      error = closed;
  }
  if (error == NoError)
    error = IO::FileSystem::Move(temporary.Location(), target);
  if (error != NoError)
    return ZR_File::MapError(error) == 0 ? 6 : ZR_File::MapError(error);
  temporary.Keep();
  return 0;
}
