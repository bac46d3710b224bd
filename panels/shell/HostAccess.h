#pragma once
// Small host functions the panel add-on keeps beside the common library, and which the room-survey,
// free-form and stair add-ons link unchanged: a GUID kept in an element's user data, the replacement of
// a library part's section, element and memo reads, attribute and library-part lookups, picture-type
// prefixes, two small message dialogs, the rotated-rectangle rubber band and the cursor set of a point
// input.
#include <cstdint>

#include "common/text/ZR_List.h"
#include "common/libparts/ZR_LibPart.h"
#include "common/libparts/ZR_ParamAccessor.h"
#include "common/text/ZR_String.h"
#include "common/pictures/ZR_Pictures.h"
#include "host/api/APIDatabase.h"
#include "host/api/APIElements.h"
#include "host/api/APIRendering.h"
#include "host/glue/HostCalls.h"

// The element GUID tag: user data of version 1, sign 0x5757, flags 3, and a 300-byte block holding
// the GUID's text (zero-terminated).
constexpr int16_t GuidTagVersion = 1;
constexpr int16_t GuidTagSign = 0x5757;
constexpr int32_t GuidTagFlags = 3;
constexpr int32_t GuidTagBlockSize = 300;

// Stores the tag carrying the GUID on the element; false when the block cannot be had or the host
// refuses.
bool SetElementGuidTag(const API_Elem_Head& head, const API_Guid& guid);
// The GUID of the element's tag; false, with the GUID unchanged, when the host cannot read the
// element's user data or it carries no block.
bool GetElementGuidTag(const API_Elem_Head& head, API_Guid& guid);
// The GUID of a tag's block: the text up to its first zero or the block's end; false (GUID unchanged)
// for a record without a block.
bool ParseElementGuidTag(const API_ElementUserData& record, API_Guid& guid);
// Removes the element's user data; true when the host answered 0.
bool ClearElementGuidTag(const API_Elem_Head& head);

// |b| > |a|.
bool IsAbsGreater(double a, double b);
// |a − b| < |tolerance|: a difference equal to the tolerance is not near.
bool IsNearlyEqual(double a, double b, double tolerance);

// --- Library-part sections -------------------------------------------------------------------------
// The list's section of the type replaced by a copy of `section` (whose data is then freed).
bool ReplaceSectionFrom(ZR_List<ZR_LibPartSection>& sections, ZR_LibPartSection& section, const char* type);
// The list's section of the type replaced by one (sub-identifier 0) holding a copy of the data; false
// without data.
bool ReplaceSectionData(ZR_List<ZR_LibPartSection>& sections, const char* type, GSConstHandle data);

// The last story's index; -32768 when the host cannot give the stories.
int16_t GetLastStoryIndex();

// Finds the parameter and makes it the accessor's current one; -1 when absent. A found parameter
// clears the error when the accessor resets it on every call.
int32_t ParamAccessorSelect(ZR_ParamAccessor& accessor, const char* name);

// Reads the element the head names (type and index).
GSErrCode ZR_GetElementByHead(API_Element* element, const API_Elem_Head& head);
// Reads the element by type and index, then its memo (every part but the one of mask bit 0x10000000);
// the first failing call's error.
GSErrCode GetElementAndMemo(API_Element* element, API_ElementMemo* memo, int32_t type, int32_t index);
GSErrCode GetElementAndMemoByHead(API_Element* element, API_ElementMemo* memo, const API_Elem_Head& head);
// Reads the element and changes only its memo.
GSErrCode UpdateElementMemo(const API_Elem_Head& head, const API_ElementMemo* memo);

// The attribute's name into `out` (emptied first); the host's error.
GSErrCode GetAttributeName(int16_t index, int32_t typeID, ZR_String& out);
// The material's surface colour (each 0..1); all three 0 when the host cannot read the material, whose
// error comes back.
GSErrCode GetMaterialColor(int16_t index, double& red, double& green, double& blue);
// The part's name; false when the host cannot read the part or marks it missing.
bool GetLibPartNameChecked(int32_t index, ZR_String& out);
// The front window's record (cleared first).
GSErrCode GetFrontWindowInfo(API_WindowInfo* window);

// Renders what the 3D window shows into a picture of kind 22..26 (PICT, BMP, TIFF, JPEG, GIF) through a
// temporary file "ImageTmp.<ext>" beside the add-on, with the given 3D window, projection and rendering
// settings of sets 0, 1 and 2 applied for the render (each may be null); every saved setting and the
// front window are put back afterwards. With convert the picture also takes its picture-type prefix.
// True when the picture was rendered and loaded (and prefixed); false otherwise, with no picture.
bool RenderPreviewPicture(ZR_Picture& picture, int32_t imageKind, const API_3DWindowInfo* window,
                          const API_3DProjectionInfo* projection, const API_RenderingSets* set0,
                          const API_RenderingSets* set1, const API_RenderingSets* set2, bool convert);

// "vnd/BMP", "vnd/GIF", "vnd/TIFF", "vnd/JPG", "vnd/PICH" for the picture kinds 1..5; "" otherwise.
void PictureTypeText(int32_t kind, ZR_String& text);
// Puts the kind's picture-type text and its terminating zero in front of the data; true also when the
// kind has no text (nothing changes); false when the handle cannot grow.
bool PrefixPictureType(ZR_Picture& picture);

// A new handle of selection items of the heads (heads of types without a selection kind skipped).
bool ZR_ElemHeadsToNeigs(const ZR_List<API_Elem_Head>& heads, GSHandle* handle);

// The common "Object successfully created!" message (dialog 32733).
void ShowObjectCreatedMessage();
// A picture resource in the common picture dialog (32735); 0 shows none.
void ShowPictureDialog(int16_t pictureId);

// Lets the user choose a library part (and its parameters) in the host's object settings dialog of the
// element type and variation, with the part at libInd preselected and, with a subtype identity, the
// choice limited to that subtype. The tool's defaults point at the part while the dialog runs and, with
// restoreDefaults, are put back afterwards; the selection is kept. The caller's parameter handle (when
// params is given) is consumed; on a choice libInd and *params (a new handle, the caller's) come back.
// The host's error (the cancel code included) or -7003 when the part's parameters cannot be read.
GSErrCode ChooseLibPartInSettingsDialog(int32_t& libInd, GSHandle* params, const char* subtypeId, int32_t elemType,
                                        int32_t variation, bool restoreDefaults);

// The rotated-rectangle rubber band: the input that installs RotatedRectangleFeedback sets its first
// corner and the direction of its sides first.
void SetRotatedRectangleFrame(const API_Coord3D& firstPoint, double angle);
int32_t RotatedRectangleFeedback(const API_Coord3D* cursor);

// The eight cursor shapes of a point input, in argument order.
void FillCursorSet(int32_t cursorSet[8], int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6,
                   int32_t c7, int32_t c8);
