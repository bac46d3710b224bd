/*
 * Turns the saved 3D script text into a module part's script, one line at a time. The text is
 * split into lines, EditModuleScriptLines runs the edits over them, and the lines are joined
 * again. An edit changes its line in place and answers whether it did, so a line lacking an
 * expected piece passes through as it was. The material edit also appends to a list of names whose
 * order gives the index written into the script, so one list has to serve a whole module.
 */
#include "panels/parts/PartScriptEdits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// An empty part counts as not found, unlike with std::string::find.
std::size_t FindNoCase(const std::string& text, const std::string& part, std::size_t start = 0) {
  if (part.empty() || text.size() < part.size())
    return std::string::npos;
  for (std::size_t i = start; i + part.size() <= text.size(); ++i) {
    bool same = true;
    // std::tolower is defined for unsigned char values, so a negative char has to be cast first.
    for (std::size_t k = 0; k < part.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(text[i + k])) == std::tolower(static_cast<unsigned char>(part[k]));
    if (same)
      return i;
  }
  return std::string::npos;
}

std::string Number(double value) {
  char text[64];
  // %g keeps six significant digits: 0.1 gives 0.1, and 1234567 gives 1.23457e+06.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The search resumes behind the inserted text, so a replacement that itself holds the searched
// text is not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceEvery(std::string& line, const std::string& find, const std::string& replacement) {
  for (std::size_t at = line.find(find); at != std::string::npos; at = line.find(find, at + replacement.size()))
    line.replace(at, find.size(), replacement);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool PartFileNameIsSafe(const std::string& fileName) {
  return fileName.find_first_of("\r\n\"") == std::string::npos;
}

bool ReplaceTempNameInLine(const std::string& fileName, std::string& line) {
  const std::size_t at = FindNoCase(line, kTempTextObjectName);
  // A refused file name leaves the line as it is, just like a line without the temporary name.
  if (at == std::string::npos || !PartFileNameIsSafe(fileName))
    return false;
  line.replace(at, std::char_traits<char>::length(kTempTextObjectName), fileName);
  return true;
}

bool ReplaceHostNameInLine(std::string& line) {
  const std::size_t at = FindNoCase(line, "ArchiCAD");
  if (at == std::string::npos)
    return false;
  // 8 is the length of "ArchiCAD"; the text found can differ from it in case but not in length.
  line.replace(at, 8, "Brevanto");
  return true;
}

// With names holding just Oak, the line IF material_1=0 THEN MATERIAL IND(MATERIAL,"Brick")
// appends Brick, gets k = 2 and ends in MATERIAL materiali [2]. Names are compared exactly, case
// included.
bool ReplaceMaterialReference(std::vector<std::string>& names, std::string& line) {
  const std::size_t key = FindNoCase(line, "material_1");
  if (key == std::string::npos)
    return false;
  const std::size_t after = key + 10;
  const std::size_t open = line.find('"', after);
  const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  const std::size_t ind = line.find("IND", after);
  const std::size_t end = close == std::string::npos ? close : line.find(')', close + 1);
  // Tested before names is touched, so a line that fails adds no material.
  if (close == std::string::npos || ind == std::string::npos || end == std::string::npos || ind > end)
    return false;
  const std::string name = line.substr(open + 1, close - open - 1);
  auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end())
    found = names.insert(names.end(), name);
  const std::size_t k = static_cast<std::size_t>(found - names.begin()) + 1;
  ReplaceEvery(line, line.substr(ind, end - ind + 1), "materiali [" + std::to_string(k) + "]");
  return true;
}

// A thickness of 0.05 turns ADDZ ZZYZX/0.02 into ADDZ ZZYZX/ 0.05. Whatever stood between the
// name, the operator and the first digit is dropped.
bool ReplaceHeightValue(double thickness, std::string& line) {
  const std::size_t key = FindNoCase(line, "ZZYZX");
  if (key == std::string::npos)
    return false;
  char op = '/';
  std::size_t at = line.find('/', key + 5);
  if (at == std::string::npos) {
    op = '=';
    at = line.find('=', key + 5);
  }
  if (at == std::string::npos)
    return false;
  std::size_t digit = at + 1;
  while (digit < line.size() && !IsDigit(line[digit]))
    ++digit;
  if (digit >= line.size())
    return false;
  std::size_t end = digit + 1;
  // The point belongs to the number only when a digit follows it.
  if (end + 1 < line.size() && line[end] == '.' && IsDigit(line[end + 1])) {
    ++end;
    while (end < line.size() && IsDigit(line[end]))
      ++end;
  }
  ReplaceEvery(line, line.substr(key, end - key), std::string("ZZYZX") + op + " " + Number(thickness));
  return true;
}

// In GDL a comma at the line's end carries the statement on to the next line, so the last node
// goes without it: 1,2,8, becomes 1,2,8 there.
std::string CutNodeLine(double x, double y, bool last) { return Number(x) + "," + Number(y) + "," + (last ? "8" : "8,"); }

