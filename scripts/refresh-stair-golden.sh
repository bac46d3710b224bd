#!/usr/bin/env bash
# Rewrites the stair engine's golden files (tests/stairs/golden/) from the engine as it is built in
# build/, then the plan of those stairs that the stand-in draws (tests/fixtures/stairs/plan.svg): run it
# only when the engine's output or the drawing is meant to change, then review `git diff` of the files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --build build --target stairs_tests host_parts_tests
SELVO_REFRESH_STAIR_GOLDEN=1 SELVO_SOURCE_DIR="$root" SELVO_BINARY_DIR="$root/build" \
  build/bin/stairs_tests --gtest_filter='EveryType/StairGolden.*'
SELVO_REFRESH_STAIR_GOLDEN=1 SELVO_SOURCE_DIR="$root" SELVO_BINARY_DIR="$root/build" \
  build/bin/host_parts_tests --gtest_filter='StairDrawing.TheGoldenStairsInAGrid'
git status --short tests/stairs/golden tests/fixtures/stairs
