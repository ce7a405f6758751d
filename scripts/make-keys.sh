#!/usr/bin/env bash
# Secrets are settings, never constants in the source: when the user has no key
# file yet, one is made with random values (mode 0600).
set -euo pipefail
# Everything made from here on is private to the user, the folder included,
# whatever umask the caller had.
umask 077
dir="${XDG_CONFIG_HOME:-$HOME/.config}/Brenmor/VUK"
file="$dir/keys.ini"
if [ -f "$file" ]; then
  # A key file left readable by others (an earlier version of this script could
  # do that) is made private; its values stay.
  chmod 600 "$file"
  exit 0
fi
mkdir -p "$dir"
# A fresh temporary file of our own (mktemp makes it 0600): a keys.ini.tmp left
# by an earlier run, or a link put there, is never written through.
tmp=$(mktemp "$dir/.keys.ini.XXXXXX")
trap 'rm -f "$tmp"' EXIT
rnd() { head -c 24 /dev/urandom | base64 | tr -d '/+='; }
hex() { od -An -tx1 -N "$1" /dev/urandom | tr -d ' \n' | tr 'a-f' 'A-F'; }
# CipherCheck is the packed cipher's 32-bit check value in hex; BuiltInPassphrase
# opens the built-in hex texts (16 hex digits); OptionsKey protects the proxy
# password in options.ini. The rates server (RatesHost, RatesPort, RatesDatabase,
# RatesUser, RatesPassword, RatesTls 0/1) is left empty: no server is configured
# until its operator fills them in, and the rates update says so.
# ClickLinkTemplate is not a secret: the link server's address, with the link
# number and its signature as placeholders; ours points nowhere real until the
# operator of a link server puts its address in.
cat > "$tmp" <<KEYS
[Keys]
SystemPassphrase=$(rnd)
RatesPassphrase=$(rnd)
LinkSecret=$(rnd)
ClickLinkTemplate=https://brenmor.example.com/go?id=#attributes.id#&sig=#zpw#
CipherCheck=$(hex 4)
BuiltInPassphrase=$(hex 8)
OptionsKey=$(rnd)
RatesHost=
RatesPort=
RatesDatabase=
RatesUser=
RatesPassword=
RatesTls=
KEYS
chmod 600 "$tmp"
mv -f "$tmp" "$file"
trap - EXIT
rm -f "$file.tmp"
