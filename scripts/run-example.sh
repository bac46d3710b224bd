#!/usr/bin/env bash
# Builds the stand-in host and the add-ons (installing what is missing), then runs sample sessions:
#   bash scripts/run-example.sh [example folder name]
# Without a name every example under examples/ runs. Each example's results (project.json, plan.svg,
# journal.txt) go to out/<example>/, the host's home folder (its add-ons and their library folders) to
# out/<example>/home/. An example's prepare.sh, when it has one, runs first (from the repository's root).
# The answer is 0 when every session ran to its end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ $# -gt 0 ]; then
  examples=("$1")
else
  # The main job first.
  examples=(site-survey)
  for dir in examples/*/; do
    [ "$(basename "$dir")" = site-survey ] || examples+=("$(basename "$dir")")
  done
fi
addons=()
for example in "${examples[@]}"; do
  dir="examples/$example"
  [ -f "$dir/session.txt" ] || { echo "no session at $dir/session.txt" >&2; exit 2; }
  [ -f "$dir/addon" ] && addons+=($(cat "$dir/addon"))
done
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target selvo-host $(printf '%s\n' "${addons[@]}" | sort -u)

failed=()
for example in "${examples[@]}"; do
  dir="examples/$example"
  args=(run --script "$dir/session.txt" --out "out/$example" --home "out/$example/home")
  rm -rf "out/$example/home"
  [ -f "$dir/prepare.sh" ] && bash "$dir/prepare.sh"
  if [ -f "$dir/addon" ]; then
    for addon in $(cat "$dir/addon"); do args+=(--addon "build/addons/$addon.so"); done
  fi
  [ -f "$dir/project.json" ] && args+=(--project "$dir/project.json")
  if build/bin/selvo-host "${args[@]}"; then
    echo "$example: results in out/$example: project.json, plan.svg, journal.txt"
  else
    echo "$example: the session stopped (see out/$example/journal.txt)" >&2
    failed+=("$example")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "stopped: ${failed[*]}" >&2; exit 1; }
