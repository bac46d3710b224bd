#pragma once
// Makes a file the add-on wrote into a loaded library folder known to the host as a library item.
#include <cstdint>

#include "host/gsroot/GSTypes.h"

// The file at the full path as a library item of the type (4 an object, 11 a picture) under the name,
// or under its file name when none is given; the host's answer.
GSErrCode StairRegisterLibPartFile(const char* path, int32_t type, const char* name);
