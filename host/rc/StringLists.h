#pragma once
// The string list files of the resource compiler: one entry per line, UTF-8, converted to the add-ons'
// code page (Windows-1252); the escapes \n, \r, \t and \\ stand for a line feed, a carriage return, a
// tab and a backslash.
#include <stdexcept>
#include <string>
#include <vector>

namespace ResourceCompiler {

// A resource that cannot be compiled; the message names where and why.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One line of a string list file as code-page text; Failure when it cannot be one.
std::string ConvertEntry(const std::string& line);
// The entries of a string list file's text (a line end is LF or CR LF; a last line without one counts);
// Failure with "<origin>:<line>: why" for the first line that cannot be converted.
std::vector<std::string> ParseStringList(const std::string& text, const std::string& origin);

}  // namespace ResourceCompiler
