#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once as shipped (build/), once more
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-san/, clang, the same build scripts/fuzz.sh
# fuzzes with; set SELVO_SKIP_SANITIZERS=1 to skip that pass). JOBS overrides the number of parallel jobs
# (all cores by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
jobs=${JOBS:-$(nproc)}
source scripts/sanitizer-build.sh

# The plain test build carries no debug information (the sanitizer build keeps line tables, for its
# reports): it is a third of the compile and link time. The tests' own files are compiled at -O1.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DSELVO_TEST_COMPILE_OPTIONS="-O1"
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

if [ "${SELVO_SKIP_SANITIZERS:-0}" != "1" ]; then
  configure_sanitizer_build
  cmake --build "$san_dir" -j "$jobs"
  (cd "$san_dir" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$jobs" --timeout 900)
fi
