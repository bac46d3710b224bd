// Operations about the add-on itself.
#include "host/core/HostCore.h"

// The stand-in never unloads an add-on during a session, so staying loaded only needs recording.
HOST_CORE_OPERATION(HostAddonStayLoaded, (bool stay)) {
  HostCore::Journal(std::string("addon stay loaded ") + (stay ? "true" : "false"));
  return NoError;
}
