#!/usr/bin/env python3
"""Writes the two descriptions of the stair object's parameter list: the stair part
resources/stairs/library/Selvo_STAIR.gsm and the settings template embedded in the add-on,
resources/stairs/files/32501-Selvo_STAIR_Settings.gsm. Both carry the same 201 parameters, in the
order of the table below; run it again after a change of the table and commit what it writes.

Table columns: name | kind | dimensions | default | description.
- kind: length, integer, boolean, angle, real, pen, fill, material, linetype, text, title; "hidden text"
  is a text the settings dialogs do not show.
- dimensions: "-" for a single value, "R x C" for an array of R rows and C columns, "N" for a list of N
  cells (N rows of one column).
- default: a number, a "text", "-" (a title has none), "zeros", "every V" (every cell V), "lead V, V ..."
  (the first cells, the others 0 or empty), or "first flight line" (the straight first flight of the
  template: rows 0..10 of columns 0..3 hold (0, 0.3 r, 1.2, 0.3 r)).
Some spellings ("vaues", "lenght", "fon pen") stay as they are: stored stairs and settings parts carry
these names and texts.
"""
import json
import os
import sys

TABLE = """
A                       | length   | -  | 1.2                    | "Width"
B                       | length   | -  | 2.1                    | "Depth"
ZZYZX                   | length   | -  | 1.36                   | "Height"
AC_show2DHotspotsIn3D   | boolean  | -  | 0                      | "2D hotspots in 3D"
gs_2D_representation    | title    | -  | -                      | "2D Representation"
gs_cont_pen             | pen      | -  | 2                      | "Contour Pen"
gs_fill_type            | fill     | -  | 65                     | "Fill Type"
gs_fill_pen             | pen      | -  | 91                     | "Fill Pen"
gs_back_pen             | pen      | -  | 91                     | "Fill Background Pen"
gs_list                 | title    | -  | -                      | "Listing and Labeling"
gs_list_cost            | real     | -  | 0                      | "Cost"
gs_list_manufacturer    | text     | -  | ""                     | "Manufacturer"
gs_list_note            | text     | -  | ""                     | "Note"
gs_list_location        | text     | -  | ""                     | "Location"
gs_list_accessories     | text     | -  | ""                     | "Accessories"
FM_Type                 | text     | -  | "Others"               | "Type"
FM_InventoryNumber      | text     | -  | ""                     | "Inventory Number"
FM_SerialNumber         | text     | -  | ""                     | "Serial Number"
FM_ProductionYear       | text     | -  | ""                     | "Production Year"
FM_ObjectWeight         | real     | -  | 0                      | "Object Weight"
FM_ObjectWeightUnit     | text     | -  | "kg"                   | "Object Weight Unit"
FM_Stories              | text     | -  | ""                     | "Stories"
FM_HalfLandings         | text     | -  | ""                     | "Half Landings"
FM_LevelHeight          | length   | -  | 0                      | "Level Height"
FM_HeadRoom             | length   | -  | 0                      | "Head Room"
FM_BearingStructure     | text     | -  | ""                     | "Bearing Structure"
FM_BearingCapacity      | text     | -  | ""                     | "Bearing Capacity"
FM_SmokeFree            | text     | -  | ""                     | "Smoke Free"
FM_StepsLength          | length   | -  | 0                      | "Steps Length"
FM_MaterialFootstep     | text     | -  | ""                     | "Material of Footstep"
FM_MaterialStairRailing | text     | -  | ""                     | "Material of Stair Railing"
FM_MaterialHandhold     | text     | -  | ""                     | "Material of Handhold"
gs_list_custom1         | text     | -  | ""                     | "Custom Parameter 1"
gs_list_custom2         | text     | -  | ""                     | "Custom Parameter 2"
gs_list_custom3         | text     | -  | ""                     | "Custom Parameter 3"
gs_list_custom4         | text     | -  | ""                     | "Custom Parameter 4"
gs_list_custom5         | text     | -  | ""                     | "Custom Parameter 5"
nasconditore            | hidden text | - | "Selvo_STAIR_Settings" | "hider"
Selvo_STAI_sp0    | title       | -       | -                                        | "STAIR DATA"
nodes             | length      | 50 x 40 | first flight line                        | "X-Y"
enne              | integer     | 1 x 10  | lead 8                                   | "number of nodes"
tipo_scala        | integer     | 1 x 10  | zeros                                    | "element type"
enne2             | integer     | 1 x 10  | lead 8                                   | "number of right nodes"
centri            | length      | 50 x 40 | zeros                                    | "arc centers coordinates"
dislivello        | length      | 10      | zeros                                    | "height of each part"
node_mask         | integer     | 50 x 20 | zeros                                    | "landing mask vaues"
flight_number     | integer     | -       | 1                                        | "number of stair elements"
STAIR_sp0         | title       | -       | -                                        | "STAIR FEATURES"
bot_thck          | length      | -       | 0.3                                      | "bottom junction thickness"
top_thck          | length      | -       | 0.3                                      | "top junction thickness"
land_thck         | length      | -       | 0.2                                      | "landing thickness"
top_tread         | boolean     | -       | 1                                        | "optional top tread"
thck              | length      | -       | 0.2                                      | "stair slab thickness"
thck_tread        | length      | -       | 0.02                                     | "tread thickness"
thck_front        | length      | -       | 0.01                                     | "riser thickness"
starter           | boolean     | -       | 0                                        | "trim base"
sx_block          | boolean     | -       | 0                                        | ""
dx_block          | boolean     | -       | 0                                        | ""
sx_wall           | length      | -       | 0                                        | "left wall thickness"
dx_wall           | length      | -       | 0                                        | "right wall thickness"
STAIR_sp1         | title       | -       | -                                        | "TREAD FEATURES"
rientrante        | boolean     | -       | 0                                        | "angled tread"
curvato           | boolean     | -       | 0                                        | "curved tread"
freccia           | length      | -       | 0.15                                     | "curve height"
risoluzione       | integer     | -       | 24                                       | "tread resolution"
nose_type         | integer     | -       | 1                                        | "nose shape"
nose_sx           | length      | -       | 0                                        | "left nose width"
nose_dx           | length      | -       | 0                                        | "right nose width"
nose_front        | length      | -       | 0.01                                     | "front nose width"
STAIR_sp2         | title       | -       | -                                        | "HANDRAILS"
handrail          | boolean     | 10 x 2  | zeros                                    | "handrail visibility"
hand_offset       | length      | 10 x 2  | zeros                                    | "handrail side offset"
hand_h            | length      | -       | 0.85                                     | "H"
hand_type         | integer     | 10 x 2  | every 1                                  | "handrail style"
hand_width        | length      | 10 x 2  | every 0.08                               | "handrail width"
hand_thck         | length      | 10 x 2  | every 0.04                               | "hand thickness"
hand_mat          | material    | 10 x 2  | every 16                                 | "handrail material"
head_bot          | integer     | 10 x 2  | zeros                                    | "bottom head type"
offset_bot        | length      | 10 x 2  | every 0.15                               | "bottom horizontal offset"
offset_bot_Ver    | length      | 10 x 2  | every 0.3                                | "bottom vertical offset"
bottom_radius     | length      | 10 x 2  | every 0.1                                | "bottom fillet radius"
head_up           | integer     | 10 x 2  | zeros                                    | "top head type"
offset_up         | length      | 10 x 2  | every 0.15                               | "top horizontal offset"
offset_up_Ver     | length      | 10 x 2  | every 0.3                                | "top vertical offset"
up_radius         | length      | 10 x 2  | every 0.1                                | "top fillet radius"
rod_number        | integer     | 10 x 2  | every 2                                  | "number of rods"
rod_style         | integer     | 10 x 2  | zeros                                    | "rod style"
rod_width         | length      | 10 x 2  | every 0.03                               | "rod width"
rod_height        | length      | 10 x 2  | every 0.04                               | "rod height"
rod_base          | length      | 10 x 2  | every 0.1                                | "rod distance from bottom"
rod_top           | length      | 10 x 2  | every 0.2                                | "rod distance from top"
rod_mat           | material    | 10 x 2  | every 11                                 | "rod material"
post_type         | text        | 10 x 2  | every "post_01"                          | "post shape"
post_A            | length      | 10 x 2  | every 0.02                               | "post lenght"
post_B            | length      | 10 x 2  | every 0.02                               | "post lenght"
H_base            | length      | 10 x 2  | every 0.1                                | "post base thickness"
passo_post        | length      | 10 x 2  | every 0.15                               | "post step"
top_post_trim     | integer     | 10 x 2  | every 1                                  | "trim top to rod n."
bot_post_trim     | integer     | 10 x 2  | every 1                                  | "trim bottom to rod n."
post_mat          | material    | 10 x 2  | every 11                                 | "post material"
post_resolution   | integer     | -       | 8                                        | "post resolution"
newel_type        | text        | 10 x 2  | every "post_00"                          | "newel shape"
newel_A           | length      | 10 x 2  | every 0.03                               | "newel lenght"
newel_B           | length      | 10 x 2  | every 0.03                               | "newel width"
H_base2           | length      | 10 x 2  | every 0.2                                | "newel base thickness"
newel_step        | integer     | 10 x 2  | every 6                                  | "newel step"
top_new_trim      | integer     | 10 x 2  | zeros                                    | "trim top to rod n."
bot_new_trim      | integer     | 10 x 2  | zeros                                    | "trim bottom to rod n."
newel_mat         | material    | 10 x 2  | every 11                                 | "newel material"
post_resolution2  | integer     | -       | 8                                        | "newel resolution"
pannello          | boolean     | 10 x 2  | zeros                                    | "panel"
thck_panel        | length      | 10 x 2  | every 0.01                               | "panel thickness"
panel_mat         | material    | 10 x 2  | every 24                                 | "panel material"
top_panel_trim    | integer     | 10 x 2  | every 1                                  | "trim top to rod n."
bot_panel_trim    | integer     | 10 x 2  | every 1                                  | "trim bottom to rod n."
STAIR_sp3         | title       | -       | -                                        | "SKIRTING BOARD"
skboard           | boolean     | 10 x 2  | zeros                                    | "skirting board"
thck_board        | length      | -       | 0.01                                     | "skirting board thickness"
h_board           | length      | -       | 0.1                                      | "skirting board height"
board_mat         | material    | -       | 16                                       | "board material"
STAIR_sp4         | title       | -       | -                                        | "STRINGERS"
stringers         | integer     | 10 x 2  | zeros                                    | "stringer"
stringer_thck     | length      | -       | 0.02                                     | "stringer thickness"
stringer_H        | length      | -       | 0.45                                     | "stringer height"
stringer_mat      | material    | -       | 16                                       | "stringer material"
stringer_H_offset | length      | -       | 0.05                                     | "stringer vertical offset"
to_bottom         | boolean     | 10 x 2  | zeros                                    | "start from bottom"
STAIR_sp5         | title       | -       | -                                        | "VISIBILITY"
body_yes          | boolean     | -       | 1                                        | "show stair body"
tread_yes         | boolean     | -       | 1                                        | "show stair treads"
riser_yes         | boolean     | -       | 1                                        | "show stair risers"
STAIR_sp6         | title       | -       | -                                        | "2D SYMBOL"
symb_type         | integer     | -       | 2                                        | "symbol type"
no_proiezione     | boolean     | -       | 0                                        | "no stair projection"
dettagliato       | boolean     | -       | 1                                        | "detailed"
trattini          | line type   | -       | 1                                        | "projection line type"
fill_pianta       | fill        | -       | 64                                       | "bottom plan fill"
fill_pianta2      | fill        | -       | 64                                       | "top plan fill"
penna_fill        | pen         | -       | 92                                       | "bottom bck pen"
penna_fill2       | pen         | -       | 91                                       | "top bck pen"
penna2d           | pen         | -       | 99                                       | "2D symbol pen"
pennasez          | pen         | -       | 99                                       | "2D projection pen"
pennafreccia      | pen         | -       | 33                                       | "arrow pen"
arrow_size        | real number | -       | 1.5                                      | "arrow size (mm)"
arrow_type        | integer     | -       | 1                                        | "arrow style"
starter_type      | integer     | -       | 1                                        | "line starter style"
arrow_fill        | fill        | -       | 64                                       | "arrow fill"
symb_sez          | boolean     | -       | 1                                        | "break line"
nocutabove        | boolean     | -       | 0                                        | "no cut on the above story"
h_sez             | length      | -       | 0.5                                      | "plan section level"
sez_side          | boolean     | -       | 1                                        | "break line side"
scaleview         | boolean     | -       | 1                                        | "scale sensitive"
storyview         | boolean     | -       | 1                                        | "story sensitive"
num_piani         | integer     | -       | 1                                        | "show on the next stories"
limite_scala      | length      | -       | 50                                       | "scale limit"
STAIR_sp7         | title       | -       | -                                        | "MATERIALS"
mat_stair         | material    | -       | 18                                       | "stair material"
side_mat          | material    | -       | 18                                       | "side material"
bot_mat           | material    | -       | 18                                       | "bottom material"
top_mat           | material    | -       | 15                                       | "tread material"
front_mat         | material    | -       | 15                                       | "riser material"
STAIR_sp8         | title       | -       | -                                        | "STAIR INFO"
flag_info         | boolean     | -       | 0                                        | "show info"
flag_number       | boolean     | -       | 1                                        | "show tread number"
primo_numero      | integer     | -       | 1                                        | "start numbering from"
flag_level        | boolean     | -       | 0                                        | "show tread level"
primo_livello     | length      | -       | 0                                        | "start from level"
offset_info       | length      | 1 x 2   | lead 0.1, -0.1                           | "offset stair info label"
flag_label        | boolean     | -       | 0                                        | "show stair info label"
fonttype          | text        | -       | "Times New Roman"                        | "font"
fontsize          | real number | -       | 1.5                                      | "font size"
pennatext         | pen         | -       | 10                                       | "fon pen"
muro_fill         | fill        | -       | 63                                       | "wall plan fill"
muro_pen_1        | pen         | -       | 1                                        | "wall contour pen"
muro_pen_2        | pen         | -       | 2                                        | "wall fill pen"
muro_pen_3        | pen         | -       | 91                                       | "wall fill background pen"
mostra_spalla     | boolean     | -       | 0                                        | "show stringers in 2D"
STAIR_sp9         | title       | -       | -                                        | "PLUG-IN DATA"
lunghezze         | length      | 20      | zeros                                    | "length data"
interi            | integer     | 20      | zeros                                    | "integer data"
angoli            | angle       | 5       | zeros                                    | "angles data"
in_editing        | boolean     | 1 x 4   | zeros                                    | "edit mode"
selezionati       | boolean     | 10 x 2  | zeros                                    | "selected"
STAIR_sp10        | title       | -       | -                                        | "BOM DATA"
BOM_name          | text        | -       | "Tremalto"                               | "stair name"
BOM_type          | text        | -       | "Simple Stair"                           | "stair type"
BOM_desc          | text        | 20      | lead "Stair object made using Tremalto." | "stair description"
BOM_data          | boolean     | 16      | every 1                                  | "BOM data enabling"
language          | integer     | -       | 2                                        | "language"
penna_grigia      | pen         | -       | 93                                       | "bounding box pen"
STAIR_sp11        | title       | -       | -                                        | "Accessories"
show_man          | boolean     | -       | 0                                        | "show human being"
show_man_2        | boolean     | -       | 0                                        | "show human on S/E"
MAT_01            | material    | -       | 49                                       | "hair"
MAT_02            | material    | -       | 72                                       | "skin"
MAT_03            | material    | -       | 66                                       | "shirt"
MAT_04            | material    | -       | 68                                       | "trouser"
MAT_05            | material    | -       | 68                                       | "shoes"
man_name          | text        | -       | "Human Being 00"                         | "character macro"
man_page          | boolean     | -       | 0                                        | "human settings page"
nascosto          | boolean     | -       | 0                                        | "saved settings"
"""

