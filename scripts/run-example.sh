#!/usr/bin/env bash
# Builds the stand-in host and the add-ons (installing what is missing), then runs sample sessions:
#   bash scripts/run-example.sh [--update-expected | --check] [--build DIR] [--work DIR] [example...]
# Without a name every example under examples/ runs. Each example's results (project.json, plan.svg,
# journal.txt, the windows and files it writes) go to out/<example>/, the host's home folder (its add-ons
# and their library folders) to out/<example>/home/. An example's prepare.sh, when it has one, runs first
# (from the repository's root, with EXAMPLE_OUT naming the example's output folder).
#   --update-expected  copies every result a person looks at into examples/<example>/expected/
#   --check            compares those results byte for byte with examples/<example>/expected/
#   --build DIR        uses the host and add-ons already built in DIR (nothing is installed or built)
#   --work DIR         runs in DIR instead of the repository's root (the results go to DIR/out/), with
#                      links there to the examples, the scripts and the build, so that every path the
#                      host writes is the same as in a run from the root
# The answer is 0 when every session ran to its end (and, with --check, every result is as expected).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mode=run
build=
work=
examples=()
while [ $# -gt 0 ]; do
  case $1 in
    --update-expected) mode=update ;;
    --check) mode=check ;;
    --build) build=$2; shift ;;
    --work) work=$2; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) examples+=("$1") ;;
  esac
  shift
done
if [ ${#examples[@]} -eq 0 ]; then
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
if [ -z "$build" ]; then
  build=build
  bash scripts/setup.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target selvo-host $(printf '%s\n' "${addons[@]}" | sort -u)
fi

# The results a person looks at: every file the session wrote into the output folder, and every file of
# the home folder that the session made or changed (exports, saved parts, list texts), less what the
# add-ons install when they load (their copies, library folders and default databases) and the host's
# temporary folder.
results() {
  local out=$1 before=$2
  (cd "$out" && find . -path ./home -prune -o -type f -print | sed 's|^\./||')
  (cd "$out/home" && find . -path ./temp -prune -o -type f -exec md5sum {} + | LC_ALL=C sort) |
    LC_ALL=C comm -23 - "$before" | sed 's|^[0-9a-f]*  \./|home/|'
}

# The host's command line for one example: run_args <example> <script> <output folder> <home folder>.
run_args() {
  local dir=examples/$1
  args=(run --script "$2" --out "$3" --home "$4")
  if [ -f "$dir/addon" ]; then
    for addon in $(cat "$dir/addon"); do args+=(--addon "$build/addons/$addon.so"); done
  fi
  [ -f "$dir/project.json" ] && args+=(--project "$dir/project.json")
  return 0
}

if [ -n "$work" ]; then
  build=$(cd "$build" && pwd)
  mkdir -p "$work"
  cd "$work"
  ln -sfn "$root/examples" examples
  ln -sfn "$root/scripts" scripts
  ln -sfn "$build" build
  build=build
fi

failed=()
for example in "${examples[@]}"; do
  dir="examples/$example"
  out="out/$example"
  rm -rf "$out"
  mkdir -p "$out/home"
  export EXAMPLE_OUT=$out
  [ -f "$dir/prepare.sh" ] && bash "$dir/prepare.sh"
  # What the home folder holds once the add-ons are installed, before the session: an empty session on a
  # copy of the prepared home tells the session's own files from the prepared and installed ones.
  before=$(mktemp)
  install=out/.install-$example
  rm -rf "$install"
  mkdir -p "$install"
  cp -a "$out/home" "$install/home"
  : > "$install/empty.txt"
  run_args "$example" "$install/empty.txt" "$install/out" "$install/home"
  "$build/bin/selvo-host" "${args[@]}" >/dev/null 2>&1 || true
  (cd "$install/home" && find . -type f -exec md5sum {} + | LC_ALL=C sort) > "$before"
  rm -rf "$install"
  run_args "$example" "$dir/session.txt" "$out" "$out/home"
  if ! "$build/bin/selvo-host" "${args[@]}"; then
    echo "$example: the session stopped (see $out/journal.txt)" >&2
    failed+=("$example")
    rm -f "$before"
    continue
  fi
  mapfile -t written < <(results "$out" "$before" | LC_ALL=C sort)
  rm -f "$before"
  case $mode in
    run)
      echo "$example: results in $out: project.json, plan.svg, journal.txt" ;;
    update)
      rm -rf "$dir/expected"
      for file in "${written[@]}"; do
        mkdir -p "$dir/expected/$(dirname "$file")"
        cp "$out/$file" "$dir/expected/$file"
      done
      echo "$example: ${#written[@]} expected results in $dir/expected" ;;
    check)
      mapfile -t expected < <(cd "$dir/expected" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
      differ=0
      if [ "${written[*]}" != "${expected[*]}" ]; then
        echo "$example: the session wrote other files than expected:" >&2
        diff <(printf '%s\n' "${expected[@]}") <(printf '%s\n' "${written[@]}") >&2 || true
        differ=1
      fi
      for file in "${expected[@]}"; do
        if [ -f "$out/$file" ] && ! cmp -s "$dir/expected/$file" "$out/$file"; then
          echo "$example: $file differs from $dir/expected/$file" >&2
          diff "$dir/expected/$file" "$out/$file" 2>/dev/null | head -20 >&2 || true
          differ=1
        fi
      done
      if [ $differ -eq 0 ]; then
        echo "$example: ${#expected[@]} results as expected"
      else
        failed+=("$example")
      fi ;;
  esac
done
[ ${#failed[@]} -eq 0 ] || { echo "stopped or changed: ${failed[*]}" >&2; exit 1; }
