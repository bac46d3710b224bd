#pragma once
// The settings records of the free-form objects: one record all types share and one per type, held in
// three copies (current, working, snapshot), and the change flags that let a modification of several
// objects apply only what the user changed. Lengths in metres, angles in degrees unless said.
#include <cstdint>

#include "host/api/APIElements.h"

constexpr int32_t kShapeTextSize = 256;
constexpr int32_t kEdgeMaskCount = 100;
constexpr int32_t kFaceFlagCount = 12;
constexpr int32_t kSectionSizeCount = 10;
constexpr int32_t kCommonFlagCount = 14;
constexpr int32_t kToolFlagCount = 80;

// Model types ("tipo_oggetto").
enum : int16_t { kModelSolid = 0, kModelWire = 1, kModelSurface = 2, kModelSkin = 3 };

struct ShapeCommonSettings {
  double level;          // flag 0: elevation above the story
  bool input3D;          // 1: clicks in the 3D window on the horizontal input plane
  int16_t material;      // 2: "mat_oggetto"
  char materialName[kShapeTextSize];  // 3: "mat_ID"
  int16_t layer;         // 4
  int16_t lineType;      // 5
  int16_t pen;           // 6
  bool opaque;           // 7: "opaco"
  int16_t opaqueColor;   // 8: "opaco_color"
  int16_t cutFill;       // 9
  int16_t cutFillPen0;   // 10: the object's cut pen 0
  int16_t cutFillPen1;   // 11: cut pen 1
  int16_t cutFillPen2;   // 12: cut pen 2
  int16_t pen3D;         // 13: "penna3D"
};

// Per-type change flag of each field in the comments.
struct ShapeSettings {
  int16_t modelType;               // 0
  int16_t divisions;               // 1
  int16_t resolution;              // 2
  int16_t arcResolution;           // 3
  double thickness;                // 4
  char text[kShapeTextSize];       // 5
  char fontName[kShapeTextSize];   // 6
  bool bold;                       // 7
  bool italic;                     // 8
  double length;                   // 9
  bool lengthFromInput;            // 10
  double height;                   // 11
  bool heightFromInput;            // 12
  double inputPoint[3];            // -
  bool inputPointFromInput;        // -
  bool heightFlag;                 // 13
  int16_t textLayout;              // 14: 0 horizontal, 1 curve, 2 vertical
  double radiusB;                  // 15
  bool radiusBFromInput;           // 16
  double radiusA;                  // 17
  bool radiusAFromInput;           // 18
  double radiusZ;                  // 19
  bool radiusZFromInput;           // 20
  double radius;                   // 21
  bool radiusFromInput;            // 22
  double angle;                    // 23: degrees, but the spiral's "raggio" length for type 12
  bool angleFromInput;             // 24
  double radius2;                  // 25
  bool radius2FromInput;           // 26
  double turnAngle;                // 27
  bool turnAngleFromInput;         // 28
  double angle2;                   // 29
  double scale;                    // 30
  double offsetX;                  // 31
  double offsetY;                  // 32
  int16_t sectionResolution;       // 33
  double sectionSizes[kSectionSizeCount];  // 34..43: RT, LQ, HQ, LL, HL, LC, HC, LT, HT, Sp
  bool heightToAllVertices;        // -: a 3D polyline's changed height goes to every vertex
  bool polylineOption;             // -: read by the 3D polyline settings dialog only
  int16_t sectionSign;             // 44: the tube's section, -1 mirrored
  bool flagUp;                     // 45
  bool flagDown;                   // 46
  bool resUp;                      // 47
  bool resDown;                    // 48
  double radiusUp;                 // 49
  double radiusDown;               // 50
  bool withHoles;                  // 51
  double sliceStart;               // 52
  double sliceEnd;                 // 53
  bool sliceFromInput;             // 54
  bool ellipsoid;                  // 55
  int16_t cutType;                 // 56: 0 FULL, 1 BOTTOM, 2 UP, 3 NONE
  bool faceFlags[kFaceFlagCount];  // 57..68
  int32_t edgeMasks[kEdgeMaskCount];  // 69 for all
  bool spiralFlag1;                // 70
  bool spiralFlag2;                // 71
  bool sweepNet;                   // 72
  bool sweepStraighten;            // 73
  bool manualHeads;                // 74
  bool showHeads;                  // 75
  int16_t pyramidProfile;          // - (always written): 0 REGULAR, 1 CUSTOM
  int16_t spiralSection;           // 76: 0 circle .. 4 T shape, 5 CUSTOM
  int16_t holeType;                // 77
  int16_t sweepSection;            // 78: as spiralSection
  int16_t cutPlaneMode;            // 79 (read by nothing): 0 axis and angle, 1 three points
};

// One complete copy: the shared record and one record per type (index 0 unused).
struct ShapeSettingsSet {
  ShapeCommonSettings common;
  ShapeSettings types[21];
};

struct ShapeChangeFlagSet {
  bool common[kCommonFlagCount];
  bool types[21][kToolFlagCount];
};

extern ShapeSettingsSet CurrentShapeSettings;
extern ShapeSettingsSet WorkingShapeSettings;
extern ShapeSettingsSet ShapeSettingsSnapshot;
extern ShapeChangeFlagSet ShapeChangeFlags;
// The type of the running tool, 0 for none.
extern int16_t CurrentTool;
// The level of the current story, kept by RefreshStoryLevel.
extern double StoryLevel;

void InitAllShapeSettings();
// The shared record's built-in values, then the default object's level and attributes when given.
void InitCommonSettings(const API_Element* defaults);
// The type's built-in defaults, then its part's own default parameters.
void InitShapeDefaults(int16_t type, ShapeSettings& record);
// The built-in defaults of a type alone (no host call).
void SetBuiltInShapeDefaults(int16_t type, ShapeSettings& record);

// Commit copies the working shared record and the working record of CurrentTool into the current ones;
// otherwise the other way.
void CopyToolSettings(bool commit);
void SnapshotWorkingSettings();
void ComputeChangeFlags();
bool AnySettingChanged();
void ResetEdgeMasks();

void RefreshStoryLevel();
double StoryLevelOfElement(const API_Element& element);
// The font of the host's text tool defaults; "" when they cannot be read.
void TextToolFontName(char (&out)[kShapeTextSize]);
