#pragma once
// Attribute helpers: creating a layer (or resetting the layer of that name), and finding an attribute by name.
#include <cstdint>

#include "host/api/APIAttributes.h"
#include "host/gsroot/GSTypes.h"

// Creates a layer with the name (cut to 255 characters), flags and the 32-bit value after the name; when
// the name is taken, changes that layer to the flags and value instead. On success the layer's index and
// record go through the out pointers that are given (cleared to 0 first). Answers the host's answer.
GSErrCode ZR_CreateLayer(const char* name, int16_t flags, int32_t value, int16_t* index, API_Attribute* record);

// The index of the attribute of that type and name; -1 (65535) and the host's error when there is none.
GSErrCode ZR_FindAttributeByName(const char* name, int32_t type, int16_t* index);
