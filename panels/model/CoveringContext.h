#pragma once
// The one object every covering command works on: the floor and ceiling defaults, the covering being
// worked on (element, memo, parameter accessor), its outline and cut regions, the layout origin and
// angle, the running palette command and the panel-number lists.
#include <cfloat>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/text/ZR_List.h"
#include "common/files/ZR_Location.h"
#include "common/pictures/ZR_Pictures.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIElements.h"
#include "host/api/APIInput.h"
#include "panels/geometry/Poly2D.h"
#include "panels/layout/PanelNumbering.h"
#include "panels/model/CoveringRecords.h"

struct FindPanelsRequest;
struct PanelCreationDlg;
struct ModuleCreationDlg;
struct SearchPalette;
class CoveringSettingsDlg;

class CoveringContext {
public:
  CoveringContext();
  ~CoveringContext();
  CoveringContext(const CoveringContext&) = delete;
  CoveringContext& operator=(const CoveringContext&) = delete;

  // Detaches the accessor, frees the memo and clears it.
  void ReleaseMemo();
  // Back to the state of a context just constructed: the memo released, every list emptied, the built-in
  // floor and ceiling defaults, no command, kind or mode, the empty box, every other value as at
  // construction.
  void Reset();
  // The defaults from the covering library parts "Brevanto FLOOR", "Brevanto CEILING", "F_Structure" and
  // "C_Structure" (layer and elevation from the object tool's defaults); a part that is missing or
  // unreadable leaves the built-in defaults in place.
  void LoadDefaultSettings();
  // Geometry and settings of the covering being worked on into its memo's parameters (not the matrix).
  bool WriteLayout(const TData& settings, const PanelSection& second);
  // The selected elements' heads into the selection list; on failure status 1, an empty list, false.
  bool ReadSelection();
  // "n_different", "differents" and the per-type parameters from the records.
  bool WritePanelTypes(ZR_List<TData>& types);
  // The panel types stored in the covering (accessor attached by the caller). With new numbers (one per
  // stored type, -1 for a type whose panel is gone) the types are renumbered, the gone ones dropped and
  // the rest sorted by number; without, they keep the stored numbers and order.
  bool ReadPanelTypes(const ZR_List<int32_t>& newNumbers, ZR_List<TData>& out);
  // Drops the types that add nothing to what the matrix assigns to their panels, then sorts by number.
  bool DropUnchangedPanelTypes(ZR_List<TData>& types);
  // Classifies every cell of the covering in element/memo (panel, support, two beams: -1 outside, 1
  // whole, 2 cut) and writes the codes back into the object.
  bool ComputeLayout();
  // Marks the layer (general code 0) and the elevation (general code 2) as changed in `changes` and
  // takes them into the context's element when the dialog's mask says they changed.
  void CopyLayerAndLevel(const TData& data, const TDataMask& mask, API_Element& changes);
  // The empty box: minima DBL_MAX, maxima -DBL_MAX.
  void ClearBox();

  // Exactly one selected element, a covering object of "Brevanto FLOOR" or "Brevanto CEILING" (both
  // present): its head into elementHead and coveringKind set. Otherwise status 5 and false. The selection
  // list ends empty.
  bool SelectCoveringObject();
  // The values the covering of `head` keeps (Update and the other commands rebuild from them) lie in
  // the ranges the dialogs accept; otherwise the given status is shown with the value outside named as
  // its second text, and false. Nothing is changed either way.
  bool StoredValuesUsable(const API_Elem_Head& head, int32_t status);

