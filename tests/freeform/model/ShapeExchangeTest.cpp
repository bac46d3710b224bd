// The exchange between the settings records and the parts' parameters, in both directions, over the
// twenty parts' own lists: conversions, enumerations, change flags, polylines, the tube's heads, and
// values from a project that do not fit their fields.
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "freeform/model/ShapeExchange.h"
#include "host/core/library/Library.h"
#include "tests/freeform/FreeFormSession.h"

namespace {

class ShapeExchange : public FreeFormSession {
protected:
  void SetUp() override {
    FreeFormSession::SetUp();
    if (HasFatalFailure())
      return;
    AddShapeLibrary();
    for (int16_t type = 1; type <= kShapeTypeCount; ++type) {
      SetBuiltInShapeDefaults(type, CurrentShapeSettings.types[type]);
      SetBuiltInShapeDefaults(type, WorkingShapeSettings.types[type]);
    }
  }

  // The names whose values differ between two lists of the same part.
  static std::set<std::string> Changed(GSConstHandle before, GSConstHandle after) {
    std::set<std::string> names;
    const int32_t n = API_AddParCount(before);
    const API_AddParType* a = API_AddParRecords(before);
    const API_AddParType* b = API_AddParRecords(after);
    for (int32_t i = 0; i < n; ++i) {
      bool same = true;
      if (API_AddParIsArray(a[i])) {
        same = BMGetHandleSize(a[i].value.array) == BMGetHandleSize(b[i].value.array) &&
               std::memcmp(*a[i].value.array, *b[i].value.array, BMGetHandleSize(a[i].value.array)) == 0;
      } else if (a[i].typeID == API_ParT_CString) {
        same = std::u16string(a[i].value.uStr) == std::u16string(b[i].value.uStr);
      } else {
        same = std::memcmp(&a[i].value.real, &b[i].value.real, sizeof(double)) == 0;
      }
      if (!same)
        names.insert(a[i].name);
    }
    return names;
  }

