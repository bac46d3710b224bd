#pragma once
// The current price-list database: which file it is, the embedded default of each language, the data
// folder the user's databases live in, the reference a project keeps to its database, and the add-on's
// error alert.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/text/ZR_String.h"
#include "host/gsroot/GSTypes.h"

// The default database of the current language: its name ("INTL_Default_DB") and file name (".txt");
// "" for a language without one.
ZR_String DefaultDatabaseName();
ZR_String DefaultDatabaseFileName();
// Whether the text, file name, or the base name of the path is one of the five defaults, ignoring case,
// whatever the language.
bool IsDefaultDatabaseName(const ZR_String& name);
bool IsDefaultDatabaseFileName(const ZR_String& fileName);
bool IsDefaultDatabasePath(const ZR_String& path);

// The current database's name (a path in the data folder, or a default's name; "" before one is open).
// The take-off model holds it and registers it here, so that the checks of this layer can read it.
const ZR_String& CurrentDatabaseName();
void RegisterCurrentDatabaseName(const ZR_String* name);

// A folder can be opened at the path (nothing is created); the folder exists or was made.
bool FolderExists(const ZR_String& path);
bool CreateFolder(const ZR_String& path);

// The folder "Mensurix_DATA" beside the add-on file.
ZR_String GetDataFolder();
// The data folder's file of that name (the name's own folders dropped: nothing is reached outside it).
ZR_String DataFolderFile(const ZR_String& fileName);
// True when the data folder exists or could be made; else error 21 is shown.
bool CheckDataFolder();
// The database files of the data folder ("txt" files not beginning with "Mensur_"), with or without
// extension, the excluded file name (ignoring case) left out.
void ListDatabaseFiles(bool withExtension, const ZR_String* excluded, ZR_List<ZR_String>& out);

// Error n (1..22) of the add-on's error list under the title "Error" with one "OK" button; any other n
// shows nothing.
void TakeoffShowError(int32_t n, int16_t alertKind);

// The library item type of the add-on's own data files (the embedded default databases).
constexpr int32_t kDatabaseFileType = 1;

// The project text and the database's file name of a stored reference block (the bytes up to the first
// zero, or all of them). The file name is a plain name of the data folder, ".txt" given to a name
// without it ("Listino.xls" and "Listino" give "Listino.txt"), "" for none. False when the block holds
// no "Mensur_DB:" (both texts are then empty).
bool ParseProjectReference(const char* bytes, int32_t size, ZR_String& projectText, ZR_String& fileName);

// The reference text's parts and the block's header.
constexpr const char* kProjectPrefix = "Mensur_PROJECT:";
constexpr const char* kDatabasePrefix = "Mensur_DB:";
constexpr int32_t kReferenceVersion = 1;
constexpr int16_t kReferencePlatformSign = 0x5757;