  // The covering command's host: exactly one selected fill or zone, read into the box, the outline (all
  // contours), the element, the host link and the element head; the selection emptied. Reports status 3
  // (wrong selection) or 2 (unreadable element) itself.
  bool SelectHost();
  // The outline step of the update commands by commandCode: 5 reads the covering object's outline
  // (params attached to it) into the plan, 9 the host's (found by the object's link with params, else
  // the selected fill), offset by the inset; false also when that outline is defective, found 0 when the
  // linked host no longer exists. Other commands read nothing.
  bool RefreshOutline(ZR_ParamAccessor* params, const API_Elem_Head* fillHead, int32_t& found);
  // Encloses the outline in the enlarged box and splits the ring between them into the two cut regions;
  // false when no bridge vertex is found.
  bool BuildOutline();
  // The box grown by 5.0 on every side, then widened to hold that box turned by the covering angle.
  void EnlargeBox();
  // The cut regions from the outer contour `a` and the clockwise box contour `b`, cut at the bridge
  // vertices `first` (nearest the box's lower-left corner) and `second` (nearest its upper-right).
  void SplitPerimeter(const ZR_List<ZR_CoordLong>& a, const ZR_List<ZR_CoordLong>& b, int32_t first, int32_t second);

  // Panels by number and by cell in the matrix of the covering the accessor is attached to ("dim_matrice",
  // "inizio"; rows from the top, columns from the left). False when those cannot be read, and for a
  // number no cell holds; a cell outside its quadrant gives -1.
  bool CellOfPanel(int32_t number, TCell& cell);
  bool PanelOfCell(const TCell& cell, int32_t& number);
  // The current matrix size and the cells of the panel types relative to the origin.
  bool PanelTypeCells(int32_t& rows, int32_t& columns, ZR_List<TCell>& cells);
  // Those cells' numbers in the current matrix (-1 for a cell it no longer has); nothing when the size
  // is unchanged.
  bool RenumberPanelTypes(int32_t oldRows, int32_t oldColumns, const ZR_List<TCell>& cells, ZR_List<int32_t>& numbers);
  // "condizione" into the panel conditions; display numbers 1, 2 ... for the panels with a positive
  // condition, the panel count + 1 for the others.
  bool ReadPanelConditions();
  // "n_selezionati" and "selezionati" from the selected panels (or empty), the memo written back.
  bool WriteSelectionMarks();
  bool ClearSelectionMarks();
  // The cell's panel appended to the selected panels unless it is selected already or not inside.
  bool AddPanelAtCell(const TCell& cell);
  // The pick loop of the modify command: each click on a panel of the covering (prompt "Click a panel")
  // toggles it in the selected panels, whose marks are written into the covering and shown; a failed
  // write puts the selection back. Ends when the input is cancelled (a palette button cancels it too);
  // true when the palette's last button was search or confirm.
  bool TogglePanelsByClick(int32_t panelCount, const SearchPalette& palette);
  // Extends the selected panels by a regular pattern from each of them, those found joining the walk:
  // diagonally (rowStep rows and columnStep columns on both diagonals) or along rows and columns. Only
  // panels with a positive condition join. On failure the selection is emptied.
  bool ExtendSelectionByPattern(bool diagonal, int32_t rowStep, int32_t columnStep);
  // The selected panels that are not panel types yet, filled from the matrix, then the panel types.
  bool GatherSelectedPanelTypes(const ZR_List<int32_t>& typeNumbers, ZR_List<TData>& out);
  // Panel type `index` with the covering's gap and sizes and the element's layer and elevation.
  bool LoadPanelType(int32_t index, const ZR_List<int32_t>& typeNumbers, TData& out);
  // A panel's settings from the matrix with the element's layer and elevation.
  bool LoadPanelSettings(TData& record);

  // Appends the panels of the request's list that meet every chosen criterion (material, part,
  // accessory, support, beam) to the selected panels: 0 when no criterion is chosen, 2 when panels are
  // selected, 1 when the chosen material is unknown or nothing matched (status 15 shown).
  int32_t FindMatchingPanels(const FindPanelsRequest& request);

  // Asks for a point (the prompt, the covering cursors) until it hits a panel of the covering: its display
  // number (1 .. panelCount) and, when asked, the point. Another hit shows status 7 and asks again; an
  // input error (a cancel too) is answered as it is. The feedback, when given, draws the rubber band.
  GSErrCode PickPanel(const API_Elem_Head& covering, const char* prompt, int32_t panelCount, int32_t& displayNumber,
                      API_Coord3D* point = nullptr, API_FeedbackProc feedback = nullptr);
  // The search of the modify command: the find dialog, then the selection it asks for (diagonal or
  // horizontal pattern from a clicked panel, an area between two clicked panels, or the criteria).
  // 0 nothing selected (cancelled), 1 failure, 2 panels selected.
  int32_t SearchPanels();
  int32_t SelectPanelsByArea();
  int32_t SelectPanelsByPattern(bool diagonal, int32_t rowStep, int32_t columnStep);
  // The panel number of a display number (its place in the display-number list); -1 when none has it.
  int32_t PanelOfDisplayNumber(int32_t displayNumber) const;

