#pragma once
// The stand-in's scripted user ends a session that cannot go on (an answer the script does not give)
// by unwinding to the shell. That unwinding is the stand-in's own device, not an add-on's failure: the
// guards at the boundary let it pass, and catch everything else.
#include <stdexcept>
#include <string>

namespace GS {

class SessionStop : public std::runtime_error {
public:
  explicit SessionStop(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace GS
