#pragma once
// The host's input/output error codes, answered by IO::Location, IO::File, IO::Folder and IO::FileSystem.
#include "host/gsroot/GSTypes.h"

namespace IO {

// No such file or folder (also an empty location, or a missing parent when creating).
constexpr GSErrCode ErrNotFound = static_cast<GSErrCode>(0x81010100u);
// The system refuses access, or the file is not open in a mode that allows the operation.
constexpr GSErrCode ErrAccessDenied = static_cast<GSErrCode>(0x81010102u);
// The file is already open (or busy elsewhere).
constexpr GSErrCode ErrAlreadyOpen = static_cast<GSErrCode>(0x81010103u);
// Any other input/output failure: invalid arguments, a path that has no 8-bit text, a disk error.
constexpr GSErrCode ErrIO = static_cast<GSErrCode>(0x81000100u);

}  // namespace IO
