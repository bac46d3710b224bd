// The four request operations: each hands its four-character code to the core's table of codes.
#include "host/core/HostCore.h"

HOST_CORE_OPERATION(HostDatabaseRequest, (int32_t code, void* par1, void* par2)) {
  return HostCore::DispatchRequest(HostCore::RequestKind::Database, code, par1, par2);
}

HOST_CORE_OPERATION(HostEnvironmentRequest, (int32_t code, void* par1, void* par2)) {
  return HostCore::DispatchRequest(HostCore::RequestKind::Environment, code, par1, par2);
}

HOST_CORE_OPERATION(HostInterfaceRequest, (int32_t code, void* par1, void* par2)) {
  return HostCore::DispatchRequest(HostCore::RequestKind::Interface, code, par1, par2);
}

HOST_CORE_OPERATION(HostAutomationRequest, (int32_t code, void* par1, void* par2)) {
  return HostCore::DispatchRequest(HostCore::RequestKind::Automation, code, par1, par2);
}
