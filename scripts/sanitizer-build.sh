# Sourced by scripts/test.sh and scripts/fuzz.sh: configures build-san/, the one build that serves the
# sanitizer test run and the fuzzing. clang, Debug (assertions on) at -O1, AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's instrumentation everywhere (SELVO_FUZZ=ON): it builds the
# unit tests, the corpus replays (CTest fuzz_replay.<target>) and the libFuzzer targets (build-san/fuzz/).
# Both scripts configure it alike, so whichever runs second finds it built.
san_dir=build-san
configure_sanitizer_build() {
  CXX=clang++ cmake -S . -B "$san_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DSELVO_FUZZ=ON -DSELVO_BENCH=OFF >/dev/null
}
