// The parameter tables: for each class, the GDL names of its own parameter numbers. These names are
// the contract with the add-on's library parts and are stored in projects, so they stay exactly as the
// parts spell them ("rigth", "heigth", "straigth" included).
#include <cstddef>

#include "terrain/model/parameters/ParamClasses.h"

namespace {

constexpr const char* kUnknownName = "???";

// Numbers 0-2.
constexpr const char* kBaseNames[] = {"A", "B", "ZZYZX"};

// Numbers 3-38.
constexpr const char* kBaseIDNames[] = {
    "IDresult", "IDcut", "IDfill", "IDterrain", "operatore", "penna3D", "mesh_skirt_material", "mesh_skirt",
    "mesh_min_level", "mesh_max_level", "nodi_ostacoli", "ostacolo", "cuts_enne", "cuts_node", "change_level",
    "slope_inc_fill", "slope_inc_cut", "cancella_obs", "perimetro_base_SX", "perimetro_base_DX",
    "level_material", "cut_material", "fill_material", "show_2d", "perimetro_base", "quota_minima",
    "quota_massima", "macro_name", "penna_fill", "penna_bkg_fill", "penna_2D", "resol_arco", "tlinea_obs",
    "penna_obs", "show_2D_obs", "original_mesh_level",
};

// Numbers 39-63.
constexpr const char* kRoadNames[] = {
    "slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill", "road_SX", "road_DX", "IDoriginal",
    "sezione", "penna_divisori", "penna_rette", "penna_curve", "penna_linee", "penna_terreno", "font", "size",
    "font_pen", "livello_minimo", "tlinea_divisore", "tlinea_rette", "mostra_strada", "left_section",
    "right_section", "flip_left", "flip_right", "flag_modificato",
};

// Numbers 39-45.
constexpr const char* kDiggingNames[] = {
    "slope_angle_cut", "slope_angle_fill", "livello", "slope_direction", "slope", "X_origo", "Y_origo",
};

// Numbers 39-65.
constexpr const char* kContourLineNames[] = {
    "passo", "quota_min_depth", "quota_max_depth", "main_secondary", "penna_1", "penna_2", "passo_main",
    "scarpate", "contour_line", "gradiente", "usa_quota_media", "usa_quota_media_2", "rgb_colore",
    "quota_media", "quota_media_2", "penna_depth", "colore_1", "colore_2", "colore_3", "colore_4",
    "show_section", "BB_coor", "flag_2d", "flag_3d", "auto_update", "quantita", "identificatori",
};

// Numbers 39-42.
constexpr const char* kWallNames[] = {
    "mat", "spessore", "posizione", "retino",
};

// Numbers 39-45.
constexpr const char* kBuildingNames[] = {
    "mat_oggetto", "mostra_falda", "angolo_falda", "mat_falda", "retino", "negative_level", "acca_palazzo",
};

// Numbers 39-40.
constexpr const char* kSideWalkNames[] = {
    "thck", "latosinistro",
};

// Numbers 39-44.
constexpr const char* kObstacleNames[] = {
    "slope_SX_fill", "slope_DX_fill", "retino", "mat_oggetto", "originale", "a_sinistra",
};

// Numbers 39-40.
constexpr const char* kBasinBuilderNames[] = {
    "livello", "mesh_level",
};

// Numbers 39-42.
constexpr const char* kBasinNames[] = {
    "perimetro_base", "show_fill", "retino", "negative_level",
};

// Numbers 3-19.
constexpr const char* kMarkerNames[] = {
    "tipo", "marker_size", "font", "size", "corsivo", "livello", "passo_X", "passo_Y", "matrice",
    "livello_singolo", "codice", "show_level", "show_code", "penna_marker", "penna_testo", "angolo_testo",
    "point_ref",
};

// Numbers 3-14.
constexpr const char* kMarkerPtNames[] = {
    "tipo", "marker_size", "font", "size", "coordinates", "codice", "show_level", "show_code", "penna_marker",
    "penna_testo", "angolo_testo", "corsivo",
};

// Numbers 3-3.
constexpr const char* kLocalizatorNames[] = {
    "language",
};

// Numbers 3-155.
constexpr const char* kPrefsNames[] = {
    "punti_2D_pen", "punti_code", "constraint_2D_pen", "constraint_linetype", "outline_linetype",
    "outline_fill", "outline_2D_pen", "outline_fill_pen", "outline_bkg_pen", "outline_ID",
    "contour_line_main", "contour_line_main_pen", "contour_line_pen", "contour_line_linetype",
    "contour_line_show_2D", "contour_line_show_SE", "contour_line_show_3D", "terrain_linetype",
    "terrain_contour_pen", "terrain_ridge_pen", "terrain_fill", "terrain_fill_contour_pen",
    "terrain_fill_pen", "terrain_fill_bkg_pen", "terrain_show_2d_triangle", "terrain_show_3d_triangle",
    "terrain_top_mat", "terrain_side_mat", "terrain_bottom_mat", "terrain_ID", "show_depth_pen",
    "show_depth_colour_1", "show_depth_colour_2", "show_depth_colour_3", "show_depth_colour_4",
    "show_depth_RGB", "plateau_level", "plateau_slope", "plateau_cut_angle", "plateau_fill_angle",
    "plateau_cut_extension", "plateau_fill_extension", "plateau_resolution", "plateau_top_mat",
    "plateau_cut_mat", "plateau_fill_mat", "plateau_show_2D", "plateau_2d_pen", "plateau_3d_pen",
    "plateau_ID", "sidewalk_width", "sidewalk_thickness", "sidewalk_resolution", "sidewalk_mat",
    "sidewalk_cut_mat", "sidewalk_fill_mat", "sidewalk_show_2d", "sidewalk_2d_pen", "sidewalk_3d_pen",
    "sidewalk_ID", "road_width", "road_left_cut_angle", "road_left_fill_angle", "road_rigth_cut_angle",
    "road_rigth_fill_angle", "road_cut_extension", "road_fill_extension", "road_resolution", "road_mat",
    "road_cut_mat", "road_fill_mat", "road_show_2d", "road_2d_pen", "road_3d_pen", "road_ID",
    "road_sect_bot_level", "road_sect_straigth_pen", "road_sect_curve_pen", "road_sect_terrain_pen",
    "road_sect_leading_linetype", "road_sect_leading_pen", "road_sect_grid_linetype", "road_sect_grid_pen",
    "road_sect_text", "road_sect_text_size", "road_sect_text_pen", "road_sect_show_plan",
    "road_sect_show_left", "road_sect_flip_left", "road_sect_show_rigth", "road_sect_flip_rigth", "basin_mat",
    "basin_3d_pen", "basin_2d_pen", "basin_linetype", "basin_fill", "basin_fill_pen", "basin_bkg_pen",
    "basin_ID", "building_show_roof", "building_roof_angle", "building_resolution", "building_mat",
    "building_roof_mat", "building_2D_pen", "building_3D_pen", "building_fill", "building_fill_pen",
    "building_fill_bkg_pen", "building_ID", "paint_show_2d", "paint_show_ID", "paint_distance",
    "paint_resolution", "paint_ID", "paint_mat", "GDwall_heigth", "GDwall_thickness", "GDwall_3d_pen",
    "GDwall_resolution", "GDwall_material", "GDwall_2d_pen", "GDwall_fill", "GDwall_fill_pen",
    "GDwall_bkg_pen", "GDwall_ID", "obstacle_show_2d", "obstacle_2d_pen", "obstacle_line_type",
    "retaining_heigth", "retaining_thickness", "retaining_left_angle", "retaining_rigth_angle",
    "retaining_3d_pen", "retaining_resolution", "retaining_material", "retaining_2d_pen", "retaining_fill",
    "retaining_fill_pen", "retaining_bkg_pen", "retaining_ID", "level_type", "level_size", "level_angle",
    "level_marker_pen", "level_text_pen", "level_font", "level_text_size", "level_italic", "level_show_level",
    "level_show_code", "Glendo30_delete", "Glendo30_camera",
};

// The name of a number in a table that starts at `first`, or the parent's answer.
template <std::size_t N, typename Parent>
const char* Lookup(const char* const (&table)[N], int32_t first, int32_t number, Parent parent) {
  // The upper bound comes from the array's own length, so a longer table widens the range by
  // itself. With the four wall names and first 39, number 41 gives entry 2, "posizione", while 43
  // is out of range. The cast keeps the comparison signed, so a negative number fails the first
  // test and is not turned into a large index.
  if (number >= first && number < first + static_cast<int32_t>(N))
    return table[number - first];
  // The parent is a callable, not a ready value, so the base tables are searched only after a miss
  // here.
  return parent();
}

}  // namespace

