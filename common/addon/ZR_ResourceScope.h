#pragma once
// Makes the add-on's resource module the host's current one for the lifetime of the object, and the one
// current before again afterwards, also when a dialog run ends by an exception.
#include "host/glue/HostCalls.h"

class ZR_ResourceScope {
public:
  ZR_ResourceScope() : active_(HostResourceModuleActivate(&previous_) == NoError) {}
  ~ZR_ResourceScope() {
    if (active_)
      HostResourceModuleRestore(previous_);
  }
  ZR_ResourceScope(const ZR_ResourceScope&) = delete;
  ZR_ResourceScope& operator=(const ZR_ResourceScope&) = delete;

private:
  int32_t previous_ = 0;
  bool active_;
};
