#!/usr/bin/env bash
# Builds a release build, lays out the program tree and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
zqt_install_deps
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The keys come first: the build enciphers the system file with them.
scripts/make-keys.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build build --target zqt4 zqt_tree
exec build/root/bin/zqt4 "$@"
