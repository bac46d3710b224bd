#pragma once
// The parameter classes of the terrain add-on's library parts. Each class turns a small parameter
// number into the GDL name of a parameter of its part and reads or writes it through one parameter
// accessor. Numbers 0-2 belong to BaseLP, 3-38 to BaseIDLP, 39 upward to a class derived from
// BaseIDLP; classes derived directly from BaseLP number their own from 3. A number that no table of a
// class's chain knows is named "???", which normally fails as a missing parameter.
//
// Only the name (ParamName) differs between classes; the transfers are BaseLP's, each looking the name
// up in the attached parameters. A direction of 1 writes the caller's value, any other value reads it.
// The objects never own the parameter handle they are attached to.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/text/ZR_String.h"
#include "common/geometry/ZR_Geometry.h"
#include "host/api/APIElements.h"
#include "host/api/APIGuid.h"

class BaseLP {
public:
  BaseLP() = default;
  virtual ~BaseLP() = default;

  // The GDL name of a parameter number: the most derived table that knows it, else "???".
  virtual const char* ParamName(int32_t number) const;

  bool TransferShort(int16_t& value, int32_t number, int16_t direction);
  bool TransferLong(int32_t& value, int32_t number, int16_t direction);
  bool TransferDouble(double& value, int32_t number, int16_t direction);
  bool TransferDoubleByName(double& value, const ZR_String& name, int16_t direction);
  bool TransferString(ZR_String& value, int32_t number, int16_t direction);
  bool TransferStringByName(ZR_String& value, const ZR_String& name, int16_t direction);
  bool TransferShortArray(ZR_List<int16_t>& list, int32_t& dim1, int32_t& dim2, int32_t number, int16_t direction);
  bool TransferLongArray(ZR_List<int32_t>& list, int32_t& dim1, int32_t& dim2, int32_t number, int16_t direction);
  bool TransferDoubleArray(ZR_List<double>& list, int32_t& dim1, int32_t& dim2, int32_t number, int16_t direction);
  bool TransferDoubleArrayByName(ZR_List<double>& list, int32_t& dim1, int32_t& dim2, const ZR_String& name,
                                 int16_t direction);
  bool TransferStringArray(ZR_List<ZR_String>& list, int32_t& dim1, int32_t& dim2, int32_t number, int16_t direction);
  bool TransferStringArrayByName(ZR_List<ZR_String>& list, int32_t& dim1, int32_t& dim2, const ZR_String& name,
                                 int16_t direction);

  // Attaches the accessor to a parameter handle (a part's defaults, a memo's, a tool's).
  void AttachParams(GSHandle params, bool caseSensitiveNames, bool resetErrorEachCall);
  // The same with the parameter handle an element memo holds.
  void AttachMemoParams(const API_ElementMemo& memo, bool caseSensitiveNames, bool resetErrorEachCall);
  // The name of the record at an index of the attached handle; null with accessor error 7 outside it.
  const char* GetParamName(int32_t index);
  // Copies the named parameter's value from these parameters into the other object's parameter of the
  // same name (sizes and all; never the other way).
  bool CopyParamTo(BaseLP& other, const char* name, bool sameDimensions);

  // A flat list of rows of `columns` numbers: direction 1 writes it as (rows) x columns (an empty list
  // the accessor's way, 1 x 1 holding 0), 0 reads the array and appends its cells, any other direction
  // does nothing. A read answers false, the list untouched, when the array is not `columns` wide (the
  // empty form excepted: it reads as no rows).
  bool TransferNumberRows(ZR_List<double>& values, int32_t columns, int32_t number, int16_t direction);

  ZR_ParamAccessor accessor;
};

// The objects linked to a terrain. `kind` is the element-tag kind of the object the parameters belong
// to: contour lines 5, road 6, plateau 7, building 9, wall 10, sidewalk 11, basin 12, retaining wall
// 15; 0 where it does not matter.
class BaseIDLP : public BaseLP {
public:
  // Numbers of parameters every object part carries at the same place.
  static constexpr int32_t kOperatorParam = 7;            // "operatore"
  static constexpr int32_t kSkirtMaterialParam = 9;       // "mesh_skirt_material"
  static constexpr int32_t kSkirtParam = 10;              // "mesh_skirt"
  static constexpr int32_t kOriginalMeshLevelParam = 38;  // "original_mesh_level"

