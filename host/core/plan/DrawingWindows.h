#pragma once
// The add-on drawing windows (kind 8): each is a database of its own that an add-on opens by slot
// ('NWIN'), draws texts, lines, hotspots and pictures into, and closes ('CWIN'), or the user closes.
// Also the drawing scale of every database ('GSCL', 'CDRS'), the project's file ('PROJ') and the
// reset request 'RDAT'.
#include <cstdint>
#include <string>
#include <vector>

#include "host/api/APIDatabase.h"
#include "host/core/elements/ElementDatabase.h"

namespace HostCore::DrawingWindows {

struct OpenWindow {
  int32_t slot = 0;
  std::string title;  // UTF-8
  std::string name;
};

// The open drawing windows in slot order.
std::vector<OpenWindow> OpenWindows();

// The user closes the window of that title: the add-on hears message 3 through its callback. False
// when no open drawing window has the title.
bool CloseByUser(const std::string& title);

// The drawing scale (n of 1:n) of a database: 100 unless set.
double DrawingScale(const DatabaseKey& key);

// One journal line for an element placed in a drawing window: type, pen, face, justification,
// points, box width and text.
std::string ElementLine(const StoredElement& element);

// The window of that slot as SVG: its texts laid out with the host's text metric, lines, hotspots and
// pictures; y upward as in the window.
std::string DrawWindowSvg(int32_t slot);

// A file name for the window's drawing: the title with every character that could leave the output
// folder or confuse a file system replaced by '_', then ".svg" (never "plan.svg").
std::string WindowFileName(const std::string& title);

}  // namespace HostCore::DrawingWindows

namespace HostCore {
// The project's file: set by the shell when it loads a project ("" for a new, untitled one).
void SetProjectFile(const std::string& nativePath);
const std::string& ProjectFile();
}  // namespace HostCore
