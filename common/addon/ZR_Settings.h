#pragma once
// The settings files: small named text values kept in files of the host's settings folder. Table 0 is
// the file every add-on of the suite shares ("SelvoPlug-ins.cfg"), table 1 the add-on's own
// (ZR_AddOn.settingsName + ".cfg"). Each table is read on demand, looked up by exact name, changed in
// memory and written back whole.
//
// File format: for each entry "$", the name, ": ", the value (every line break in it followed by "#"),
// CR LF; then every byte has its two 4-bit halves swapped. A table without entries is an empty file.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/gsroot/GSTypes.h"

struct ZR_Setting {
  ZR_String name{""};
  ZR_String value{""};
};

// The largest file the reader takes and the writer writes: the reader's 100000-byte buffer less the
// two zero bytes it puts behind the data. A larger table is not written (the file keeps what it held)
// and a larger file is not read.
constexpr int32_t ZR_SettingsFileLimit = 99998;

// The full path of the table's file. A failed lookup of the settings folder is answered and leaves
// the path empty; so does table 1 while the add-on has no settings name.
GSErrCode ZR_GetSettingsPath(int16_t table, ZR_String& path);
// Reads the table from its file (at once true when onlyIfNotRead and it was read). A missing file is
// an empty table. A malformed file, one that stands there but cannot be read, and a failed allocation
// answer false; the entries before the fault stay in the table, which no longer counts as whole.
bool ZR_ReadSettings(int16_t table, bool onlyIfNotRead);
// Writes the whole table to its file; false, writing nothing, for a table that is not whole (its last
// read failed, or a failed allocation cost it entries), so that the file never loses what it held.
bool ZR_WriteSettings(int16_t table);
// True when a setting of that name exists (names compare byte for byte; the first of a name wins);
// its value is copied out when value is not null. With readIfNeeded an unread table is read first,
// and a failed read answers false.
bool ZR_GetSetting(int16_t table, const char* name, ZR_String* value, bool readIfNeeded);
// Changes the table in memory only: replaces the value of the first setting of that name, or appends a
// new setting when create is set. False for a name the file cannot carry (empty, or holding ':', CR or
// LF), and after a failed allocation, which leaves the table to be read again before it is saved.
bool ZR_SetSetting(int16_t table, const char* name, const char* value, bool create);
// Reads the table when it was not read (again when its last read failed), sets the value and writes the
// file; answers the write's result, and false without writing when the read or the change failed.
bool ZR_SaveSetting(int16_t table, const char* name, const char* value, bool create);
// Both tables empty and unread again, as when the add-on is loaded.
void ZR_ForgetSettings();
// The table as it stands in memory.
const ZR_List<ZR_Setting>& ZR_GetSettingsTable(int16_t table);

// Find predicate of a table: the key is a zero-terminated name.
bool ZR_SettingNameEquals(const ZR_Setting* setting, const void* name);

// Reads count bytes (0: the whole file) from start into the buffer and stores the number read. A
// missing file is success with exists false and count unchanged; a file that stands there but cannot be
// reached answers its error. More bytes than capacity answer 6
// without reading. Answers a file code of ZR_File (0 success).
int32_t ZR_ReadFile(const char* path, char* buffer, int32_t capacity, int32_t& count, bool* exists, int32_t start);
// Replaces the file's content by the data (or appends it); with create false a missing file answers 6.
// The content is written to "<path>.new" and moved over the file only when whole: on any failure the
// file keeps what it held. A write that moved fewer bytes than asked answers 6.
int32_t ZR_WriteFile(const char* path, const char* data, int32_t length, bool append, bool create);
