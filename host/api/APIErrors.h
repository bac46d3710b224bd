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
constexpr GSErrCode APIERR_DELETED = static_cast<GSErrCode>(0x81060012u);      // the element was deleted
constexpr GSErrCode APIERR_BADDATABASE = static_cast<GSErrCode>(0x81060013u);  // not in the current database
constexpr GSErrCode APIERR_NOTOPEN = static_cast<GSErrCode>(0x81060014u);      // no undoable step is open
constexpr GSErrCode APIERR_ALREADYOPEN = static_cast<GSErrCode>(0x81060015u);  // an undoable step is open already
constexpr GSErrCode APIERR_BADPOINT = static_cast<GSErrCode>(0x8106006Eu);     // inappropriate point of view
constexpr GSErrCode APIERR_NOUSERDATA = static_cast<GSErrCode>(0x810600DCu);   // the element has no user data
constexpr GSErrCode APIERR_LINKEXIST = static_cast<GSErrCode>(0x810600DEu);    // the link is there already
constexpr GSErrCode APIERR_LINKNOTFOUND = static_cast<GSErrCode>(0x810600DFu); // no such link
// 'COMP' (utility request) on two library-part identities: the same part in another revision.
constexpr GSErrCode APIERR_OTHERREVISION = static_cast<GSErrCode>(0x810600D2u);
// 'COMP': two different parts.
constexpr GSErrCode APIERR_UNIDSDIFFER = static_cast<GSErrCode>(0x810600D3u);
// HostRequest293: the project holds no data block of that module for the add-on.
constexpr GSErrCode APIERR_MODULNOTINSTALLED = static_cast<GSErrCode>(0x81060102u);     // no add-on of that identifier
constexpr GSErrCode APIERR_MODULCMDNOTSUPPORTED = static_cast<GSErrCode>(0x81060103u);  // it offers no such command
constexpr GSErrCode APIERR_NOMODULEDATA = static_cast<GSErrCode>(0x81060104u);