  // New default settings into the covering being worked on (its memo attached): the element's layer and
  // level when the mask says they changed, the "def_" parameters and the language, the object changed;
  // with gridChanges the matrix is built again and each panel type keeps its cell under that cell's new
  // number. Then the panel types are read, the unchanged ones dropped and the rest written back.
  bool WriteObjectDefaults(const TData& defaults, const PanelSection& second, const TDataMask& mask, bool gridChanges);
  // The covering's default settings ("def_" parameters, the element's layer and level) edited in the
  // settings dialog and, when anything changed, written back (WriteObjectDefaults). False on failure; a
  // cancel or no change is true.
  bool EditObjectDefaults();
  // The settings dialog on the last selected panel (its panel type, else its settings from the matrix)
  // and the changes applied to the selected panels. False on failure; a cancel or no change is true.
  bool ModifySelectedPanels();
  // "module_mode" of the covering (params attached) into elementMode; false when it cannot be read.
  bool ReadElementMode();
  // The changed covering's memo read again, "area_minima" taken and the layout classified.
  bool ReclassifyChangedCovering();
  // The dialog's changed fields into every record of a selected panel.
  void MergeSettingsIntoSelected(const CoveringSettingsDlg& dialog, ZR_List<TData>& records);
  // The settings the dialog gave the selected panels (their panel types listed in typeNumbers): the
  // element's layer and level when they changed; with other changes than general ones (the thickness
  // counts as one), the panel types rewritten with the changes merged in and the unchanged ones dropped.
  // The gap never makes a panel type. False when the covering cannot be written.
  bool ApplyPanelSettings(CoveringSettingsDlg& dialog, const ZR_List<int32_t>& typeNumbers);

  // The outline box as a closed contour from its lower left corner, clockwise or not.
  void BuildBoxContour(bool clockwise, ZR_List<ZR_CoordLong>& out) const;
  // Asks the user for the layout origin and a second point giving the angle: origin, angle and length
  // are set; the host's error otherwise (a failure other than a cancel is also reported as status 4).
  GSErrCode InputObjectPlacement();

  // The outline's contours moved by the distance (a positive one grows what a contour encloses): the
  // first by +d with outerSign, else -d; with holeMode 1 every later one by +d with holeSign, else -d,
  // otherwise they stay. False, the list unchanged, on the first contour that cannot be moved.
  bool OffsetOutline(ZR_List<ZR_CoordLong>& points, double distance, int32_t holeMode, bool outerSign, bool holeSign);
  // Only the first contour (+d with sign, else -d), or only the later ones.
  bool OffsetOuterContour(ZR_List<ZR_CoordLong>& points, double distance, bool sign);
  bool OffsetHoles(ZR_List<ZR_CoordLong>& points, double distance, bool sign);

  // The panel matrix of the covering being worked on built again in its memo's parameters; the
  // cancelled flag cleared. False when the matrix cannot be built (a missing or mistyped parameter, a
  // matrix too large).
  bool RebuildPanelMatrix(bool& cancelled);

  // Writes the memo into the covering (elementHead) and follows the object to the head the host gives
  // it; false when the host refuses.
  bool StoreMemo();

  // Subtracts the point from every entry of the two cut regions.
  void ShiftPerimeterPoints(const API_Coord& point);
  // "in_editing" of the covering being worked on set to the flag and its memo written back, then with
  // rebuild a rebuild asked (its answer ignored); false when the parameter is missing or cannot be set or
  // the memo cannot be written.
  bool SetInEditing(bool editing, bool rebuild);