  explicit BaseIDLP(int32_t kind = 0) : kind(kind) {}

  const char* ParamName(int32_t number) const override;

  // The link flags "IDresult", "IDcut", "IDfill" and "IDterrain" only tell the part whether a link
  // exists (the linked GUIDs live in the element tag): writing stores -1 for the null GUID and 0 for
  // any other; reading only clears the GUID and answers true.
  bool TransferResultFlag(API_Guid& guid, int16_t direction);
  bool TransferCutFlag(API_Guid& guid, int16_t direction);
  bool TransferFillFlag(API_Guid& guid, int16_t direction);
  bool TransferTerrainFlag(API_Guid& guid, int16_t direction);

  // These read the element's memo from the host, attach its parameters (names compared byte for byte),
  // act, and free the memo; the accessor is left detached, since its parameters died with the memo.
  // Those that change a parameter store the memo back (a memo-only change) and answer whether the host
  // accepted it.

  // The "operatore" text of a road, plateau or sidewalk (kinds 6, 7, 11); other kinds answer true with
  // an empty text without reading anything.
  bool ReadOperator(const API_Element& element, ZR_String& text);
  // "change_level" becomes 1 unless it was 1, else 0.
  bool ToggleChangeLevel(API_Element& element);
  // The terrain mesh's skirt material into "mesh_skirt_material" and its skirt value into "mesh_skirt",
  // as the flags ask; with neither flag nothing is touched.
  bool StoreSkirt(API_Element& element, const API_Element& mesh, bool materialFlag, bool skirtFlag);
  bool SetShow2D(API_Element& element, int16_t value);
  bool ClearMacroName(API_Element& element);
  // Every element is acceptable.
  bool AcceptElement(const API_Element& element);

  // Links from the element's tag (every GUID output null first; any may be null). LoadWithResultLinks
  // also reads "operatore" when the text is asked for.
  bool LoadLinkedTerrain(int32_t tagKind, const API_Element& element, API_Guid* terrain, bool switchDatabase);
  bool LoadWithResultLinks(const API_Element& element, API_Guid* result, API_Guid* cut, API_Guid* fill,
                           ZR_String* operatorText, int32_t tagKind, bool switchDatabase);
  // "IDterrain" -1 stored on the element, then the tag's terrain link cleared.
  bool UnlinkFromTerrain(int32_t tagKind, API_Element& element);
  // The four link flags -1 stored on the element, then the tag's four links cleared.
  bool ResetResultLinks(API_Element& element, int32_t tagKind);

  // The geometry arrays of the attached parameters. Direction 1 writes the list; 0 reads and appends
  // to it (TransferObstacles reads for any direction but 1; the others do nothing for other values).
  // A read that finds an array shorter or narrower than its layout answers false and leaves the
  // caller's lists as they were.
  // Obstacles: "nodi_ostacoli" n x 1 node counts, "ostacolo" m x 3n (row k: node k of every obstacle,
  // x, y, code each; shorter obstacles padded with zero rows).
  bool TransferObstacles(ZR_List<int32_t>& counts, ZR_List<ZR_CoordLong>& nodes, int16_t direction);
  // The terrain's two cut lines: "cuts_enne" [count A, count B], "cuts_node" max x 6.
  bool WriteCuts(const ZR_List<ZR_CoordLong>& lineA, const ZR_List<ZR_CoordLong>& lineB);
  // What an object takes again of its terrain once the terrain changed: the cut lines, the skirt level
  // ("mesh_skirt") and the terrain's original level ("original_mesh_level").
  bool WriteTerrainLevels(const ZR_List<ZR_CoordLong>& lineA, const ZR_List<ZR_CoordLong>& lineB, double skirt,
                          double originalLevel);
  // n x 4 rows of x, y, z, code.
  bool TransferLeftBasePerimeter(ZR_List<ZR_Coord3DLong>& points, int16_t direction);
  bool TransferRightBasePerimeter(ZR_List<ZR_Coord3DLong>& points, int16_t direction);
  bool TransferBasePerimeter(ZR_List<ZR_Coord3DLong>& points, int16_t direction);

  int32_t kind = 0;

protected:
  // Runs `act` on the element's parameters; with `store` the memo is written back when `act` succeeds.
  template <typename Act>
  bool WithMemo(API_Element& element, bool store, Act act);
  bool TransferLinkFlag(API_Guid& guid, int32_t number, int16_t direction);
};
