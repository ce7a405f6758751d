#!/usr/bin/env bash
# Fuzzes the readers of outside bytes with libFuzzer, each target for 20
# seconds (FUZZ_SECONDS), starting from a small corpus of valid inputs: the
# interest-rate files, the section stream, the codec of packed streams, the
# packed hex text, the memory-table stream, the RTF reader and the system
# file. Skipped when clang++ is not installed; exits non-zero when an input
# crashes, hangs or trips AddressSanitizer/UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: fuzzing skipped"
  exit 0
fi

# A configuration of its own: clang, the logic libraries instrumented for the
# fuzzer and the sanitizers, and the fuzz targets (see ZQT_FUZZ in CMakeLists.txt).
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
echo "== building the fuzzers"
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZQT_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" "${launcher[@]}" >/dev/null
# Every target the configuration knows (some are registered only once their source is there).
targets=(rate_file_fuzz section_stream_fuzz run_codec_fuzz packed_hex_text_fuzz mem_table_stream_fuzz
         rtf_reader_fuzz system_file_fuzz)
present=()
for t in "${targets[@]}"; do
  if cmake --build "$build" --target help | grep -q "^$t:"; then present+=("$t"); fi
done
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${present[@]}" rate_file_seeds packed_seeds \
  system_file_seeds
out=$(cd "$build" && pwd)
mkdir -p "$out/fuzz"

work="$out/fuzz-tmp"
rm -rf "$work"
mkdir -p "$work"
export TMPDIR="$work"
export HOME="$work"
export XDG_DATA_HOME="$work/share" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Fills the corpus folder of a target with its seeds.
seed() {
  local target=$1 corpus=$2
  case "$target" in
    rate_file_fuzz) "$out/fuzz/rate_file_seeds" "$corpus" ;;
    section_stream_fuzz) "$out/fuzz/packed_seeds" sections "$corpus" ;;
    run_codec_fuzz) "$out/fuzz/packed_seeds" codec "$corpus" ;;
    packed_hex_text_fuzz) "$out/fuzz/packed_seeds" hex "$corpus" ;;
    mem_table_stream_fuzz) "$out/fuzz/packed_seeds" table "$corpus" ;;
    system_file_fuzz) "$out/fuzz/system_file_seeds" "$corpus" ;;
    rtf_reader_fuzz)
      printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Plain {\\b bold} {\\i italic}\\par\n}' >"$corpus/plain.rtf"
      printf '{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\cf1 caf\\'"'"'e9 \\u8364? \\ul under\\ul0\\par}' \
        >"$corpus/escapes.rtf"
      ;;
  esac
}

status=0
for t in "${present[@]}"; do
  corpus="$out/corpus-$t"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  seed "$t" "$corpus"
  echo "== fuzzing $t for $seconds seconds"
  if ! "$out/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=20000 \
    -artifact_prefix="$out/$t-" -print_final_stats=1 "$corpus"; then
    echo "$t failed; the input is in $out/ (named $t-*)" >&2
    status=1
  fi
done
if [ "$status" -ne 0 ]; then
  exit "$status"
fi
echo "fuzzing: no crash in ${present[*]}"