const char* BaseLP::ParamName(int32_t number) const {
  return Lookup(kBaseNames, 0, number, [] { return kUnknownName; });
}

// The qualified call to BaseLP::ParamName matters: an unqualified one would dispatch back to the
// most derived class and recurse without end on an unknown number.
const char* BaseIDLP::ParamName(int32_t number) const {
  return Lookup(kBaseIDNames, 3, number, [this, number] { return BaseLP::ParamName(number); });
}

// Only a sloped plateau knows 42-45.
const char* DiggingLP::ParamName(int32_t number) const {
  // The range is cut by hand because Lookup would accept the whole table, and a flat plateau must
  // not answer for the last four names.
  int32_t last = sloped ? 45 : 41;
  // On a flat plateau number 41 still gives "livello", but 43 misses here.
  if (number >= 39 && number <= last)
    return kDiggingNames[number - 39];
  return BaseIDLP::ParamName(number);
}

// The numbering is per class: "slope_SX_fill" is 41 here but 39 for ObstacleLP, so a number must
// not be carried from one class to another.
const char* RoadLP::ParamName(int32_t number) const {
  return Lookup(kRoadNames, 39, number, [this, number] { return BaseIDLP::ParamName(number); });
}

// Number 38 is not in this table and comes from BaseIDLP as "original_mesh_level"; 39 is the first
// own name, "passo".
const char* ContourLineLP::ParamName(int32_t number) const {
  return Lookup(kContourLineNames, 39, number, [this, number] { return BaseIDLP::ParamName(number); });
}

