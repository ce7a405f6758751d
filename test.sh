#!/usr/bin/env bash
# Builds everything and runs every test: a release build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

echo "== layering of the includes"
scripts/check-layers.sh

. scripts/deps.sh
zqt_install_deps

echo "== format"
scripts/check-format.sh
jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export QT_QPA_PLATFORM=offscreen

# The rates-server tests run against a private MariaDB server of their own.
echo "== test rates server"
ZQT_TEST_RATES_SERVER=$(scripts/test-mariadb.sh start)
export ZQT_TEST_RATES_SERVER
trap 'scripts/test-mariadb.sh stop "$ZQT_TEST_RATES_SERVER"' EXIT

echo "== release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The sanitizer build also holds our sources to the warning set: any warning fails it.
echo "== sanitizer build and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQT_SANITIZE=ON -DZQT_WERROR=ON -DZQT_BENCH=OFF \
  -DZQT_TEST_PER_CASE=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" "${launcher[@]}"
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzing"
  scripts/fuzz.sh
fi
echo "All tests passed."
