#pragma once
// The host's dialogs that offer library parts to choose from ("OBJS", "SETD"), as the scripted user
// answers them:
//   dialog CODE choose "NAME"      the part of that name among those offered
//   dialog CODE cancel             no part
#include <cstdint>
#include <string>
#include <vector>

#include "host/api/APILibrary.h"

namespace HostCore {

// The kind of library part a tool of the element type places.
API_LibTypeID LibTypeOfElement(int32_t elemType);

struct PartChoice {
  int32_t index = 0;  // the chosen part's library index, one of those offered; 0 after a cancel
  std::string name;   // the name as the script wrote it
};

// Journals "<offerLabel> offer ..." with the offered parts' names and takes the script's answer to the
// dialog `code` (a cancel journals "<label> cancelled"). A malformed answer or a name not offered stops
// the script, naming the line.
PartChoice ChooseOfferedPart(const std::string& code, const std::string& label, const std::string& offerLabel,
                             const std::vector<int32_t>& offered);

}  // namespace HostCore