  // Parameter transfers by covering parameter number (direction 1 writes, 0 reads).
  bool TransferParam(int32_t index, double& value, int16_t direction);
  bool TransferParam(int32_t index, ZR_String& value, int16_t direction);
  // "def_x_size", "def_y_size", "def_z_size" in one go; "gap" only when writeGap is set (writing).
  bool TransferSizes(TData& data, int16_t direction, bool writeGap);

  // Places a new covering object of coveringKind from the context (outline, cut regions, origin and
  // angle, the kind's defaults, the host link) in one undo step: created, its matrix built, linked to its
  // host and classified. Outline, cut regions and origin end relative to the object's position. On any
  // failure nothing is left in the project and the answer is false.
  bool PlaceCovering();

  // How a command's work on the copy of a covering ended.
  enum class CopyWork { Done, Failed, Cancelled };
  // The replace protocol of the commands that change a covering (its head in elementHead), in one undo
  // step: a copy is made and linked to the same host, the source hidden and deselected, the copy
  // selected, and the work runs on the copy (element, elementHead, memo). Done deletes the source;
  // otherwise the copy is deleted and the source drawn and selected again, with status 6 unless the
  // user cancelled. Ends with the memo released and the three panel lists empty.
  void ReplaceWithCopy(const std::function<CopyWork()>& work);

  // The selection of the update commands by commandCode: 5 as SelectCoveringObject; 9 one covering
  // object (useLinkedHost 1) or one covering object and one fill or zone (its head into fillHead,
  // useLinkedHost 0), else status 13. Other commands: false without a message.
  bool SelectForUpdate(API_Elem_Head& fillHead, int32_t& useLinkedHost);
  // One covering object and one fill selected (else status 11): the fill's outer contour becomes the
  // outline (status 12 when it cannot be read).
  bool SelectForCut();
  // The covering in elementHead replaced by a new one built from its record and memo on the context's
  // outline: command 5 asks the new origin and angle, 9 keeps the old origin and total grid angle and
  // may keep the old holes. The panel types keep their cells. On success elementHead names the new
  // covering; on failure nothing new is left and report says whether to show status 6.
  bool RebuildCovering(int32_t oldRows, int32_t oldColumns, const ZR_List<TCell>& cells, int32_t& report);
  // With keep set, the old holes (plan points and contours of the old outline, its outer contour first)
  // that lie whole inside the new covering's outline, outside its holes and the holes kept before them,
  // appended to that outline.
  bool KeepOldHoles(int32_t keep, ZR_List<ZR_CoordLong>& oldPoints, ZR_List<Poly2D>& oldContours);
  // The covering rebuilt on the offset outline in the context (no origin input, no holes question).
  bool RebuildWithOffset(int32_t& report);
  // The rebuilt covering's geometry parameters into the memo (the accessor stays attached).
  bool WriteUpdatedLayout();
  bool WriteOffsetLayout();
  // "show_arrow" of the covering turned on (written and rebuilt) while the new origin is asked; switched
  // tells whether it was off before.
  bool ShowOriginArrow(int32_t& switched);

  // One structure object of coveringKind placed at (originX, originY), turned by angle, angleLength long,
  // with the kind's structure settings, in one undo step; false when it cannot be created.
  bool PlaceStructure();
  // The structure settings dialog on the last of the structure objects, then the changed fields written
  // into all of them in one undo step (status 6 at the first that cannot be changed).
  void ChangeStructures(const ZR_List<API_Elem_Head>& structures);
  // The dialog's changed fields into one structure object; false when it cannot be read or changed.
  bool ApplyStructureChanges(const StructureSettingsDlg& dialog, const API_Elem_Head& head);

