#pragma once
// The text edits that turn the 3D model the host saved as GDL text (the temporary text object) into the
// 3D script of a new module part, and the GDL lines they write. Numbers are written in "%g" form.
#include <string>
#include <vector>

// The name the host gives the saved model, and the host's name as the saved text carries it.
inline constexpr const char* kTempTextObjectName = "Brevanto_TxtObj_Tmp.gsm";

// A new part's file name goes into its script text inside a comment and a string: one holding a line
// break or a double quote would change the script, and is refused.
bool PartFileNameIsSafe(const std::string& fileName);

// The first occurrence of the temporary object's name (any case) replaced by the file name; false when
// the line has none.
bool ReplaceTempNameInLine(const std::string& fileName, std::string& line);
// The first "ArchiCAD" (any case) replaced by "Brevanto"; false when the line has none.
bool ReplaceHostNameInLine(std::string& line);
// In a "material_1" line: the material named between the two double quotes after it gets its 1-based
// place k in `names` (appended when new), and every text from "IND" through the ")" after the closing
// quote becomes "materiali [k]". False, the line unchanged, when a piece is missing.
bool ReplaceMaterialReference(std::vector<std::string>& names, std::string& line);
// "ZZYZX" followed by "/" (else "=") and a number (a digit, or a digit, "." and digits): every such text
// becomes "ZZYZX", the operator, a space and the thickness. False, unchanged, without an operator.
bool ReplaceHeightValue(double thickness, std::string& line);

std::string CutNodeLine(double x, double y, bool last);
std::string AddLine(double x, double y);
std::string ScaleToSizeLine(double width, double height);
std::string ScaleFromSizeLine(double width, double height);

struct ScriptBox {
  double xmin, ymin, xmax, ymax;
};
// The block that keeps only the part of the panels (box `panels`) inside the fill (box `fill`): 27 lines
// before the first line not starting with "!", and "", "CUTEND", "CUTEND" at the end.
void InsertModuleCutBlock(std::vector<std::string>& lines, const ScriptBox& fill, const ScriptBox& panels);

// Every edit of the saved text in order: the temporary name (first line holding it), the host's name
// (first line holding it), the material references (every other "material_1" line), the heights, and
// with a fill the cut block. `names` collects the module's material names.
void EditModuleScriptLines(std::vector<std::string>& lines, const std::string& fileName, double thickness,
                           std::vector<std::string>& names, const ScriptBox* fill, const ScriptBox& panels);
// The text split into lines at CR LF, CR or LF; and the lines joined, each followed by CR LF.
std::vector<std::string> SplitScriptText(const std::string& text);
std::string JoinScriptLines(const std::vector<std::string>& lines);
