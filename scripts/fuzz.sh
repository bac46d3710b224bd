#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build-san/, SELVO_FUZZ=ON: the build scripts/test.sh
# runs its sanitizer pass in, see scripts/sanitizer-build.sh) and runs each one for SECONDS (default 60)
# from its seed corpus in tests/fuzz/corpus/<target>/:
#   bash scripts/fuzz.sh [seconds] [target...]
# Inputs that reach new code are kept in build-san/corpus/<target>/ (the seeds are not touched). A crash
# or a failed check keeps its input in out/fuzz/<target>/ and the script answers 1; to keep it for good,
# copy the input into the target's seed folder and turn it into a regular test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-60}
shift || true
bash scripts/setup.sh
jobs=${JOBS:-$(nproc)}
source scripts/sanitizer-build.sh

configure_sanitizer_build
cmake --build "$san_dir" -j "$jobs" --target fuzz_all

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$san_dir"/fuzz/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
# Targets named in SELVO_FUZZ_HELD_BACK (blank-separated) replay their corpus in the tests but are not
# fuzzed here: for a reader with a known open fault, so that a run reports new faults only.
if [ -n "${SELVO_FUZZ_HELD_BACK:-}" ]; then
  kept=()
  for t in "${targets[@]}"; do
    if [[ " $SELVO_FUZZ_HELD_BACK " == *" $t "* ]]; then echo "fuzz: $t: held back"; else kept+=("$t"); fi
  done
  targets=("${kept[@]}")
fi

run_one() {
  local name=$1 seconds=$2
  local work=$san_dir/corpus/$name artifacts=out/fuzz/$name log=$san_dir/logs/$name.log
  mkdir -p "$work" "$artifacts" "$san_dir/logs"
  # Each target gets a home folder of its own, in memory when the machine has such a folder: the targets
  # write files on every run.
  local home
  home=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/selvo-fuzz-XXXXXX")
  trap 'rm -rf "$home"' RETURN
  if SELVO_HOME=$home "$san_dir"/fuzz/fuzz_"$name" "$work" "tests/fuzz/corpus/$name" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1; then
    echo "fuzz: $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no crash"
  else
    echo "fuzz: $name FAILED (input kept in $artifacts/; log $log):"
    grep -E 'ERROR|fuzz check failed|SUMMARY|Test unit written' "$log" | head -20
    return 1
  fi
}
export -f run_one
export san_dir

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds"
