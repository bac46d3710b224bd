#pragma once
// Databases (the floor plan, the 3D window's, section and elevation windows, add-on drawing windows),
// windows, stories and the host's 3D projection.
#include <cstdint>

#include "host/api/APICoord.h"
#include "host/gsroot/GSTypes.h"

namespace APIWind {
constexpr int32_t FloorPlan = 1;
constexpr int32_t Section = 2;
constexpr int32_t ThreeD = 4;
constexpr int32_t AddOnDrawing = 8;
constexpr int32_t Elevation = 10;
constexpr int32_t InteriorElevation = 11;
}  // namespace APIWind

// A database or window as requests name it (1600 bytes in the host's record): its kind (APIWind) and,
// for section, elevation and add-on windows, its identity. "GDAT" fills it; "CDAT" makes it current;
// "GWIN" describes the front window and "CHWD" brings one to the front with the same record.
struct API_DatabaseInfo {
  int32_t typeID;          // APIWind kind
  int32_t index;           // add-on windows: the slot
  int32_t databaseId[2];   // section and elevation windows: the marker's database identity
  char16_t title[256];
  char16_t name[256];
  uint8_t reserved[540];
};
using API_WindowInfo = API_DatabaseInfo;

// One entry of the "GSDI", "GEDI" and "GIED" answers: a window database's unique ID.
struct API_DatabaseUnId {
  int32_t id[2];
};
static_assert(sizeof(API_DatabaseUnId) == 8);

// One story of "GSTO"'s list.
struct API_StoryType {
  int16_t index;
  int16_t reserved;
  double level;
  char16_t name[64];
};

// "GSTO": the story list; the caller frees `data` (a handle of API_StoryType, last story first index).
struct API_StoryInfo {
  int16_t firstStory;
  int16_t lastStory;
  int16_t actStory;        // the current story: the third 16-bit field
  int16_t reserved;
  API_StoryType** data;    // firstStory..lastStory in order
};

// "CSTO": story command 0 makes `index` current.
struct API_StoryCmdType {
  int32_t action;          // 0 go to story
  int16_t index;
};

// The 3D projection record ("GP3D"/"CP3D").
struct API_3DProjectionInfo {
  int32_t kind;            // first field
  double azimuth;          // degrees
  double viewAngle;
  double sunAngle;
  int32_t value;
  double tranmat[12];      // 3 x 4, row by row
  double invtranmat[12];
};

// "SAVE": par1 names the file, par2 holds the options. Kinds 1..3 pass their block of ten words in
// `planOptions`, kind 4 in `moduleOptions`; the file type 17 is a module of the selection.
struct API_FileSavePars {
  int32_t fileTypeID;
  const char* path;        // native path, 8-bit
};
struct API_SaveOptions {
  int32_t planOptions[10];
  int32_t moduleOptions[10];
};

// "GGRI": the grid settings of the current database: the spacing of its grid lines in metres and the
// colour of the window's background.
struct API_GridType {
  double spacingX;
  double spacingY;
  double backgroundRed, backgroundGreen, backgroundBlue;  // 0..1
};

// The callback of an add-on drawing window: the window's reference (the slot the add-on gave 'NWIN')
// and the host's message (3: the window is being closed, by the add-on's 'CWIN' or by the user).
using APIWindowCallbackProc = GSErrCode (*)(int32_t referenceIndex, int32_t message);
constexpr int32_t APIWindMessage_Closing = 3;

// "NWIN" (database request): opens an add-on drawing window; par2 is its APIWindowCallbackProc. The
// window comes to the front and its database becomes current. "CWIN" closes the window that an
// API_DatabaseInfo names (kind 8 and the slot in `index`).
struct API_NewWindowPars {
  int32_t typeID;          // APIWind::AddOnDrawing
  int16_t userRefCon;      // the slot
  int16_t reserved;        // -1 from the add-ons
  char16_t wTitle[256];    // the window's title, zero-terminated
  char16_t wFileName[256]; // the add-on's name for it
  uint8_t filler[60];
};

// "GSCL" (database request): par1 a double receiving the current database's drawing scale (the n of
// 1:n; 100 unless set). "CDRS" sets it from par1 (a double, finite and positive).

// "PROJ" (environment request): the project's file (56 bytes). `untitled` is 0 when the project has a
// location; the host then hands over a new location in `location`, which the caller deletes.
namespace IO {
class Location;
}
struct API_ProjectInfo {
  bool untitled;           // first byte
  bool teamwork;
  int16_t userId;
  int32_t reserved1;
  IO::Location* location;  // the project file, or null
  void* reserved2[4];
  int32_t reserved3[2];
};
static_assert(sizeof(API_ProjectInfo) == 56, "the host's project record is 56 bytes");
