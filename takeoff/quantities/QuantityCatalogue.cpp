/*
 * Turns an element type, an object variation and a 0-based position into a quantity's name, its
 * place in the measured record, its ID and its picture file. A row of the kind table, found by
 * type and variation, gives a list number, which in turn selects the name array, its size and the
 * exceptions. The position is the shared key: it picks the name, the byte offset and the picture
 * number alike, so the order of the name arrays is bound to the record layout. QuantityNameTable
 * holds copies of the names and finds nothing until Fill has run, while offsets, IDs and pictures
 * come from the static tables alone.
 */
#include "takeoff/quantities/QuantityCatalogue.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/api/APIElements.h"
#include "host/api/HostOperations.h"

namespace {

// A name's place here also fixes where its value is read: columnsNumber at position 9 lies at byte
// 72, 8 bytes per position. Inserting or moving a name would shift the offsets, exception entries
// and picture numbers of those after it. The same holds for the arrays below.
const char* const kWallNames[] = {
    "volume", "surface1", "surface2", "surface3", "length", "windowsSurf", "doorsSurf", "emptyholesSurf",
    "columnsVolume", "columnsNumber", "windowsWidth", "doorsWidth", "minHeight", "maxHeight", "centerLength",
    "area", "perimeter", "grossVolume", "grossSurf1", "grossSurf2", "emptyHolesVolume", "emptyHolesSurf1",
    "emptyHolesSurf2", "length12", "length34", "volumeASkin", "volumeBSkin", "volumeASkin_cond",
    "volumeBSkin_cond", "surface1_cond", "surface2_cond", "minHeightASkin", "maxHeightASkin", "minHeightBSkin",
    "maxHeightBSkin", "length12_cond", "length34_cond", "insuThickness", "airThickness", "skinAThickness",
    "skinBThickness", "volume_cond"};
const char* const kColumnNames[] = {
    "coreSurface", "veneSurface", "coreVolume", "veneVolume", "minHeight", "maxHeight", "perimeter", "area",
    "coreGrossSurf", "veneGrossSurf", "coreGrossVolume", "veneGrossVolume", "coreTopSurf", "coreBotSurf",
    "veneTopSurf", "veneBotSurf", "coreGrossTopBotSurf", "veneGrossTopBotSurf"};
const char* const kBeamNames[] = {
    "rightLength", "leftLength", "bottomSurface", "topSurface", "edgeSurfaceLeft", "edgeSurfaceRight",
    "edgeSurface", "holesSurface", "holesEdgeSurface", "holesNumber", "volume", "holesVolume", "volume_cond"};
const char* const kObjectNames[] = {
    "surface", "volume"};
const char* const kSlabNames[] = {
    "bottomSurface", "topSurface", "edgeSurface", "volume", "perimeter", "holesSurf", "holesPrm",
    "grossBotSurf", "grossTopSurf", "grossEdgeSurf", "grossVolume", "bottomSurface_cond", "topSurface_cond",
    "volume_cond"};
// The opening's own volume (second record) has a name of its own: under the element's "volume", which
// comes first, a formula could never reach it.
const char* const kOpeningNames[] = {
    "surface", "volume", "sillHeight", "sillHeight1", "sillHeight2", "headHeight", "headHeight1",
    "headHeight2", "width1", "width2", "height1", "height2", "surface1", "surface2", "nWidth1", "nWidth2",
    "nHeight1", "nHeight2", "nSurface1", "nSurface2", "openingVolume", "grossSurf", "grossVolume", "sillHeight3",
    "headHeight3"};
const char* const kFillNames[] = {
    "surface", "perimeter", "holesPrm", "holesSurf"};
const char* const kMeshNames[] = {
    "bottomSurface", "topSurface", "edgeSurface", "volume", "perimeter", "holesSurf", "holesPrm"};
const char* const kRoofNames[] = {
    "bottomSurface", "topSurface", "edgeSurface", "volume", "perimeter", "holesSurf", "holesPrm",
    "grossBotSurf", "grossTopSurf", "grossEdgeSurf", "grossVolume", "bottomSurface_cond", "topSurface_cond",
    "volume_cond", "insuThickness", "ridgesLength", "valleysLength", "gablesLength", "hipsLength",
    "eavesLength", "peaksLength", "sideWallConLength", "endWallConLength", "domeConLength", "hollowConLength"};
const char* const kZoneNames[] = {
    "area", "perimeter", "holesPrm", "wallsPrm", "allCorners", "concaveCorners", "wallsSurf", "doorsWidth",
    "doorsSurf", "windowsWidth", "windowsSurf", "baseLevel", "floorThick", "height", "netarea", "netperimeter",
    "volume", "reducementArea", "calcArea", "totalExtrArea", "reducedExtrArea", "lowExtrArea", "wallExtrArea",
    "coluExtrArea", "fillExtrArea", "insetTopSurf", "insetBackSurf", "insetSideSurf"};
const char* const kLineNames[] = {
    "length"};
const char* const kCurtainWallNames[] = {
    "framesLength", "contourFramesLength", "mainaxisFramesLength", "secaxisFramesLength", "customFramesLength",
    "panelsSurface", "panelsSurfaceN", "panelsSurfaceS", "panelsSurfaceE", "panelsSurfaceW", "panelsSurfaceNE",
    "panelsSurfaceNW", "panelsSurfaceSE", "panelsSurfaceSW", "contourSurface", "length", "height",
    "numOfPanels"};
const char* const kCwFrameNames[] = {
    "width", "depth", "length"};
const char* const kCwPanelNames[] = {
    "thickness", "surface", "grossSurface", "perimeter", "grossPerimeter", "width", "nominalWidth", "height",
    "nominalHeight"};
const char* const kCwJunctionNames[] = {
    "width", "height", "length"};
const char* const kCwAccessoryNames[] = {
    "width", "height", "length"};

const char* const* const kLists[QuantityListCount] = {
    kWallNames, kColumnNames, kBeamNames, kObjectNames, kSlabNames, kOpeningNames, kFillNames, kMeshNames,
    kRoofNames, kZoneNames, kLineNames, kCurtainWallNames, kCwFrameNames, kCwPanelNames, kCwJunctionNames,
    kCwAccessoryNames};
// Counts kept by hand, in the order of kLists. A name added to an array cannot be reached until
// its count grows, and a count that is too high lets QuantityListName read past the array.
constexpr int32_t kSizes[QuantityListCount] = {42, 18, 13, 2, 14, 25, 4, 7, 25, 28, 1, 18, 3, 9, 3, 3};

// A kind of element: its host type, the variation (objects only; 0 any other), quantity list, ID prefix,
// picture letter and key.
struct Kind {
  int32_t type;
  // KindOf compares this with strcmp for objects, so a row of that type needs a string, if only an
  // empty one.
  const char* variation;
  int32_t list;
  const char* idPrefix;
  const char* pictureLetter;
  const char* key;
};
// Kinds that share a list are told apart by prefix and letter: position 1 of list 3 is
// STAIR_Volume for a stair and LAMP_Volume for a lamp. The first row that fits is taken.
const Kind kKinds[] = {
    {1, nullptr, 0, "WALL_", "W", "Mensur_001"},
    {2, nullptr, 1, "COLUMN_", "C", "Mensur_002"},
    {3, nullptr, 2, "BEAM_", "B", "Mensur_003"},
    {4, nullptr, 5, "WINDOW_", "WI", "Mensur_011"},
    {5, nullptr, 5, "DOOR_", "D", "Mensur_006"},
    {6, "SYST", 3, "STAIR_", "ST", "Mensur_017"},
    {6, "SKLT", 3, "SKYLIGHT_", "SL", "Mensur_018"},
    {6, "MEP", 3, "MEP_", "MEP", "Mensur_024"},
    {6, "", 3, "OBJECT_", "O", "Mensur_004"},
    {7, nullptr, 3, "LAMP_", "L", "Mensur_008"},
    {8, nullptr, 4, "SLAB_", "S", "Mensur_005"},
    {9, nullptr, 8, "ROOF_", "R", "Mensur_010"},
    {10, nullptr, 7, "MESH_", "M", "Mensur_009"},
    {17, nullptr, 9, "ZONE_", "Z", "Mensur_012"},
    {18, nullptr, 6, "FILL_", "F", "Mensur_007"},
    {19, nullptr, 10, "LINE_", "LN", "Mensur_013"},
    {20, nullptr, 10, "POLYLINE_", "P", "Mensur_014"},
    {21, nullptr, 10, "ARC/CIRCLE_", "A", "Mensur_015"},
    {23, nullptr, 10, "SPLINE_", "SPL", "Mensur_016"},
    {37, nullptr, 11, "CURTAINWALL_", "CW", "Mensur_019"},
    {39, nullptr, 12, "CF_FRAME_", "CWF", "Mensur_020"},
    {40, nullptr, 13, "CW_PANEL_", "CWP", "Mensur_021"},
    {41, nullptr, 14, "CW_JUNCTION_", "CWJ", "Mensur_022"},
    {42, nullptr, 15, "CW_ACCESSORY_", "CWA", "Mensur_023"},
};

// The kind of a type and variation: objects by 'SKLT', then 'SYST', then the MEP codes, else object.
const Kind* KindOf(int32_t type, int32_t variation) {
  using HostOps::FourCC;
  // Stays null for a type other than object, whose first row is then taken whatever the variation.
  // For an object it is one of the four strings in the table, the empty one being the fallback, so
  // an unknown variation still finds a row.
  const char* wanted = nullptr;
  if (type == APIElem::Object)
    wanted = variation == FourCC("SKLT") ? "SKLT" : variation == FourCC("SYST") ? "SYST"
             : IsMepObjectVariation(variation) ? "MEP" : "";
  for (const Kind& kind : kKinds)
    if (kind.type == type && (wanted == nullptr || std::strcmp(kind.variation, wanted) == 0))
      return &kind;
  return nullptr;
}

// Raises a first letter from a to z by arithmetic, independent of the locale; any other first
// character and an empty name stay as they are.
std::string Capitalized(const char* name) {
  std::string text = name;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// IDs that do not follow the prefix + capitalized name rule, by list and 0-based position.
struct Exception {
  int32_t list;
  int32_t position;
  const char* text;  // without the kind's prefix, or the whole picture name
};
// Needed where raising the first letter is not enough: emptyholesSurf would become EmptyholesSurf
// and netarea Netarea, while nWidth1 has to keep its small n.
const Exception kIdExceptions[] = {
    {0, 7, "EmptyHolesSurf"}, {5, 14, "nWidth1"},    {5, 15, "nWidth2"},       {5, 16, "nHeight1"},
    {5, 17, "nHeight2"},      {5, 18, "nSurface1"},  {5, 19, "nSurface2"},     {5, 20, "OpeningVolume"},
    {9, 14, "NetArea"},       {9, 15, "NetPerimeter"}, {11, 2, "MainAxisFrameLength"},
    {11, 3, "SecAxisFramesLength"}};
// An entry replaces the whole file name, picture letter included, for every kind using the list.
// That works because lists 0, 1, 6 and 11 each belong to a single kind; an entry for list 3 or 10
// would give several kinds the same picture.
const Exception kPictureExceptions[] = {
    {0, 0, "01_W_Volume.jpg"},           {0, 1, "02_W_Surf_1.jpg"},           {0, 2, "03_W_Surf_2.jpg"},
    {0, 3, "04_W_Surf_3.jpg"},           {0, 6, "07_W_doorSurf.jpg"},         {0, 8, "09_W_columnsvolume.jpg"},
    {0, 9, "10_W_columnsnumber.jpg"},    {0, 10, "11_W_windowswidth.jpg"},    {0, 11, "12_W_doorswidth.jpg"},
    {0, 12, "13_W_Minheight.jpg"},       {0, 13, "14_W_Maxheight.jpg"},       {0, 14, "15_W_Centerlength.jpg"},
    {0, 15, "16_W_Area.jpg"},            {0, 16, "17_W_Perimeter.jpg"},       {0, 17, "18_W_GrossVolume.jpg"},
    {0, 18, "19_W_GrossSurf_1.jpg"},     {0, 19, "20_W_GrossSurf_2.jpg"},     {0, 20, "21_W_emptyholesVolume.jpg"},
    {0, 21, "22_W_emptyholesSurf1.jpg"}, {0, 22, "23_W_emptyholesSurf2.jpg"}, {1, 7, "08_C_Area.jpg"},
    {1, 11, "12_C_venGrossVolume.jpg"},  {6, 0, "01_F_Surface.jpg"},          {6, 1, "02_F_Perimeter.jpg"},
    {11, 2, "03_CW_MainaxisFramesLength.jpg"}, {11, 3, "04_CW_SecaxisFramesLength.jpg"}};

// Null means that the ordinary naming rule applies.
const char* ExceptionFor(const Exception* table, std::size_t n, int32_t list, int32_t position) {
  for (std::size_t i = 0; i < n; ++i)
    if (table[i].list == list && table[i].position == position)
      return table[i].text;
  return nullptr;
}

}  // namespace

// Variation 0 is enough here because all four object rows name list 3. An object row with another
// list would need the variation passed in.
int32_t QuantityListOfType(int32_t elementType) {
  const Kind* kind = KindOf(elementType, 0);
  return kind != nullptr ? kind->list : -1;
}

int32_t QuantityListSize(int32_t list) { return list >= 0 && list < QuantityListCount ? kSizes[list] : 0; }

// An unknown list has size 0, so this one test also keeps a bad list number away from kLists.
const char* QuantityListName(int32_t list, int32_t position) {
  if (position < 0 || position >= QuantityListSize(list))
    return nullptr;
  return kLists[list][position];
}

// Each position takes 8 bytes, integer fields included. For a window, position 7 is byte 56 of the
// first record, 8 is byte 0 of the second, 22 is byte 112 of the second, and 23 returns to the
// first at byte 64. The position itself is not checked, so callers must check it.
QuantityField QuantityFieldAt(int32_t list, int32_t position) {
  QuantityField field{0, 8 * position, FieldReal};
  if (list == 5) {
    // Windows and doors: positions 9 to 23 (1-based) lie in the second record, 24 and 25 after the
    // first eight of the first.
    if (position >= 8 && position < 23)
      field = {1, 8 * (position - 8), FieldReal};
    else if (position >= 23)
      field = {0, 8 * (position - 15), FieldReal};
  }
  // The counts columnsNumber, holesNumber, allCorners and concaveCorners are 32-bit integers; read
  // as doubles, their bytes would give a meaningless number.
  if ((list == 0 && position == 9) || (list == 2 && position == 9) || (list == 9 && (position == 4 || position == 5)))
    field.kind = FieldInt;
  // The curtain wall's numOfPanels, the one count read as unsigned.
  if (list == 11 && position == 17)
    field.kind = FieldUnsigned;
  return field;
}

void QuantityNameTable::Clear() {
  for (ZR_List<ZR_String>& list : lists)
    list.Clear();
}

// The index that Find returns is used as a catalogue position by QuantityFieldAt, so the entries
// must not be sorted, dropped or added to in between.
void QuantityNameTable::Fill() {
  Clear();
  for (int32_t list = 0; list < QuantityListCount; ++list)
    for (int32_t p = 0; p < kSizes[list]; ++p)
      lists[list].Insert(ZR_String(kLists[list][p]), -1);
}

// An index means something only together with its type: "volume" is 0 for a wall, 1 for an object
// and 3 for a slab.
bool QuantityNameTable::Find(const ZR_String& name, int32_t elementType, int32_t& index) const {
  index = -1;
  const int32_t list = QuantityListOfType(elementType);
  if (list < 0)
    return false;
  for (int32_t i = 0; i < lists[list].GetCount(); ++i) {
    if (ZR_String::Equal(lists[list][i].GetText(), name.GetText())) {
      index = i;
      return true;
    }
  }
  return false;
}

bool QuantityNameTable::Contains(const ZR_String& name, int32_t elementType) const {
  int32_t index = -1;
  return Find(name, elementType, index);
}

// A position outside the list, or any position before Fill has run, gives "" too.
ZR_String QuantityNameTable::NameAt(int32_t elementType, int32_t position) const {
  const int32_t list = QuantityListOfType(elementType);
  if (list < 0 || position < 0 || position >= lists[list].GetCount())
    return ZR_String("");
  return lists[list][position];
}

ZR_String ElementKindKey(int32_t elementType, int32_t variation) {
  const Kind* kind = KindOf(elementType, variation);
  return ZR_String(kind != nullptr ? kind->key : "");
}

// Type 6 stands at switches 7, 9, 11 and 23, matching the four object kinds, so the type alone
// does not lead back to the switch.
int32_t ListKindToElemType(int32_t elementSwitch) {
  constexpr int32_t kTypes[24] = {1, 2, 3, 8, 9, 10, 4, 6, 5, 6, 7, 6, 17, 18, 19, 21, 20, 23, 37, 39, 40, 41, 42, 6};
  return elementSwitch >= 0 && elementSwitch < 24 ? kTypes[elementSwitch] : 0;
}

// Wall position 4 has no exception and gives WALL_Length; position 7 has one and gives
// WALL_EmptyHolesSurf. An exception replaces only the part after the prefix.
ZR_String QuantityId(int32_t elementType, int32_t variation, int32_t position) {
  const Kind* kind = KindOf(elementType, variation);
  if (kind == nullptr || QuantityListName(kind->list, position) == nullptr)
    return ZR_String("");
  const char* exception = ExceptionFor(kIdExceptions, std::size(kIdExceptions), kind->list, position);
  std::string id = std::string(kind->idPrefix) + (exception != nullptr ? exception : Capitalized(QuantityListName(kind->list, position)));
  return ZR_String(id.c_str());
}

// Without an exception the name is built from the 1-based position in two digits, the kind's
// letter and the quantity name. Position 0 of a curtain-wall panel gives 01_CWP_Thickness.jpg, as
// lists from 11 on take a capital; position 20 of a window gives 21_WI_volume.jpg.
ZR_String QuantityPicture(int32_t elementType, int32_t variation, int32_t position) {
  const Kind* kind = KindOf(elementType, variation);
  if (kind == nullptr || QuantityListName(kind->list, position) == nullptr)
    return ZR_String("");
  if (const char* exception = ExceptionFor(kPictureExceptions, std::size(kPictureExceptions), kind->list, position))
    return ZR_String(exception);
  const char* name = QuantityListName(kind->list, position);
  if (kind->list == 5 && position == 20)
    name = "volume";  // the opening volume's picture kept its file name when the quantity got its own
  const std::string shown = kind->list >= 11 ? Capitalized(name) : std::string(name);
  char number[16];
  std::snprintf(number, sizeof number, "%02d", static_cast<int>(position + 1));
  return ZR_String((std::string(number) + "_" + kind->pictureLetter + "_" + shown + ".jpg").c_str());
}
