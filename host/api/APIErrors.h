#pragma once
// Error codes the host answers. Names are ours; the numbers are the host's.
#include "host/gsroot/GSTypes.h"

constexpr GSErrCode APIERR_GENERAL = static_cast<GSErrCode>(0x81060000u);      // unspecified failure
constexpr GSErrCode APIERR_CANCEL = static_cast<GSErrCode>(0x81060003u);       // the user cancelled input
constexpr GSErrCode APIERR_NOSEL = static_cast<GSErrCode>(0x810600CEu);        // nothing selected
constexpr GSErrCode APIERR_NAMEALREADYUSED = static_cast<GSErrCode>(0x8106012Du);
constexpr GSErrCode APIERR_MISSINGCODE = static_cast<GSErrCode>(0x81060387u);  // empty slot of the function table
constexpr GSErrCode APIERR_BADPARS = static_cast<GSErrCode>(0x81060010u);      // a parameter the host cannot use
constexpr GSErrCode APIERR_BADID = static_cast<GSErrCode>(0x81060011u);        // no such element, attribute or part
constexpr GSErrCode APIERR_REFUSED = static_cast<GSErrCode>(0x81060020u);      // refused (also by a test's injection)
constexpr GSErrCode APIERR_MEMFULL = static_cast<GSErrCode>(0x81060001u);      // the host is out of memory
