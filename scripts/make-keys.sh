#!/usr/bin/env bash
# Secrets are settings, never constants in the source: when the user has no key
# file yet, one is made with random values (mode 0600).
set -euo pipefail
dir="${XDG_CONFIG_HOME:-$HOME/.config}/Brenmor/VUK"
file="$dir/keys.ini"
[ -f "$file" ] && exit 0
mkdir -p "$dir"
umask 077
rnd() { head -c 24 /dev/urandom | base64 | tr -d '/+='; }
cat > "$file.tmp" <<KEYS
[Keys]
SystemPassphrase=$(rnd)
RatesPassphrase=$(rnd)
LinkSecret=$(rnd)
KEYS
mv "$file.tmp" "$file"
