// The stair object's parameter list, as both parts hold it when the host reads them back: the stair
// part of the add-on's library and the settings template the add-on embeds. The expected list is
// written out here on its own, so that a change of the parts' description that moves, renames or
// retypes a parameter, or changes a default or a description text, shows.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/libparts/ZR_ParamCells.h"
#include "host/api/APIParameters.h"
#include "tests/stairs/StairSession.h"

namespace {

// A default as the table gives it: a value, or a rule for an array's cells.
struct Default {
  // Number and Text stand for single values, the later kinds for arrays. Every and EveryText
  // repeat one value in all cells; Lead and LeadText fill the first cells and leave the rest zero
  // or empty. None is for titles, which carry no value and are expected to read as 0.
  enum Kind { None, Number, Text, Zeros, Every, EveryText, Lead, LeadText, FlightLine } kind = None;
  // Used by Number and Every; the other kinds leave it at zero.
  double number = 0.0;
  const char* text = "";
  // The first cells in flat order, used by Lead alone. It may be shorter than the array: the cells
  // past its end are expected to be zero.
  std::vector<double> lead;
};
// These small makers keep the table rows short. They fill Default by position, so a change to the
// order of its fields must be carried through all of them.
Default None() { return {}; }
Default Num(double v) { return {Default::Number, v, "", {}}; }
Default Text(const char* t) { return {Default::Text, 0.0, t, {}}; }
Default Zeros() { return {Default::Zeros, 0.0, "", {}}; }
Default Every(double v) { return {Default::Every, v, "", {}}; }
Default EveryText(const char* t) { return {Default::EveryText, 0.0, t, {}}; }
Default Lead(std::vector<double> v) { return {Default::Lead, 0.0, "", std::move(v)}; }
// Only cell 0 holds the text; the other cells must be empty strings.
Default LeadText(const char* t) { return {Default::LeadText, 0.0, t, {}}; }
// The template's straight first flight: rows 0..10 of columns 0..3 hold (0, 0.3 r, 1.2, 0.3 r).
Default FlightLine() { return {Default::FlightLine, 0.0, "", {}}; }

// One expected parameter. The rows are matched to the part's records by position and not looked up
// by name, so their order in the table is part of what is tested.
struct Row {
  const char* name;
  API_AddParID type;
  int32_t dim1;  // 0 for a single value
  int32_t dim2;
  Default value;
  const char* description;
};

// Short names for the host's type codes, which keep a table row on one line. The test compares
// them with the record's typeID, so a parameter that changes from length to real number fails even
// if its value stays the same.
constexpr API_AddParID kLength = API_ParT_Length, kInteger = API_ParT_Integer, kBoolean = API_ParT_Boolean,
                       kAngle = API_ParT_Angle, kReal = API_ParT_RealNum, kPen = API_ParT_PenCol,
                       kFill = API_ParT_FillPat, kMaterial = API_ParT_Mater, kLineType = API_ParT_LineTyp,
                       kText = API_ParT_CString, kTitle = API_ParT_Title;

// The table is built on the first call and kept for the rest of the run, so the returned reference
// stays valid and both instances of the test share it.
const std::vector<Row>& ExpectedList() {
  // A row gives name, type, the two dimensions, the default and the description. A new parameter
  // needs a row at its exact place here, the same entry in both parts, and a change to the two
  // checks for 201 in the test. Single values have both dimensions 0. An array with one column
  // still gives 1 as its second dimension, as dislivello does with 10 by 1, because the cell count
  // is the product of the two.
  static const std::vector<Row> rows = {
      {"A", kLength, 0, 0, Num(1.2), "Width"},
      {"B", kLength, 0, 0, Num(2.1), "Depth"},
      {"ZZYZX", kLength, 0, 0, Num(1.36), "Height"},
      {"AC_show2DHotspotsIn3D", kBoolean, 0, 0, Num(0), "2D hotspots in 3D"},
      {"gs_2D_representation", kTitle, 0, 0, None(), "2D Representation"},
      {"gs_cont_pen", kPen, 0, 0, Num(2), "Contour Pen"},
      {"gs_fill_type", kFill, 0, 0, Num(65), "Fill Type"},
      {"gs_fill_pen", kPen, 0, 0, Num(91), "Fill Pen"},
      {"gs_back_pen", kPen, 0, 0, Num(91), "Fill Background Pen"},
      {"gs_list", kTitle, 0, 0, None(), "Listing and Labeling"},
      {"gs_list_cost", kReal, 0, 0, Num(0), "Cost"},
      {"gs_list_manufacturer", kText, 0, 0, Text(""), "Manufacturer"},
      {"gs_list_note", kText, 0, 0, Text(""), "Note"},
      {"gs_list_location", kText, 0, 0, Text(""), "Location"},
      {"gs_list_accessories", kText, 0, 0, Text(""), "Accessories"},
      {"FM_Type", kText, 0, 0, Text("Others"), "Type"},
      {"FM_InventoryNumber", kText, 0, 0, Text(""), "Inventory Number"},
      {"FM_SerialNumber", kText, 0, 0, Text(""), "Serial Number"},
      {"FM_ProductionYear", kText, 0, 0, Text(""), "Production Year"},
      {"FM_ObjectWeight", kReal, 0, 0, Num(0), "Object Weight"},
      {"FM_ObjectWeightUnit", kText, 0, 0, Text("kg"), "Object Weight Unit"},
      {"FM_Stories", kText, 0, 0, Text(""), "Stories"},
      {"FM_HalfLandings", kText, 0, 0, Text(""), "Half Landings"},
      {"FM_LevelHeight", kLength, 0, 0, Num(0), "Level Height"},
      {"FM_HeadRoom", kLength, 0, 0, Num(0), "Head Room"},
      {"FM_BearingStructure", kText, 0, 0, Text(""), "Bearing Structure"},
      {"FM_BearingCapacity", kText, 0, 0, Text(""), "Bearing Capacity"},
      {"FM_SmokeFree", kText, 0, 0, Text(""), "Smoke Free"},
      {"FM_StepsLength", kLength, 0, 0, Num(0), "Steps Length"},
      {"FM_MaterialFootstep", kText, 0, 0, Text(""), "Material of Footstep"},
      {"FM_MaterialStairRailing", kText, 0, 0, Text(""), "Material of Stair Railing"},
      {"FM_MaterialHandhold", kText, 0, 0, Text(""), "Material of Handhold"},
      {"gs_list_custom1", kText, 0, 0, Text(""), "Custom Parameter 1"},
      {"gs_list_custom2", kText, 0, 0, Text(""), "Custom Parameter 2"},
      {"gs_list_custom3", kText, 0, 0, Text(""), "Custom Parameter 3"},
      {"gs_list_custom4", kText, 0, 0, Text(""), "Custom Parameter 4"},
      {"gs_list_custom5", kText, 0, 0, Text(""), "Custom Parameter 5"},
      {"nasconditore", kText, 0, 0, Text("Selvo_STAIR_Settings"), "hider"},
      {"Selvo_STAI_sp0", kTitle, 0, 0, None(), "STAIR DATA"},
      {"nodes", kLength, 50, 40, FlightLine(), "X-Y"},
      {"enne", kInteger, 1, 10, Lead({8}), "number of nodes"},
      {"tipo_scala", kInteger, 1, 10, Zeros(), "element type"},
      {"enne2", kInteger, 1, 10, Lead({8}), "number of right nodes"},
      {"centri", kLength, 50, 40, Zeros(), "arc centers coordinates"},
      {"dislivello", kLength, 10, 1, Zeros(), "height of each part"},
      {"node_mask", kInteger, 50, 20, Zeros(), "landing mask vaues"},
      {"flight_number", kInteger, 0, 0, Num(1), "number of stair elements"},
      {"STAIR_sp0", kTitle, 0, 0, None(), "STAIR FEATURES"},
      {"bot_thck", kLength, 0, 0, Num(0.3), "bottom junction thickness"},
      {"top_thck", kLength, 0, 0, Num(0.3), "top junction thickness"},
      {"land_thck", kLength, 0, 0, Num(0.2), "landing thickness"},
      {"top_tread", kBoolean, 0, 0, Num(1), "optional top tread"},
      {"thck", kLength, 0, 0, Num(0.2), "stair slab thickness"},
      {"thck_tread", kLength, 0, 0, Num(0.02), "tread thickness"},
      {"thck_front", kLength, 0, 0, Num(0.01), "riser thickness"},
      {"starter", kBoolean, 0, 0, Num(0), "trim base"},
      {"sx_block", kBoolean, 0, 0, Num(0), ""},
      {"dx_block", kBoolean, 0, 0, Num(0), ""},
      {"sx_wall", kLength, 0, 0, Num(0), "left wall thickness"},
      {"dx_wall", kLength, 0, 0, Num(0), "right wall thickness"},
      {"STAIR_sp1", kTitle, 0, 0, None(), "TREAD FEATURES"},
      {"rientrante", kBoolean, 0, 0, Num(0), "angled tread"},
      {"curvato", kBoolean, 0, 0, Num(0), "curved tread"},
      {"freccia", kLength, 0, 0, Num(0.15), "curve height"},
      {"risoluzione", kInteger, 0, 0, Num(24), "tread resolution"},
      {"nose_type", kInteger, 0, 0, Num(1), "nose shape"},
      {"nose_sx", kLength, 0, 0, Num(0), "left nose width"},
      {"nose_dx", kLength, 0, 0, Num(0), "right nose width"},
      {"nose_front", kLength, 0, 0, Num(0.01), "front nose width"},
      {"STAIR_sp2", kTitle, 0, 0, None(), "HANDRAILS"},
      {"handrail", kBoolean, 10, 2, Zeros(), "handrail visibility"},
      {"hand_offset", kLength, 10, 2, Zeros(), "handrail side offset"},
      {"hand_h", kLength, 0, 0, Num(0.85), "H"},
      {"hand_type", kInteger, 10, 2, Every(1), "handrail style"},
      {"hand_width", kLength, 10, 2, Every(0.08), "handrail width"},
      {"hand_thck", kLength, 10, 2, Every(0.04), "hand thickness"},
      {"hand_mat", kMaterial, 10, 2, Every(16), "handrail material"},
      {"head_bot", kInteger, 10, 2, Zeros(), "bottom head type"},
      {"offset_bot", kLength, 10, 2, Every(0.15), "bottom horizontal offset"},
      {"offset_bot_Ver", kLength, 10, 2, Every(0.3), "bottom vertical offset"},
      {"bottom_radius", kLength, 10, 2, Every(0.1), "bottom fillet radius"},
      {"head_up", kInteger, 10, 2, Zeros(), "top head type"},
      {"offset_up", kLength, 10, 2, Every(0.15), "top horizontal offset"},
      {"offset_up_Ver", kLength, 10, 2, Every(0.3), "top vertical offset"},
      {"up_radius", kLength, 10, 2, Every(0.1), "top fillet radius"},
      {"rod_number", kInteger, 10, 2, Every(2), "number of rods"},
      {"rod_style", kInteger, 10, 2, Zeros(), "rod style"},
      {"rod_width", kLength, 10, 2, Every(0.03), "rod width"},
      {"rod_height", kLength, 10, 2, Every(0.04), "rod height"},
      {"rod_base", kLength, 10, 2, Every(0.1), "rod distance from bottom"},
      {"rod_top", kLength, 10, 2, Every(0.2), "rod distance from top"},
      {"rod_mat", kMaterial, 10, 2, Every(11), "rod material"},
      {"post_type", kText, 10, 2, EveryText("post_01"), "post shape"},
      {"post_A", kLength, 10, 2, Every(0.02), "post lenght"},
      {"post_B", kLength, 10, 2, Every(0.02), "post lenght"},
      {"H_base", kLength, 10, 2, Every(0.1), "post base thickness"},
      {"passo_post", kLength, 10, 2, Every(0.15), "post step"},
      {"top_post_trim", kInteger, 10, 2, Every(1), "trim top to rod n."},
      {"bot_post_trim", kInteger, 10, 2, Every(1), "trim bottom to rod n."},
      {"post_mat", kMaterial, 10, 2, Every(11), "post material"},
      {"post_resolution", kInteger, 0, 0, Num(8), "post resolution"},
      {"newel_type", kText, 10, 2, EveryText("post_00"), "newel shape"},
      {"newel_A", kLength, 10, 2, Every(0.03), "newel lenght"},
      {"newel_B", kLength, 10, 2, Every(0.03), "newel width"},
      {"H_base2", kLength, 10, 2, Every(0.2), "newel base thickness"},
      {"newel_step", kInteger, 10, 2, Every(6), "newel step"},
      {"top_new_trim", kInteger, 10, 2, Zeros(), "trim top to rod n."},
      {"bot_new_trim", kInteger, 10, 2, Zeros(), "trim bottom to rod n."},
      {"newel_mat", kMaterial, 10, 2, Every(11), "newel material"},
      {"post_resolution2", kInteger, 0, 0, Num(8), "newel resolution"},
      {"pannello", kBoolean, 10, 2, Zeros(), "panel"},
      {"thck_panel", kLength, 10, 2, Every(0.01), "panel thickness"},
      {"panel_mat", kMaterial, 10, 2, Every(24), "panel material"},
      {"top_panel_trim", kInteger, 10, 2, Every(1), "trim top to rod n."},
      {"bot_panel_trim", kInteger, 10, 2, Every(1), "trim bottom to rod n."},
      {"STAIR_sp3", kTitle, 0, 0, None(), "SKIRTING BOARD"},
      {"skboard", kBoolean, 10, 2, Zeros(), "skirting board"},
      {"thck_board", kLength, 0, 0, Num(0.01), "skirting board thickness"},
      {"h_board", kLength, 0, 0, Num(0.1), "skirting board height"},
      {"board_mat", kMaterial, 0, 0, Num(16), "board material"},
      {"STAIR_sp4", kTitle, 0, 0, None(), "STRINGERS"},
      {"stringers", kInteger, 10, 2, Zeros(), "stringer"},
      {"stringer_thck", kLength, 0, 0, Num(0.02), "stringer thickness"},
      {"stringer_H", kLength, 0, 0, Num(0.45), "stringer height"},
      {"stringer_mat", kMaterial, 0, 0, Num(16), "stringer material"},
      {"stringer_H_offset", kLength, 0, 0, Num(0.05), "stringer vertical offset"},
      {"to_bottom", kBoolean, 10, 2, Zeros(), "start from bottom"},
      {"STAIR_sp5", kTitle, 0, 0, None(), "VISIBILITY"},
      {"body_yes", kBoolean, 0, 0, Num(1), "show stair body"},
      {"tread_yes", kBoolean, 0, 0, Num(1), "show stair treads"},
      {"riser_yes", kBoolean, 0, 0, Num(1), "show stair risers"},
      {"STAIR_sp6", kTitle, 0, 0, None(), "2D SYMBOL"},
      {"symb_type", kInteger, 0, 0, Num(2), "symbol type"},
      {"no_proiezione", kBoolean, 0, 0, Num(0), "no stair projection"},
      {"dettagliato", kBoolean, 0, 0, Num(1), "detailed"},
      {"trattini", kLineType, 0, 0, Num(1), "projection line type"},
      {"fill_pianta", kFill, 0, 0, Num(64), "bottom plan fill"},
      {"fill_pianta2", kFill, 0, 0, Num(64), "top plan fill"},
      {"penna_fill", kPen, 0, 0, Num(92), "bottom bck pen"},
      {"penna_fill2", kPen, 0, 0, Num(91), "top bck pen"},
      {"penna2d", kPen, 0, 0, Num(99), "2D symbol pen"},
      {"pennasez", kPen, 0, 0, Num(99), "2D projection pen"},
      {"pennafreccia", kPen, 0, 0, Num(33), "arrow pen"},
      {"arrow_size", kReal, 0, 0, Num(1.5), "arrow size (mm)"},
      {"arrow_type", kInteger, 0, 0, Num(1), "arrow style"},
      {"starter_type", kInteger, 0, 0, Num(1), "line starter style"},
      {"arrow_fill", kFill, 0, 0, Num(64), "arrow fill"},
      {"symb_sez", kBoolean, 0, 0, Num(1), "break line"},
      {"nocutabove", kBoolean, 0, 0, Num(0), "no cut on the above story"},
      {"h_sez", kLength, 0, 0, Num(0.5), "plan section level"},
      {"sez_side", kBoolean, 0, 0, Num(1), "break line side"},
      {"scaleview", kBoolean, 0, 0, Num(1), "scale sensitive"},
      {"storyview", kBoolean, 0, 0, Num(1), "story sensitive"},
      {"num_piani", kInteger, 0, 0, Num(1), "show on the next stories"},
      {"limite_scala", kLength, 0, 0, Num(50), "scale limit"},
      {"STAIR_sp7", kTitle, 0, 0, None(), "MATERIALS"},
      {"mat_stair", kMaterial, 0, 0, Num(18), "stair material"},
      {"side_mat", kMaterial, 0, 0, Num(18), "side material"},
      {"bot_mat", kMaterial, 0, 0, Num(18), "bottom material"},
      {"top_mat", kMaterial, 0, 0, Num(15), "tread material"},
      {"front_mat", kMaterial, 0, 0, Num(15), "riser material"},
      {"STAIR_sp8", kTitle, 0, 0, None(), "STAIR INFO"},
      {"flag_info", kBoolean, 0, 0, Num(0), "show info"},
      {"flag_number", kBoolean, 0, 0, Num(1), "show tread number"},
      {"primo_numero", kInteger, 0, 0, Num(1), "start numbering from"},
      {"flag_level", kBoolean, 0, 0, Num(0), "show tread level"},
      {"primo_livello", kLength, 0, 0, Num(0), "start from level"},
      {"offset_info", kLength, 1, 2, Lead({0.1, -0.1}), "offset stair info label"},
      {"flag_label", kBoolean, 0, 0, Num(0), "show stair info label"},
      {"fonttype", kText, 0, 0, Text("Times New Roman"), "font"},
      {"fontsize", kReal, 0, 0, Num(1.5), "font size"},
      {"pennatext", kPen, 0, 0, Num(10), "fon pen"},
      {"muro_fill", kFill, 0, 0, Num(63), "wall plan fill"},
      {"muro_pen_1", kPen, 0, 0, Num(1), "wall contour pen"},
      {"muro_pen_2", kPen, 0, 0, Num(2), "wall fill pen"},
      {"muro_pen_3", kPen, 0, 0, Num(91), "wall fill background pen"},
      {"mostra_spalla", kBoolean, 0, 0, Num(0), "show stringers in 2D"},
      {"STAIR_sp9", kTitle, 0, 0, None(), "PLUG-IN DATA"},
      {"lunghezze", kLength, 20, 1, Zeros(), "length data"},
      {"interi", kInteger, 20, 1, Zeros(), "integer data"},
      {"angoli", kAngle, 5, 1, Zeros(), "angles data"},
      {"in_editing", kBoolean, 1, 4, Zeros(), "edit mode"},
      {"selezionati", kBoolean, 10, 2, Zeros(), "selected"},
      {"STAIR_sp10", kTitle, 0, 0, None(), "BOM DATA"},
      {"BOM_name", kText, 0, 0, Text("Tremalto"), "stair name"},
      {"BOM_type", kText, 0, 0, Text("Simple Stair"), "stair type"},
      {"BOM_desc", kText, 20, 1, LeadText("Stair object made using Tremalto."), "stair description"},
      {"BOM_data", kBoolean, 16, 1, Every(1), "BOM data enabling"},
      {"language", kInteger, 0, 0, Num(2), "language"},
      {"penna_grigia", kPen, 0, 0, Num(93), "bounding box pen"},
      {"STAIR_sp11", kTitle, 0, 0, None(), "Accessories"},
      {"show_man", kBoolean, 0, 0, Num(0), "show human being"},
      {"show_man_2", kBoolean, 0, 0, Num(0), "show human on S/E"},
      {"MAT_01", kMaterial, 0, 0, Num(49), "hair"},
      {"MAT_02", kMaterial, 0, 0, Num(72), "skin"},
      {"MAT_03", kMaterial, 0, 0, Num(66), "shirt"},
      {"MAT_04", kMaterial, 0, 0, Num(68), "trouser"},
      {"MAT_05", kMaterial, 0, 0, Num(68), "shoes"},
      {"man_name", kText, 0, 0, Text("Human Being 00"), "character macro"},
      {"man_page", kBoolean, 0, 0, Num(0), "human settings page"},
      {"nascosto", kBoolean, 0, 0, Num(0), "saved settings"},
  };
  return rows;
}

// The text belongs to a temporary ZR_String that is gone once the statement ends, so it is copied
// into a std::string before returning. This lets the host's 16-bit texts be compared with the
// plain literals of the table.
std::string Utf8Of(const char16_t* units) { return ZR_String(units).GetText(); }

// Every cell of a numeric array parameter, row by row.
std::vector<double> Cells(const API_AddParType& record) {
  // The array is held through a handle, so one dereference gives the address of the first cell.
  // The cells are doubles whatever the parameter's type, integers and booleans included. The copy
  // spans dim1 * dim2 cells, which is 50 * 40 = 2000 for nodes.
  const double* cells = reinterpret_cast<const double*>(*record.value.array);
  return std::vector<double>(cells, cells + record.dim1 * record.dim2);
}

// Checks an array parameter against its rule. Cells are counted flat, row after row: cell c lies
// in row c / dim2 and column c % dim2. Failures are not fatal, so one run reports all the wrong
// cells, each with its flat number, and the caller's trace adds the parameter's name.
void ExpectCells(const Row& row, const API_AddParType& record, ZR_ParamAccessor& params) {
  const int32_t count = row.dim1 * row.dim2;
  // Text cells are not stored as doubles, so they are read one by one through the accessor and
  // must not reach Cells below.
  if (row.type == kText) {
    for (int32_t c = 0; c < count; ++c) {
      ZR_String cell;
      params.GetArrayStringCell(cell, row.name, c);
      // EveryText expects its text in each cell, LeadText in cell 0 only. For BOM_desc, 20 by 1,
      // cell 0 holds the sentence and cells 1 to 19 must be empty.
      const char* expected = row.value.kind == Default::EveryText ? row.value.text
                             : c == 0 && row.value.kind == Default::LeadText ? row.value.text
                                                                              : "";
      EXPECT_STREQ(cell.GetText(), expected) << "cell " << c;
    }
    return;
  }
  const std::vector<double> cells = Cells(record);
  for (int32_t c = 0; c < count; ++c) {
    // Zero is the starting point, so Zeros needs no branch of its own, and cells that a Lead or
    // FlightLine rule does not reach are checked as zeros too. For enne, 1 by 10 with Lead({8}),
    // cell 0 must be 8 and cells 1 to 9 must be 0.
    double expected = 0.0;
    if (row.value.kind == Default::Every)
      expected = row.value.number;
    else if (row.value.kind == Default::Lead && c < static_cast<int32_t>(row.value.lead.size()))
      expected = row.value.lead[c];
    else if (row.value.kind == Default::FlightLine && c / row.dim2 <= 10 && c % row.dim2 < 4) {
      // The division is done in integers before the result becomes a double, so r is a whole row
      // number. With 40 columns, cell 123 gives r = 3 and column 3, hence 0.3 * 3 = 0.9; cell 122
      // is column 2 and gives 1.2. Row 10 is the last one filled, with 3.0, and row 11 is zero
      // again.
      const double r = c / row.dim2;
      const double line[4] = {0.0, 0.3 * r, 1.2, 0.3 * r};
      expected = line[c % row.dim2];
    }
    // The small tolerance is needed because 0.3 * r is computed here: in doubles 0.3 * 3 is not
    // exactly the number written as 0.9.
    EXPECT_NEAR(cells[c], expected, 1e-12) << "cell " << c;
  }
}

// The string parameter is the part's path below resources/stairs, written as one folder, a slash
// and the file name.
class StairParameterList : public StairSession, public ::testing::WithParamInterface<const char*> {};

// Both parts are held against the same table, so a change made in only one of them fails for that
// one. The order of steps matters: the part file must be in the folder before the folder is added
// as a library, and the part can be looked up only after that.
TEST_P(StairParameterList, HoldsTheTwoHundredAndOneParametersInOrder) {
  // Each part read from a library folder of its own, as the host reads any part description.
  const std::filesystem::path folder = home / "parts";
  // The file copy below throws if its target already exists, so the folder must not yet hold a
  // part of that name when the test starts.
  std::filesystem::create_directories(folder);
  const std::string source = GetParam();
  // Cuts the folder off at the first slash: files/32501-Selvo_STAIR_Settings.gsm becomes
  // 32501-Selvo_STAIR_Settings.gsm.
  const std::string name = source.substr(source.find('/') + 1);
  // The copy loses the number and hyphen in front of the name. For Selvo_STAIR.gsm, which has no
  // hyphen, find returns npos, and npos + 1 wraps round to 0, so the whole name is kept.
  std::filesystem::copy_file(SourceDir() / "resources/stairs" / source,
                             folder / (name.substr(name.find('-') + 1)));
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
  // Takes the text between the hyphen and the last dot. In 32501-Selvo_STAIR_Settings.gsm these
  // are at 5 and 26, which gives 26 - 5 - 1 = 20 characters. Without a hyphen the unsigned
  // arithmetic wraps: for Selvo_STAIR.gsm the length is 11 - npos - 1 = 11, the full name without
  // its extension.
  const std::string partName = name.substr(name.find('-') + 1, name.rfind('.') - name.find('-') - 1);
  const int32_t index = ZR_FindLibPart(partName.c_str(), ZR_LibPartTypeObject);
  // Fatal, because the index is used straight away to read the defaults; a found part has an index
  // above zero.
  ASSERT_GT(index, 0) << partName;
  ZR_ParamAccessor params = Defaults(index);

  const std::vector<Row>& rows = ExpectedList();
  // Both counts must be 201 before the loop starts: it runs to the part's count but also indexes
  // the table, so a longer part would read past the last row.
  ASSERT_EQ(rows.size(), 201u);
  ASSERT_EQ(params.count, 201);
  for (int32_t i = 0; i < params.count; ++i) {
    const Row& row = rows[i];
    const API_AddParType& record = *params.RecordAt(i);
    // Adds the parameter's name to any failure in this round, including those raised inside
    // ExpectCells.
    SCOPED_TRACE(row.name);
    // Fatal, unlike the checks after it. One parameter inserted or removed shifts all that follow,
    // and stopping at the first wrong name points at the place where the order broke.
    ASSERT_STREQ(record.name, row.name) << "parameter " << i;
    EXPECT_EQ(record.typeID, row.type);
    EXPECT_EQ(Utf8Of(record.uDescname), row.description);
    EXPECT_EQ(record.dim1, row.dim1);
    EXPECT_EQ(record.dim2, row.dim2);
    // The first dimension decides how the value is read: nonzero means an array, zero a single
    // value. Only then does the type matter, as a single text lies in uStr and the other single
    // values in real.
    if (row.dim1 != 0) {
      ExpectCells(row, record, params);
    } else if (row.type == kText) {
      EXPECT_EQ(Utf8Of(record.value.uStr), row.value.text);
    } else {
      // Integers, booleans, pens, fills and materials are all read as a real here. Titles have the
      // kind None and must read as 0. The comparison is exact, unlike that of the array cells,
      // because the expected number is taken from the table without arithmetic.
      EXPECT_EQ(record.value.real, row.value.kind == Default::Number ? row.value.number : 0.0);
    }
  }
  // The settings' hider is kept out of the settings dialogs; the values the issue names stand out.
  EXPECT_NE(params.RecordAt(params.Find("nasconditore"))->flags, 0);
  // These values are fetched by name through the accessor, a different way from the record loop
  // above, and must agree with the table's rows: 2, 0 and 1.
  EXPECT_EQ(params.GetDouble("language"), 2.0);
  EXPECT_EQ(params.GetDouble("nascosto"), 0.0);
  EXPECT_EQ(params.GetDouble("top_tread"), 1.0);
}

// The first path has no number prefix and the second has one, so the name handling in the test
// must cope with both forms.
INSTANTIATE_TEST_SUITE_P(BothParts, StairParameterList,
                         ::testing::Values("library/Selvo_STAIR.gsm", "files/32501-Selvo_STAIR_Settings.gsm"));

// Reads the script section of the settings part and compares it byte for byte. The part goes
// through the same steps as in the list test: copied without its number, added with its folder,
// then found by name.
TEST_F(StairSession, TheSettingsTemplatesMasterScriptIsItsPlaceholder) {
  const std::filesystem::path folder = home / "parts";
  std::filesystem::create_directories(folder);
  // The target name is written out here, and the lookup below uses kStairSettingsPartName, so the
  // two must stay in step.
  std::filesystem::copy_file(SourceDir() / "resources/stairs/files/32501-Selvo_STAIR_Settings.gsm",
                             folder / "Selvo_STAIR_Settings.gsm");
  std::string error;
  ASSERT_TRUE(HostCore::AddLibraryFolder(folder.string(), error)) << error;
  const int32_t index = ZR_FindLibPart(kStairSettingsPartName, ZR_LibPartTypeObject);
  ASSERT_GT(index, 0);
  ZR_LibPartSection master;
  ASSERT_TRUE(ZR_FindLibPartSection(index, "1DSC", master, nullptr));
  // Fatal, since the next line dereferences the handle.
  ASSERT_NE(master.data, nullptr);
  // The length comes from the handle's size and not from a closing zero byte. The section must
  // therefore be exactly these 13 bytes, line end included; one extra byte, even a zero, would
  // make the strings differ.
  EXPECT_EQ(std::string(*master.data, BMGetHandleSize(master.data)), "PRINT \"ciao\"\n");
}

}  // namespace