KINDS = {"length": "length", "integer": "integer", "boolean": "boolean", "angle": "angle", "real": "real",
         "pen": "pen", "fill": "fill", "material": "material", "linetype": "linetype", "text": "string",
         "hidden text": "string", "title": "title", "real number": "real", "line type": "linetype"}
HIDDEN_FLAG = 4  # the host's display flag that keeps a parameter out of the settings dialogs

PARTS = [
    ("library/Selvo_STAIR.gsm", "Selvo_STAIR",
     "{F372B6DE-BC9D-5FD9-B669-7E491515C2E1}-{50903966-F05A-5EE4-9B2C-FE2A82CD6C4E}", []),
    ("files/32501-Selvo_STAIR_Settings.gsm", "Selvo_STAIR_Settings",
     "{EC09FA55-C3FC-5E72-965E-5F36295134DB}-{602F42FD-04C7-5423-A19A-3CE8599D68C0}",
     [{"type": "1DSC", "subIdent": 0, "text": "PRINT \"ciao\"\n"}]),
]


def number(text):
    value = float(text)
    return int(value) if value == int(value) and "." not in text else value


def cell(text):
    text = text.strip()
    return json.loads(text) if text.startswith('"') else number(text)


def parameter(row):
    name, kind, dims, default, description = [c.strip() for c in row.split("|")]
    entry = {"name": name, "type": KINDS[kind]}
    if kind == "hidden text":
        entry["flags"] = HIDDEN_FLAG
    text = KINDS[kind] == "string"
    if dims == "-":
        if default != "-":
            entry["value"] = cell(default)
    else:
        rows, cols = (int(d) for d in dims.split("x")) if "x" in dims else (int(dims), 1)
        empty = "" if text else 0
        cells = [empty] * (rows * cols)
        if default.startswith("every "):
            cells = [cell(default[6:])] * (rows * cols)
        elif default.startswith("lead "):
            lead = [cell(v) for v in default[5:].split(",")] if not text else [cell(default[5:])]
            cells[:len(lead)] = lead
        elif default == "first flight line":
            for r in range(11):
                y = round(0.3 * r, 12)
                cells[r * cols:r * cols + 4] = [0, y, 1.2, y]
        elif default != "zeros":
            sys.exit("unknown array default of " + name)
        entry["dim"] = [rows, cols]
        entry["value"] = cells
    entry["description"] = json.loads(description)
    return entry


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "stairs")
    params = [parameter(row) for row in TABLE.strip().splitlines()]
    if len(params) != 201:
        sys.exit("the table holds %d parameters, not 201" % len(params))
    for path, name, identity, sections in PARTS:
        head = {"name": name, "type": "object", "identity": identity, "subtype": "", "A": 1.2, "B": 2.1}
        lines = ["{"] + ["  %s: %s," % (json.dumps(k), json.dumps(v)) for k, v in head.items()]
        lines.append('  "parameters": [')
        lines += ["    " + json.dumps(p, ensure_ascii=False) + ("," if i + 1 < len(params) else "")
                  for i, p in enumerate(params)]
        lines.append("  ],")
        lines.append('  "sections": ' + json.dumps(sections))
        lines.append("}")
        target = os.path.join(root, path)
        with open(target + ".tmp", "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
