#pragma once
// The host's library: a list of folders of library parts, and the parameter handles the parts hand out.
//
// A part is described by a file "<name>.gsm" in a library folder (the add-ons' own parts live under
// resources/<add-on>/library/). The stand-in does not run GDL scripts, so the file holds the part's
// description as JSON:
//   {
//     "name": "SIGN",                          // optional; the file name without ".gsm" otherwise
//     "type": "object",                        // window, door, text, object, lamp, zone, label
//     "identity": "{GUID}-{GUID}",             // the part's own identity
//     "subtype": "{GUID}-{GUID}",              // the identity of the subtype it belongs to, or ""
//     "A": 1.0, "B": 1.0,                      // default sizes
//     "parameters": [
//       { "name": "ZZYZX", "type": "length", "value": 1.0 },
//       { "name": "operatore", "type": "string", "value": "" },
//       { "name": "perimetro_base", "type": "real", "dim": [1, 4], "value": [0, 0, 0, 0] },
//       { "name": "codice", "type": "string", "dim": [1, 1], "value": [""], "description": "..." }
//     ],
//     "sections": [ { "type": "2DSC", "subIdent": 0, "text": "..." } ],  // or "data": base64
//     "descriptions": "<base64>"               // optional: the parameter descriptions block
//   }
// Every part has its parameter section ("PARD", built from "parameters"); a "sections" entry of that type
// without data only places it among the others, else it comes first. Optional "template", "placeable",
// "ownerID" and "version" carry the header values a created part was given.
// Parameter types: integer, length, angle, real, lightswitch, rgb, intensity, linetype, material,
// fill, pen, string, boolean, separator, title. A parameter with "dim" is an array whose "value"
// lists its dim1 x dim2 cells row by row. Names are at most 31 bytes, texts at most 255 characters.
#include <string>

#include "host/api/APIParameters.h"

namespace HostCore {

// Adds a folder of part descriptions to the library (parts numbered on from the last); false, with
// `error` naming the file and the fault, when the folder or a description cannot be read. Nothing is
// added then.
bool AddLibraryFolder(const std::string& path, std::string& error);
// Adds an add-on's own library folder (once): its parts are found like any other, but it belongs to
// the add-on, so the project never stores it.
bool AddBuiltInLibrary(const std::string& path, std::string& error);
// Writes the "LIBP" resources of an add-on's module into the folder and adds it as the add-on's
// library (nothing for a module without them).
bool InstallBuiltInLibrary(int32_t module, const std::string& path, std::string& error);
int32_t LibraryPartCount();
// 1-based index of the first part of that name (ignoring case), or 0.
int32_t FindLibraryPart(const std::string& name);
// Marks a part as listed but without a loadable definition, as a damaged library file would be.
void SetLibraryPartMissing(int32_t index, bool missing);
// A new handle of the part's default parameters (the caller disposes of it), or null.
GSHandle LibraryPartParameters(int32_t index);

// Whether "OWLP" has switched the overwriting of parts of a name in use on.
bool LibraryOverwriteOn();
// The parameter descriptions block a part was given when it was created or updated ("" for none).
std::string LibraryPartDescriptions(int32_t index);

// Parameter handles. A handle's arrays are owned by its records, so it is freed and copied as a whole.
void DisposeParameters(GSHandle& params);
// A deep copy (arrays included); null when memory cannot be had or params is null.
GSHandle DuplicateParameters(GSConstHandle params);
// The description form above ("parameters" array) and back: see host/core/project/LibraryJson.h.

}  // namespace HostCore