  GSHandle Copy(GSConstHandle params) { return Own(HostCore::DuplicateParameters(params)); }
};

TEST_F(ShapeExchange, AnglesAreRadiansInTheParameters) {
  struct Case {
    int16_t type;
    const char* name;
    double ShapeSettings::*field;
  } const cases[] = {
      {1, "fetta_start", &ShapeSettings::sliceStart}, {5, "fetta_end", &ShapeSettings::sliceEnd},
      {6, "letter_angle", &ShapeSettings::angle},     {9, "sweep_angle", &ShapeSettings::angle},
      {11, "angle", &ShapeSettings::angle},           {12, "angle", &ShapeSettings::turnAngle},
      {12, "angolo", &ShapeSettings::angle2},         {13, "angolo_sezione", &ShapeSettings::angle},
      {14, "angolo", &ShapeSettings::angle2},         {19, "fetta_start", &ShapeSettings::sliceStart},
      {20, "rotazione", &ShapeSettings::angle},
  };
  for (const Case& c : cases) {
    ZR_ParamAccessor params = Defaults(c.type);
    CurrentShapeSettings.types[c.type].*c.field = 90.0;
    ExchangeShapeParams(c.type, params.params, false, false, false, false);
    EXPECT_EQ(params.GetDouble(c.name), 1.5707963267948966) << c.type << " " << c.name;
    params.SetDouble(c.name, 3.141592653589793);
    ExchangeShapeParams(c.type, params.params, false, false, true, false);
    EXPECT_EQ(CurrentShapeSettings.types[c.type].*c.field, 180.0) << c.type << " " << c.name;
  }
  // The spiral's "raggio" is a length kept in the angle field: no conversion.
  ZR_ParamAccessor spiral = Defaults(12);
  CurrentShapeSettings.types[12].angle = 2.5;
  ExchangeShapeParams(12, spiral.params, false, false, false, false);
  EXPECT_EQ(spiral.GetDouble("raggio"), 2.5);
}

TEST_F(ShapeExchange, EnumerationsAndCounts) {
  struct Case {
    int16_t type;
    const char* name;
    const char* text;
    int16_t ShapeSettings::*field;
    int16_t expected;
  } const cases[] = {
      {1, "tipo_oggetto", "wire", &ShapeSettings::modelType, 3},     // case counts
      {7, "tipo_oggetto", "WIRE", &ShapeSettings::modelType, 1},
      {5, "cuttype", "NONE", &ShapeSettings::cutType, 3},
      {5, "cuttype", "half", &ShapeSettings::cutType, 3},
      {5, "cuttype", "BOTTOM", &ShapeSettings::cutType, 1},
      {6, "tipologia", "curve", &ShapeSettings::textLayout, 1},
      {6, "tipologia", "diagonal", &ShapeSettings::textLayout, 2},
      {3, "profilo", "circle", &ShapeSettings::pyramidProfile, 1},  // the pyramid knows REGULAR only
      {12, "profilo", "T shape", &ShapeSettings::spiralSection, 4},
      {14, "profilo", "REGULAR", &ShapeSettings::sweepSection, 5},
  };
  for (const Case& c : cases) {
    ZR_ParamAccessor params = Defaults(c.type);
    params.SetString(c.name, c.text);
    ExchangeShapeParams(c.type, params.params, false, false, true, false);
    EXPECT_EQ(CurrentShapeSettings.types[c.type].*c.field, c.expected) << c.type << " " << c.text;
  }

  ZR_ParamAccessor prism = Defaults(1);
  CurrentShapeSettings.types[1].modelType = 3;
  ExchangeShapeParams(1, prism.params, false, false, false, false);
  EXPECT_STREQ(prism.GetString("tipo_oggetto").GetText(), "SKIN");
  CurrentShapeSettings.types[1].modelType = 7;  // outside the list: nothing written
  ExchangeShapeParams(1, prism.params, false, false, false, false);
  EXPECT_STREQ(prism.GetString("tipo_oggetto").GetText(), "SKIN");

  for (double value : {2.9, -2.9}) {
    prism.SetDouble("lati", value);
    ExchangeShapeParams(1, prism.params, false, false, true, false);
    EXPECT_EQ(CurrentShapeSettings.types[1].divisions, value > 0 ? 2 : -2);
  }
  // Values that do not fit 16 bits: 0 for NaN and infinities, the range's ends beyond it.
  const struct {
    double in;
    int16_t out;
  } unfit[] = {{std::numeric_limits<double>::quiet_NaN(), 0}, {INFINITY, 0}, {-INFINITY, 0},
               {1e9, 32767}, {-1e9, -32768}, {32767.9, 32767}};
  for (const auto& u : unfit) {
    prism.SetDouble("lati", u.in);
    ExchangeShapeParams(1, prism.params, false, false, true, false);
    EXPECT_EQ(CurrentShapeSettings.types[1].divisions, u.out) << u.in;
  }
  prism.SetDouble("bot_surf", std::numeric_limits<double>::quiet_NaN());
  ExchangeShapeParams(1, prism.params, false, false, true, false);
  EXPECT_TRUE(CurrentShapeSettings.types[1].faceFlags[0]);  // a NaN reads as true
}

TEST_F(ShapeExchange, TextsAreCutTo255Characters) {
  ZR_ParamAccessor text = Defaults(6);
  API_AddParType* f = text.RecordAt(text.Find("F"));
  ASSERT_NE(f, nullptr);
  // A text that fills the whole value with no end in it, as a damaged project can hold.
  for (char16_t& unit : f->value.uStr)
    unit = u'q';
  ExchangeShapeParams(6, text.params, false, false, true, false);
  EXPECT_EQ(std::strlen(CurrentShapeSettings.types[6].text), 255u);
  std::strcpy(CurrentShapeSettings.types[6].text, "Ciao");
  ExchangeShapeParams(6, text.params, false, false, false, false);
  EXPECT_STREQ(text.GetString("F").GetText(), "Ciao");
}

TEST_F(ShapeExchange, CommonParametersOnlyWhenAsked) {
  for (int16_t type : {1, 13, 18, 19, 20}) {
    ZR_ParamAccessor params = Defaults(type);
    GSHandle before = Copy(params.params);
    CurrentShapeSettings.common.pen3D = 44;
    CurrentShapeSettings.common.opaqueColor = 45;
    ExchangeShapeParams(type, params.params, false, false, false, false);
    const std::set<std::string> without = Changed(before, params.params);
    EXPECT_EQ(without.count("penna3D"), 0u) << type;
    ExchangeShapeParams(type, params.params, false, false, false, true);
    EXPECT_EQ(params.GetDouble("penna3D"), 44) << type;
    if (type != 18)
      EXPECT_EQ(params.GetDouble("opaco_color"), 45) << type;
  }
}

TEST_F(ShapeExchange, WithChangeFlagsAndNoneSetOnlyThePyramidProfileIsWritten) {
  for (int16_t type = 1; type <= kShapeTypeCount; ++type) {
    ZR_ParamAccessor params = Defaults(type);
    ShapeSettings& w = WorkingShapeSettings.types[type];
    // Every field different from the part's defaults.
    w.modelType = 1;
    w.divisions = 11;
    w.resolution = 12;
    w.arcResolution = 13;
    w.thickness = w.length = w.height = w.radiusA = w.radiusB = w.radiusZ = w.radius = 9.5;
    w.angle = w.radius2 = w.turnAngle = w.angle2 = w.scale = w.offsetX = w.offsetY = 9.5;
    w.radiusUp = w.radiusDown = w.sliceStart = w.sliceEnd = 9.5;
    w.sectionResolution = 14;
    w.pyramidProfile = 1;
    w.spiralSection = w.sweepSection = 2;
    w.holeType = 2;
    for (bool& face : w.faceFlags)
      face = !face;
    for (int32_t& mask : w.edgeMasks)
      mask = 8;
    w.bold = w.italic = w.flagUp = w.flagDown = w.heightFlag = true;
    std::strcpy(w.text, "other");
    WorkingShapeSettings.common.pen3D = 33;
    ShapePolylines[0].count = 3;
    ShapePolylines[0].vertices[0].x = 4;
    PendingHeads.pending = false;
    GSHandle before = Copy(params.params);
    ExchangeShapeParams(type, params.params, true, true, false, true);
    const std::set<std::string> changed = Changed(before, params.params);
    if (type == 3)
      EXPECT_EQ(changed, std::set<std::string>{"profilo"});
    else
      EXPECT_TRUE(changed.empty()) << type << ": " << *changed.begin();
  }
}

TEST_F(ShapeExchange, ChangeFlagsSelectWhatIsWritten) {
  // A changed ruled height becomes the top profile's first z; nothing else of the profiles moves.
  ZR_ParamAccessor ruled = Defaults(8);
  GSHandle before = Copy(ruled.params);
  WorkingShapeSettings.types[8].height = 2.25;
  ShapeChangeFlags.types[8][11] = true;
  ExchangeShapeParams(8, ruled.params, true, true, false, false);
  EXPECT_EQ(Changed(before, ruled.params), (std::set<std::string>{"perimetro_top", "zzyzx"}));
  EXPECT_EQ(Cell(ruled, "perimetro_top", 3), 2.25);

  // The 3D polyline: only the first vertex's z, or all 100 with heightToAllVertices.
  for (bool all : {false, true}) {
    ZR_ParamAccessor polyline = Defaults(18);
    WorkingShapeSettings.types[18].height = 1.75;
    WorkingShapeSettings.types[18].heightToAllVertices = all;
    ShapeChangeFlags.types[18][11] = true;
    ExchangeShapeParams(18, polyline.params, true, true, false, false);
    EXPECT_EQ(Cell(polyline, "perimetro_base", 3), 1.75);
    EXPECT_EQ(Cell(polyline, "perimetro_base", 7), all ? 1.75 : 0.0);
    EXPECT_EQ(Cell(polyline, "perimetro_base", 399), all ? 1.75 : 0.0);
    EXPECT_EQ(Cell(polyline, "perimetro_base", 0), 0.0);
    EXPECT_EQ(polyline.GetDouble("enne_base"), 0);  // a count is never written with flags
  }

  // Flag 44 mirrors the x of the tube's section, and the working record keeps the mirrored section.
  ZR_ParamAccessor tube = Defaults(13);
  for (int32_t v = 0; v < 100; ++v) {
    tube.SetArrayDouble("coordinate", v, 0, v + 1.0);
    tube.SetArrayDouble("coordinate", v, 1, 0.5);
  }
  WorkingShapeSettings.types[13].sectionSign = -1;
  ShapeChangeFlags.types[13][44] = true;
  ExchangeShapeParams(13, tube.params, true, true, false, false);
  for (int32_t v : {0, 57, 99}) {
    EXPECT_EQ(tube.GetArrayDouble("coordinate", v, 0), -(v + 1.0));
    EXPECT_EQ(tube.GetArrayDouble("coordinate", v, 1), 0.5);
    EXPECT_EQ(ShapePolylines[0].vertices[v].x, -(v + 1.0));
  }

  // Flag 69: all 100 edge masks; the revolve's six face masks by their own flags.
  ZR_ParamAccessor extrusion = Defaults(7);
  WorkingShapeSettings.types[7].edgeMasks[42] = 9;
  ShapeChangeFlags.types[7][69] = true;
  ExchangeShapeParams(7, extrusion.params, true, true, false, false);
  EXPECT_EQ(Cell(extrusion, "mask_value", 42), 9);
  ZR_ParamAccessor revolve = Defaults(11);
  WorkingShapeSettings.types[11].faceFlags[0] = false;
  WorkingShapeSettings.types[11].faceFlags[5] = false;
  ShapeChangeFlags.types[11][62] = true;
  ExchangeShapeParams(11, revolve.params, true, true, false, false);
  EXPECT_EQ(Cell(revolve, "mask_value", 0), 1);
  EXPECT_EQ(Cell(revolve, "mask_value", 5), 0);
}

TEST_F(ShapeExchange, PolylinesAndHeads) {
  // Reading: the count, and the vertices in x, y, marker, z order.
  ZR_ParamAccessor extrusion = Defaults(7);
  extrusion.SetDouble("enne_base", 3.7);
  extrusion.SetArrayDouble("perimetro_base", 1, 2, 2.0);
  extrusion.SetArrayDouble("perimetro_base", 99, 3, 6.5);
  ExchangeShapeParams(7, extrusion.params, false, false, true, false);
  EXPECT_EQ(ShapePolylines[0].count, 3);
  EXPECT_EQ(ShapePolylines[0].vertices[1].marker, 2.0);
  EXPECT_EQ(ShapePolylines[0].vertices[99].z, 6.5);
  // A count beyond what the object holds is cut to it: 100 vertices, 49 for the cut hole.
  extrusion.SetDouble("enne_base", 150);
  ExchangeShapeParams(7, extrusion.params, false, false, true, false);
  EXPECT_EQ(ShapePolylines[0].count, 100);
  ZR_ParamAccessor hole = Defaults(19);
  hole.SetDouble("enne_base", 60);
  ExchangeShapeParams(19, hole.params, false, false, true, false);
  EXPECT_EQ(ShapePolylines[0].count, 49);

  // Writing: count and vertices only when the record has a vertex.
  ZR_ParamAccessor sweep = Defaults(14);
  ClearShapePolyline(ShapePolylines[1]);
  ExchangeShapeParams(14, sweep.params, false, false, false, false);
  EXPECT_EQ(sweep.GetDouble("enne"), 0);
  ShapePolylines[1].count = 2;
  ShapePolylines[1].vertices[1] = ShapeVertex{3, 4, 0, 5};
  ExchangeShapeParams(14, sweep.params, false, false, false, false);
  EXPECT_EQ(sweep.GetDouble("enne"), 2);
  EXPECT_EQ(Cell(sweep, "path_nodes", 7), 5);

  // The tube's heads: written only while pending, and every walk ends the pending state.
  ZR_ParamAccessor tube = Defaults(13);
  PendingHeads = PendingHeadsState{{1, 2, 3, 4, 5, 6}, true};
  ExchangeShapeParams(13, tube.params, false, false, true, false);  // reading writes no heads
  EXPECT_FALSE(PendingHeads.pending);
  EXPECT_EQ(Cell(tube, "heads_coords", 5), 0);
  PendingHeads.pending = true;
  ExchangeShapeParams(13, tube.params, false, false, false, false);
  EXPECT_EQ(Cell(tube, "heads_coords", 0), 1);
  EXPECT_EQ(Cell(tube, "heads_coords", 5), 6);
  EXPECT_FALSE(PendingHeads.pending);
  PendingHeads = PendingHeadsState{{9, 9, 9, 9, 9, 9}, false};
  ExchangeShapeParams(13, tube.params, false, false, false, false);
  EXPECT_EQ(Cell(tube, "heads_coords", 0), 1);
  PendingHeads.pending = true;
  ExchangeShapeParams(0, tube.params, false, false, false, false);  // any walk, even one of no type
  EXPECT_FALSE(PendingHeads.pending);
}

TEST_F(ShapeExchange, NoTypeOutsideOneToTwentyAndNoMismatchedKind) {
  ZR_ParamAccessor prism = Defaults(1);
  GSHandle before = Copy(prism.params);
  for (int16_t type : {0, 21, -1}) {
    ExchangeShapeParams(type, prism.params, false, false, false, true);
    ExchangeShapeParams(type, prism.params, true, true, true, true);
  }
  EXPECT_TRUE(Changed(before, prism.params).empty());

  // A parameter of another kind than its field is recognised but moves nothing: a text where a number
  // is expected, and a number where an array is.
  ZR_ParamAccessor polyline = Defaults(18);
  API_AddParType* count = polyline.RecordAt(polyline.Find("enne_base"));
  count->typeID = API_ParT_CString;
  std::memcpy(count->value.uStr, u"12", sizeof(u"12"));
  ShapePolylines[0].count = 5;
  ExchangeShapeParams(18, polyline.params, false, false, true, false);
  EXPECT_EQ(ShapePolylines[0].count, 5);
}

// An array shorter than the fixed number: only what it holds moves.
TEST_F(ShapeExchange, ShortArraysMoveWhatTheyHold) {
  ZR_ParamAccessor extrusion = Defaults(7);
  ASSERT_GE(extrusion.ResizeArray("perimetro_base", 2, 4, true), 0);
  ASSERT_GE(extrusion.ResizeArray("mask_value", 3, 1, true), 0);
  for (int32_t i = 0; i < 8; ++i)
    extrusion.SetArrayDouble("perimetro_base", i, -1, i + 1.0);
  ShapePolylines[0].vertices[2].x = 77;
  ExchangeShapeParams(7, extrusion.params, false, false, true, false);
  EXPECT_EQ(ShapePolylines[0].vertices[1].z, 8);
  EXPECT_EQ(ShapePolylines[0].vertices[2].x, 77);
  ShapePolylines[0].count = 50;
  ExchangeShapeParams(7, extrusion.params, false, false, false, false);
  int32_t dim1 = 0, dim2 = 0;
  EXPECT_EQ(extrusion.GetDimensions("perimetro_base", &dim1, &dim2), 8);
  EXPECT_EQ(extrusion.GetDimensions("mask_value", &dim1, &dim2), 3);
}

}  // namespace