  // Part creation (elementMode 0 a panel part, 1 a module part). The selection: a panel takes exactly
  // one fill (status 16; 2 when it cannot be read), which gives the box and the outline; a module takes
  // placed panels of one kind, floor (kind 0) or ceiling (1), and at most one fill, whose head goes into
  // elementHead (status 14 otherwise). The selection list ends holding the panels.
  bool CheckPartSelection(int32_t& kind, bool& fillGiven);
  // A module's fill box (the fill must pass the module fill check) and the panels' box; false when an
  // element cannot be read or measured.
  bool MeasureSelection(double fillBox[6], bool fillGiven);
  // False when the selected panels use more than 21 materials.
  bool CountModuleMaterials();
  // The object tool's default element and memo into the context (the tool made current for the read and
  // put back afterwards; a module's selection is put back too).
  bool ReadObjectToolDefaults();
  // The selected panels saved by the host as a module file: the part's path with the extension "mod".
  bool SaveModuleFile(const ZR_Location& path);
  // The selected panels' 3D model saved as the temporary text object (a failed save ends here, before any
  // edit), then its script edited for the new part.
  bool WriteModuleScript(const ZR_Location& path, double thickness, std::vector<std::string>& names, bool fillGiven,
                         const double fillBox[6]);
  bool EditTextObjectScript(const ZR_Location& path, double thickness, std::vector<std::string>& names,
                            bool fillGiven, const double fillBox[6]);
  // The 128 x 128 GIF preview of what the 3D window shows (a panel: a temporary instance of the generic
  // panel, deleted in the same undo step).
  bool MakePartPreview(const PanelCreationDlg& panel, ZR_Picture& picture);
  bool TakePreviewPicture(ZR_Picture& picture);
  // The new part from the generic part: parameters, the parent subtype, no ancestry, the preview, and a
  // module's edited script; saved at the path.
  bool SaveNewPart(const ZR_Location& path, int32_t kind, const PanelCreationDlg& panel, const ModuleCreationDlg& module,
                   const std::vector<std::string>& names, const ZR_Picture& preview);

  // The temporary text object's path; it is left where it is (true).
  bool DiscardTempTextObject();

  // The palette's commands; each reports its failure through CoveringShowError.
  void CreatePanelPart();
  void CoverArea();
  void ChangeDefaultConfiguration();
  void ChangeOuterOffset();
  void UpdateLayout(int32_t originOnly);
  void CutCovering();
  void ModifyCovering();
  void CreateStructure();
  // The display settings of one covering object edited in their dialog; only the changed parameters are
  // written, in one undo step. Any failure shows status 6.
  void ChangeCoveringDisplay(const API_Elem_Head& covering);

  TData floorDefaults;
  PanelSection floorSecondPanel;
  StructureSettings floorStructure;
  TData ceilingDefaults;
  PanelSection ceilingSecondPanel;
  StructureSettings ceilingStructure;
  int32_t commandCode = -1;  // the running palette command, -1 when none runs
  int32_t elementMode = -1;  // 0 panels, 1 modules, -1 none
  int32_t coveringKind = -1; // 0 floor, 1 ceiling, -1 none
  ZR_ParamAccessor accessor;
  ZR_List<API_Elem_Head> selection;
  bool matrixCancel = false;
  double workX = 0.0, workY = 0.0;  // a reference point or the panel X and Y size during a computation
  API_Element element{};
  API_Elem_Head elementHead{};
  API_ElementMemo memo{};
  int16_t arrowFlag = 0;
  ZR_List<ZR_CoordLong> outline;
  API_Guid hostLink{};
  double originX = 0.0, originY = 0.0, originZ = 0.0;
  double angle = 0.0;
  double angleLength = 0.0;
  double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
  ZR_List<ZR_CoordLong> cutRegion1;
  ZR_List<ZR_CoordLong> cutRegion2;
  ZR_List<int32_t> selectedPanels;
  ZR_List<int32_t> panelDisplayNumbers;
  ZR_List<int32_t> panelConditions;
  double inset = 0.0;
  double minimumArea = 0.001;
  int16_t includeHoles = 0;

private:
  // The built-in floor and ceiling defaults, second panels and structure settings.
  void SetBuiltInDefaults();
};

// The add-on's one context, alive from load to unload.
extern CoveringContext Covering;

// Whether the head names a placed object (type 6) of the library part at libInd, which is present.
bool IsCoveringObject(int32_t libInd, const API_Elem_Head& head);

// Ascending order of panel numbers.
inline bool PanelNumberLess(int32_t a, int32_t b) { return a < b; }
