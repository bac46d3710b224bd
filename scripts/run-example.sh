#!/usr/bin/env bash
# Builds the stand-in host and the add-ons (installing what is missing), then runs a sample session:
#   bash scripts/run-example.sh [example folder name, default plan-session]
# The results (project.json, plan.svg, journal.txt) go to out/<example>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
example=${1:-plan-session}
dir="examples/$example"
[ -f "$dir/session.txt" ] || { echo "no session at $dir/session.txt" >&2; exit 2; }
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target selvo-host $(cat "$dir/addon")
args=(run --script "$dir/session.txt" --out "out/$example")
for addon in $(cat "$dir/addon"); do args+=(--addon "build/addons/$addon.so"); done
[ -f "$dir/project.json" ] && args+=(--project "$dir/project.json")
build/bin/selvo-host "${args[@]}"
echo "results in out/$example: project.json, plan.svg, journal.txt"
