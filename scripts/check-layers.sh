#!/usr/bin/env bash
# Checks the layering of the code folders by their #include lines:
#  - platform/ is the ground floor: it includes no header of ours outside
#    platform/ and nothing of Qt;
#  - the logic folders (platform/, common/ but not common/ui/, calc/ but not
#    calc/ui/, and the shell's logic app/rates/, app/sysfile/, app/globals/, app/store/)
#    include nothing of Qt.
# Prints every breach with its file and line and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Qt headers: <QString>, <QtCore/...>, <qglobal.h> and the like.
qt_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/[^>"]*|q[a-z0-9_]*\.h)[>"]'
# Quoted includes naming a header of ours by its path from the source root.
ours_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"'

failures=0
report() {  # file:line:text, then the rule it breaks
  echo "layer check: $1" >&2
  echo "  $2" >&2
  failures=$((failures + 1))
}

sources() {  # the C++ files under the given folders, skipping the Qt folders of logic subsystems
  find "$@" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) \
    -not -path 'common/ui/*' -not -path 'calc/ui/*' 2>/dev/null | sort
}

logic_dirs=()
for d in platform common calc app/rates app/sysfile app/globals app/store; do
  [ -d "$d" ] && logic_dirs+=("$d")
done

# grep over a list of files, "file:line:text" per hit (none: no output).
grep_files() {  # pattern, then the files on stdin
  xargs -r -d '\n' grep -HnE "$1" -- || true
}

if [ ${#logic_dirs[@]} -gt 0 ]; then
  while IFS= read -r hit; do
    report "$hit" "a logic folder (platform/, common/ but common/ui/, calc/ but calc/ui/, app/rates/, app/sysfile/, app/globals/, app/store/) includes nothing of Qt"
  done < <(sources "${logic_dirs[@]}" | grep_files "$qt_pattern")
fi

if [ -d platform ]; then
  while IFS= read -r hit; do
    file=${hit%%:*}
    header=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$hit")
    case "$header" in
      platform/*) continue ;;
    esac
    # A header beside the file, named without its folder, is platform's too.
    if [[ "$header" != */* && -e "$(dirname "$file")/$header" ]]; then
      continue
    fi
    report "$hit" "platform/ includes only platform/ headers and system headers, no other header of ours"
  done < <(sources platform | grep_files "$ours_pattern")
fi

if [ "$failures" -gt 0 ]; then
  echo "layer check: $failures include(s) break the layering; see above" >&2
  exit 1
fi
echo "layer check: platform/ and the logic folders include nothing they must not"