const char* WallLP::ParamName(int32_t number) const {
  return Lookup(kWallNames, 39, number, [this, number] { return BaseIDLP::ParamName(number); });
}

// Number 44, "negative_level", is the lower half of the building's height; the upper half is
// number 2, "ZZYZX", which is found two levels up in BaseLP.
const char* BuildingLP::ParamName(int32_t number) const {
  return Lookup(kBuildingNames, 39, number, [this, number] { return BaseIDLP::ParamName(number); });
}

// Number 39, "thck", is the one double among this class's own two parameters in kSideWalkRows; 40
// moves there as a 16-bit value.
const char* SideWalkLP::ParamName(int32_t number) const {
  return Lookup(kSideWalkNames, 39, number, [this, number] { return BaseIDLP::ParamName(number); });
}

// There is no "negative_level" in this table, so an obstacle's height has number 2 alone to live
// in.
const char* ObstacleLP::ParamName(int32_t number) const {
  return Lookup(kObstacleNames, 39, number, [this, number] { return BaseIDLP::ParamName(number); });
}

// "livello" is 39 here, 41 for a plateau and 8 for MarkerLP.
const char* BasinBuilderLP::ParamName(int32_t number) const {
  return Lookup(kBasinBuilderNames, 39, number, [this, number] { return BaseIDLP::ParamName(number); });
}

// "perimetro_base" is reachable under two numbers for this class: 27 from BaseIDLP and 39 from its
// own table.
const char* BasinLP::ParamName(int32_t number) const {
  return Lookup(kBasinNames, 39, number, [this, number] { return BaseIDLP::ParamName(number); });
}

const char* MarkerLP::ParamName(int32_t number) const {
  return Lookup(kMarkerNames, 3, number, [this, number] { return BaseLP::ParamName(number); });
}

// Similar to MarkerLP's names but in another order after number 6: "codice" is 8 here and 13
// there, "corsivo" 14 here and 7 there.
const char* MarkerPtLP::ParamName(int32_t number) const {
  return Lookup(kMarkerPtNames, 3, number, [this, number] { return BaseLP::ParamName(number); });
}

const char* LocalizatorLP::ParamName(int32_t number) const {
  return Lookup(kLocalizatorNames, 3, number, [this, number] { return BaseLP::ParamName(number); });
}

// The numbers used in the bindings of the PrefsLP transfers resolve here: 129, for instance, is
// entry 126, "obstacle_show_2d". A change in this table therefore has to be matched in those
// bindings.
const char* PrefsLP::ParamName(int32_t number) const {
  return Lookup(kPrefsNames, 3, number, [this, number] { return BaseLP::ParamName(number); });
}
