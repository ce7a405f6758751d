#!/usr/bin/env bash
# Fuzzes the interest-rate file reader (check, loader, rate lookups) with
# libFuzzer for 20 seconds, starting from a small corpus of valid files.
# Skipped when clang++ is not installed; exits non-zero when an input crashes,
# hangs or trips AddressSanitizer/UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: rate-file fuzzing skipped"
  exit 0
fi

# A configuration of its own: clang, the logic libraries instrumented for the
# fuzzer and the sanitizers, and the fuzz targets (see ZQT_FUZZ in CMakeLists.txt).
build=build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
echo "== building the rate-file fuzzer"
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZQT_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target rate_file_fuzz rate_file_seeds
out=$(cd "$build" && pwd)
mkdir -p "$out/fuzz"
fuzzer="$out/fuzz/rate_file_fuzz"
seeds="$out/fuzz/rate_file_seeds"

corpus="$out/rate-corpus"
work="$out/rate-tmp"
rm -rf "$corpus" "$work"
mkdir -p "$corpus" "$work"
"$seeds" "$corpus"

echo "== fuzzing rate files for 20 seconds"
export TMPDIR="$work"
export HOME="$work"
export XDG_DATA_HOME="$work/share" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
"$fuzzer" -max_total_time=20 -timeout=10 -rss_limit_mb=2048 -max_len=20000 \
  -artifact_prefix="$out/" -print_final_stats=1 "$corpus" || status=$?
if [ "$status" -ne 0 ]; then
  echo "rate-file fuzzing failed (exit $status); the input is in $out/" >&2
  exit "$status"
fi
echo "rate-file fuzzing: no crash"