std::string AddLine(double x, double y) { return "ADD " + Number(-x) + "," + Number(-y) + ",0"; }

std::string ScaleToSizeLine(double width, double height) {
  return "MUL A/" + Number(width) + ", B/" + Number(height) + ", 1";
}

std::string ScaleFromSizeLine(double width, double height) {
  return "MUL " + Number(width) + "/A, " + Number(height) + "/B, 1";
}

void InsertModuleCutBlock(std::vector<std::string>& lines, const ScriptBox& f, const ScriptBox& s) {
  // The margin of 0.1 beyond both boxes gives the ring some width on each side, even where the
  // fill and the panels share an edge.
  const ScriptBox u{std::min(f.xmin, s.xmin) - 0.1, std::min(f.ymin, s.ymin) - 0.1, std::max(f.xmax, s.xmax) + 0.1,
                    std::max(f.ymax, s.ymax) + 0.1};
  // The two ADD lines sum to minus the fill's corner: with the fill at x = 1 and the panels at
  // 0.5, each moves by -0.5. Keeping them apart lets the DEL 1 below take back just the second.
  std::vector<std::string> block{"", ScaleToSizeLine(std::fabs(f.xmax - f.xmin), std::fabs(f.ymax - f.ymin)), "",
                                 AddLine(f.xmin - s.xmin, f.ymin - s.ymin), "", AddLine(s.xmin, s.ymin), "",
                                 "CUTPOLYA 6,1,0,"};
  // The two polygons together cover the ring between the fill and U.
  const double first[6][2] = {{f.xmin, f.ymin}, {f.xmax, f.ymin}, {f.xmax, f.ymax},
                              {u.xmax, u.ymax}, {u.xmax, u.ymin}, {u.xmin, u.ymin}};
  // The first polygon takes the ring's lower and right sides, this one the upper and left. They
  // meet along the lines joining the lower left corners and the upper right corners of the fill
  // and U.
  const double second[6][2] = {{f.xmax, f.ymax}, {f.xmin, f.ymax}, {f.xmin, f.ymin},
                               {u.xmin, u.ymin}, {u.xmin, u.ymax}, {u.xmax, u.ymax}};
  for (int i = 0; i < 6; ++i)
    block.push_back(CutNodeLine(first[i][0], first[i][1], i == 5));
  block.insert(block.end(), {"", "CUTPOLYA 6,1,0,"});
  for (int i = 0; i < 6; ++i)
    block.push_back(CutNodeLine(second[i][0], second[i][1], i == 5));
  block.insert(block.end(), {"", "DEL 1", "", ScaleFromSizeLine(std::fabs(s.xmax - s.xmin), std::fabs(s.ymax - s.ymin)), ""});
  std::size_t at = 0;
  while (at < lines.size() && !lines[at].empty() && lines[at][0] == '!')
    ++at;
  // A script with nothing but "!" lines, or with no lines, gets the block at its very start.
  if (at == lines.size())
    at = 0;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
  // One CUTEND for each CUTPOLYA of the block.
  lines.insert(lines.end(), {"", "CUTEND", "CUTEND"});
}

void EditModuleScriptLines(std::vector<std::string>& lines, const std::string& fileName, double thickness,
                           std::vector<std::string>& names, const ScriptBox* fill, const ScriptBox& panels) {
  bool nameDone = false, hostDone = false;
  for (std::string& line : lines) {
    // A line gets one of these three edits at most. The two flags rise only when a replacement
    // succeeded, so a failed one is tried again on the next line that holds the name.
    if (!nameDone && FindNoCase(line, kTempTextObjectName) != std::string::npos)
      nameDone = ReplaceTempNameInLine(fileName, line);
    else if (!hostDone && FindNoCase(line, "ArchiCAD") != std::string::npos)
      hostDone = ReplaceHostNameInLine(line);
    else if (FindNoCase(line, "material_1") != std::string::npos)
      ReplaceMaterialReference(names, line);
  }
  // A second pass, so that a line already edited above can have its height replaced too.
  for (std::string& line : lines)
    if (FindNoCase(line, "ZZYZX") != std::string::npos)
      ReplaceHeightValue(thickness, line);
  // Added last, which keeps the edits above off the block's own lines.
  if (fill != nullptr)
    InsertModuleCutBlock(lines, *fill, panels);
}

std::vector<std::string> SplitScriptText(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      // CR LF ends one line, not two: the LF is skipped here.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      current += c;
    }
  }
  // Text after the last break is still a line, but a break at the very end adds no empty one: "a",
  // LF, "b" and the same with a final LF both give two lines.
  if (!current.empty())
    lines.push_back(current);
  return lines;
}

std::string JoinScriptLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines)
    out += line + "\r\n";
  return out;
}
