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

out=build-fuzz
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The logic sources the rate-file code stands on (no Qt).
sources=(
  calc/RateFile.cpp
  calc/RateLookup.cpp
  common/text/Csv.cpp
  common/text/CursorStack.cpp
  common/dates/DateFormat.cpp
  common/dates/Dates.cpp
  common/dates/FreqDates.cpp
  common/dates/IntlSettings.cpp
  common/text/Messages.cpp
  common/text/MyStringList.cpp
  common/text/Numbers.cpp
  common/files/PathMacros.cpp
  common/files/PathTexts.cpp
  common/files/Paths.cpp
  common/text/Strings.cpp
  platform/AtomicFile.cpp
  platform/Cp1252.cpp
  platform/Folders.cpp
  platform/IniFile.cpp
)
common_flags=(-std=c++20 -O1 -g -I. -ffp-contract=off -fno-fast-math)

echo "== building the rate-file fuzzer"
clang++ "${common_flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -fno-omit-frame-pointer fuzz/RateFileFuzz.cpp "${sources[@]}" -o "$out/rate_file_fuzz"
clang++ "${common_flags[@]}" fuzz/RateFileSeeds.cpp "${sources[@]}" -o "$out/rate_file_seeds"

corpus="$out/rate-corpus"
work="$out/rate-tmp"
rm -rf "$corpus" "$work"
mkdir -p "$corpus" "$work"
"$out/rate_file_seeds" "$corpus"

echo "== fuzzing rate files for 20 seconds"
export TMPDIR="$work"
export HOME="$work"
export XDG_DATA_HOME="$work/share" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
"$out/rate_file_fuzz" -max_total_time=20 -timeout=10 -rss_limit_mb=2048 -max_len=20000 \
  -artifact_prefix="$out/" -print_final_stats=1 "$corpus" || status=$?
if [ "$status" -ne 0 ]; then
  echo "rate-file fuzzing failed (exit $status); the input is in $out/" >&2
  exit "$status"
fi
echo "rate-file fuzzing: no crash"
