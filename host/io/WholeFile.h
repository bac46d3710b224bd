#pragma once
// The host's own outputs (the project, the plan, the journal, library parts, module files, rendered
// pictures): each is written whole beside its target and renamed into place, so that a failed write
// leaves the target as it was and nothing half written beside it.
#include <string>
#include <string_view>

namespace IO {

// Writes the bytes to "<target>.partial-<process id>", checks every write, the flush and the close, and
// renames the file over the target. Empty on success; otherwise the temporary file is gone and the
// answer is "cannot write <target>: <the system's error text>".
std::string WriteWhole(const std::string& target, std::string_view bytes);

}  // namespace IO
