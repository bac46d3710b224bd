/*
 * Turns a parameter number into the name by which the covering object's parameter is addressed.
 * The position in the table is the number, so ParamShowArrow = 48 works only while "show_arrow" is
 * entry 48, and a name inserted earlier would shift the later ones. The compiler rejects too many
 * names, but too few would leave null pointers at the end.
 */
#include "panels/model/CoveringParamNames.h"

namespace {

// In the order of the covering templates' parameter list (the parameters the add-on never addresses,
// "A", "B" and the headings among them, left out).
const char* const kNames[CoveringParamCount] = {
    "ZZYZX", "module_mode", "enne", "perimeter_node", "origine", "cuts_enne", "cuts_node", "def_panel_name",
    "def_module_name", "def_x_size", "def_y_size", "def_z_size", "def_mat", "def_enne_mat_mod", "def_mat_mod",
    "gap", "mat_malta", "angolo", "def_accessory", "def_access_mat", "doppia_piastrella", "def_show_support",
    "def_show_beam", "n_different", "differents", "panel_name", "level", "mat", "buleano", "module_name",
    "enne_mat_mod", "mat_mod", "support_name", "support_mat", "show_support", "beam_name", "beam_mat",
    "show_beam", "accessory_name", "accessorio_size", "accessory_offset", "accessory_angle", "accessory_mat",
    "accessorio_resol", "lamp_angle", "lamp_integer", "lamp_dist", "lamp_boolean", "show_arrow", "in_editing",
    "show_number", "font_type", "font_size", "font_stile", "text_pen", "n_selezionati", "selezionati",
    "muovi_supp", "muovi_acc", "anche_struttura", "mostra_panel", "mostra_accessori", "mostra_struttura",
    "pannelli", "dim_matrice", "inizio", "attributo_nome", "attributo_mat", "support_offset", "IDospite",
    "attributo_mod_nome", "attributo_mod_enne", "attributo_mod_mat", "posizione", "condizione",
    "condizione_2", "condizione_3", "distingui", "stringa_cut", "mostra_sizes", "solo_xy", "mostra_mat",
    "mostra_sizes_2", "solo_xy_2", "conta_pannello", "language", "peri_offset", "busi_si", "area_minima"};

}  // namespace

// The range is checked before the table is touched, so a bad number gives a text and not a null
// pointer. The result is a string literal and must not be freed.
const char* CoveringParamName(int32_t index) {
  return index >= 0 && index < CoveringParamCount ? kNames[index] : "???";
}
