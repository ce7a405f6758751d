#!/usr/bin/env bash
# Fails when a C++ file of ours differs from what clang-format makes of it with
# the project's .clang-format, naming each such file. Run scripts/format.sh to
# apply the format.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find app calc common platform tests bench fuzz tools -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
# clang-format names each file that would change in its warnings ("file:line:col: error: ...").
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(warning\|error\): .*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "format check: these files differ from .clang-format (run scripts/format.sh):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format check: ${#files[@]} files as .clang-format has them"
