#pragma once
#include <exception>

namespace GS {

// The only exception the host raises towards add-ons: memory could not be had.
class OutOfMemoryException : public std::exception {
public:
  const char* what() const noexcept override { return "out of memory"; }
};

}  // namespace GS
