#pragma once
// What a fuzz target asserts beyond "no crash": a broken promise stops the run with a message, which
// libFuzzer reports as a crash and keeps the input of.
#include <cstdio>
#include <cstdlib>

#define SELVO_FUZZ_CHECK(condition, what)                                          \
  do {                                                                             \
    if (!(condition)) {                                                            \
      std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, \
                   what);                                                          \
      std::abort();                                                                \
    }                                                                              \
  } while (false)
