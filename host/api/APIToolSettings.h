#pragma once
// The element settings dialogs' pages of add-ons: a page registered for a tool (an element type and
// variation) is created by the add-on on the dialog's tab control each time the dialog opens, and reads
// and writes the edited element's user data through the dialog's tool-settings data object. All of it
// goes through interface requests (HostInterfaceRequest) by these codes:
//   "PREG" par1 const API_SettingsPanelReg*: the calling add-on's panel is shown in the tool's dialog
//   "PHDL" par1 const API_SettingsPanelHandlers*: its procedures that create and destroy the page
//   "TDGU" par1 API_ToolUIData*, par2 API_ElementUserData*: the edited element's user data, a new handle
//          the caller frees; a null handle (and NoError) when it has none
//   "TDSU" par1 API_ToolUIData*, par2 const API_ElementUserData*: the user data the dialog's OK gives the
//          element (copied); null removes it
//   "TDGE" par1 API_ToolUIData*, par2 API_Element*: the edited element as the dialog holds it, no memo
//   "TDAO" par1 API_ToolUIData*, par2 const API_ToolDataObserver*: attaches (again: ignored)
//   "TDDO" par1 API_ToolUIData*, par2 the observer: detaches
//   "ADDT" par1 const char*: NoError when an add-on of that name (its file's name without extension) is
//          loaded, APIERR_BADID otherwise
//   "SETD" par1 const int32_t* element type, par2 const int32_t* variation (null: 0): the host's settings
//          dialog of that tool; on NoError the tool's defaults hold what the user chose (read them with
//          HostElementGetDefaults); APIERR_CANCEL when the user cancelled
//   "CSKC" par1 const int16_t* composite index, par2 int32_t*: the number of skins of the composite
//          structure; APIERR_BADID for no such composite
//   "CSKN" par1 const int16_t* composite index, par2 GSHandle*: a new handle (the caller frees it) of the
//          composite's skins as API_CWallComponent records, in order; APIERR_BADID for no such composite
#include <cstdint>

#include "host/api/APIErrors.h"

// The tab control the page goes on: an item of an open dialog of the dialog manager.
struct API_TabControlRef {
  int16_t dialId;
  int16_t item;
};

// The dialog's tool-settings data object; the host's own, known to add-ons only by its address.
struct API_ToolUIData;

// Creates the add-on's page for the panel of that reference number; *page gets the add-on's page object
// (the host only hands it back). Any answer but NoError means the dialog shows no page of the panel.
using APIPanelCreateProc = GSErrCode (*)(int32_t refCon, const API_TabControlRef* tabControl, API_ToolUIData* data,
                                         void** page);
// Destroys the page of the panel, before the dialog closes.
using APIPanelDestroyProc = GSErrCode (*)(int32_t refCon);
// The edited element's settings changed in the dialog (the observer as it was attached).
using APIToolDataObserverProc = void (*)(void* observer);

struct API_SettingsPanelReg {
  int32_t refCon;
  int32_t typeID;
  int32_t variationID;  // 0: the plain tool
  int16_t pageResID;    // the add-on's dialog resource of the page
};

struct API_SettingsPanelHandlers {
  int32_t refCon;
  APIPanelCreateProc create;
  APIPanelDestroyProc destroy;
};

struct API_ToolDataObserver {
  APIToolDataObserverProc proc;
  void* observer;
};

// One skin of a composite structure (24 bytes): its fill attribute first, its thickness last.
struct API_CWallComponent {
  int16_t fillPat;
  int16_t framePen;
  int16_t flagBits;
  int16_t reserved1;
  int32_t reserved2;
  int32_t reserved3;
  double fillThick;
};
static_assert(sizeof(API_CWallComponent) == 24);
