#pragma once
// Fixed-width types of the host platform: its 16- and 32-bit integers and its memory handles.
#include <cstdint>

using GSErrCode = int32_t;
using GSSize = int32_t;
using GSFlags = int32_t;
using GSPtr = char*;
using GSHandle = char**;  // a pointer to the pointer to the block; the block may move, the handle does not
using GSConstHandle = const char* const*;

constexpr GSErrCode NoError = 0;
