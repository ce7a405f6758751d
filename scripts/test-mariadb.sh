#!/usr/bin/env bash
# A private MariaDB rates server for the tests.
#
#   scripts/test-mariadb.sh start       prints the path of the server's facts file
#   scripts/test-mariadb.sh stop [FILE] shuts it down and removes its folder
#                                       (FILE defaults to $ZQT_TEST_RATES_SERVER)
#
# `start` installs Debian's mariadb-server when it is missing, then starts two
# servers of its own on 127.0.0.1, each with a free port, its own data folder,
# socket and pid file, with grants: the main one, and a second one that the
# tests may freeze (SIGSTOP) to play a stalled server without stalling the
# tests that run beside them. Each has the database `rates` with the table
# `irs_bld` (the one place that table is defined; the test fixture copies it
# into a database of its own per test), a read-only user with a random
# password that may read `rates` and every database whose name starts with
# `zqt_`, and an administrator login (root, random password, over the socket)
# for the fixture. The facts go to server.ini in the server's folder:
# [Server] and [StallServer], each with Host, Port, Socket, Pid, Database,
# User, Password, AdminUser, AdminPassword.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# mariadbd lives in /usr/sbin, which an ordinary user's PATH may lack.
PATH="$PATH:/usr/sbin:/sbin"

# The folder of a start under way: a start that fails stops what it started.
starting=""

die() {
  echo "test-mariadb: $*" >&2
  if [ -n "$starting" ] && [ -f "$starting/pids" ]; then
    local p
    while read -r p; do kill -KILL "$p" 2>/dev/null || true; done <"$starting/pids"
  fi
  exit 1
}

install_server() {
  local tool ok=1
  for tool in mariadbd mariadb-install-db mariadb mariadb-admin; do
    command -v "$tool" >/dev/null || ok=0
  done
  [ "$ok" -eq 1 ] && return 0
  if [ -f "$here/deps.sh" ]; then
    # shellcheck source=scripts/deps.sh disable=SC1091
    . "$here/deps.sh"
    zqt_install_deps mariadb-server mariadb-client >&2
  fi
  command -v mariadbd >/dev/null || die "mariadb-server could not be installed"
}

rnd() { head -c 18 /dev/urandom | base64 | tr -d '/+='; }

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# start_instance FOLDER: a fresh server in FOLDER; sets $port and $pid.
start_instance() {
  local dir="$1" as_root=()
  [ "$(id -u)" -eq 0 ] && as_root=(--user=root)
  mkdir -p "$dir/data"
  mariadb-install-db --no-defaults --datadir="$dir/data" --auth-root-authentication-method=normal \
    --skip-test-db --skip-name-resolve "${as_root[@]}" >"$dir/install.log" 2>&1 ||
    die "mariadb-install-db failed, see $dir/install.log"
  for _ in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 40000))
    port_in_use "$port" && continue
    mariadbd --no-defaults --datadir="$dir/data" --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
      --port="$port" --bind-address=127.0.0.1 --skip-name-resolve --log-error="$dir/error.log" \
      --innodb-buffer-pool-size=16M --innodb-log-file-size=8M --skip-log-bin --max-connections=200 \
      "${as_root[@]}" </dev/null >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 300); do
      if ! kill -0 "$pid" 2>/dev/null; then
        pid=""
        break
      fi
      if mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot --connect-timeout=2 ping \
        >/dev/null 2>&1 && port_in_use "$port"; then
        return 0
      fi
      sleep 0.1
    done
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    # Most likely another program took the port in between: try another.
    grep -q -i "bind" "$dir/error.log" 2>/dev/null || die "mariadbd did not start, see $dir/error.log"
  done
  die "no free port found for mariadbd"
}

# set_up_instance FOLDER ADMIN_PASSWORD READER_PASSWORD
set_up_instance() {
  local dir="$1" admin="$2" reader="$3"
  mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <<SQL
DROP USER IF EXISTS 'root'@'127.0.0.1', 'root'@'::1', 'root'@'$(hostname)', ''@'localhost', ''@'$(hostname)';
ALTER USER 'root'@'localhost' IDENTIFIED BY '$admin';
CREATE DATABASE rates;
CREATE TABLE rates.irs_bld (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  iPublished TINYINT NOT NULL DEFAULT 0,
  dBuilt DATETIME NULL,
  sNote VARCHAR(255) NULL,
  iAus TINYINT NOT NULL DEFAULT 0,
  K7QAU LONGBLOB NULL,
  iUsa TINYINT NOT NULL DEFAULT 0,
  K7QUS LONGBLOB NULL
);
CREATE USER 'zqt_reader'@'127.0.0.1' IDENTIFIED BY '$reader';
GRANT SELECT ON rates.* TO 'zqt_reader'@'127.0.0.1';
GRANT SELECT ON \`zqt\\_%\`.* TO 'zqt_reader'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
}

write_section() {
  local section="$1" dir="$2" admin="$3" reader="$4"
  cat <<INI
[$section]
Host=127.0.0.1
Port=$port
Socket=$dir/mysqld.sock
Pid=$pid
Database=rates
User=zqt_reader
Password=$reader
AdminUser=root
AdminPassword=$admin
INI
}

start() {
  install_server
  umask 077
  local root
  root=$(mktemp -d "${TMPDIR:-/tmp}/zqt-mariadb.XXXXXX")
  starting="$root"
  local admin reader port pid
  admin=$(rnd)
  reader=$(rnd)
  {
    echo "; A private MariaDB server of the tests (scripts/test-mariadb.sh)."
    echo "[Folder]"
    echo "Path=$root"
  } >"$root/server.ini.tmp"
  local name section
  for name in main stall; do
    start_instance "$root/$name"
    echo "$pid" >>"$root/pids"
    set_up_instance "$root/$name" "$admin" "$reader" >"$root/$name/setup.log" 2>&1 ||
      die "setting up the server failed, see $root/$name/setup.log"
    section=Server
    [ "$name" = stall ] && section=StallServer
    write_section "$section" "$root/$name" "$admin" "$reader" >>"$root/server.ini.tmp"
  done
  mv "$root/server.ini.tmp" "$root/server.ini"
  starting=""
  echo "$root/server.ini"
}

stop() {
  local ini="${1:-${ZQT_TEST_RATES_SERVER:-}}"
  [ -n "$ini" ] || die "stop: no server file given and ZQT_TEST_RATES_SERVER is not set"
  local root
  root=$(dirname "$ini")
  [ -f "$root/pids" ] || die "stop: $root holds no server of this script"
  local p
  while read -r p; do
    [ -n "$p" ] || continue
    # A test that froze the server and died before thawing it must not keep
    # it from shutting down.
    kill -CONT "$p" 2>/dev/null || true
    kill -TERM "$p" 2>/dev/null || true
  done <"$root/pids"
  while read -r p; do
    [ -n "$p" ] || continue
    for _ in $(seq 1 200); do
      kill -0 "$p" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$p" 2>/dev/null || true
  done <"$root/pids"
  case "$root" in
    */zqt-mariadb.*) rm -rf "$root" ;;
    *) die "stop: refusing to remove $root" ;;
  esac
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:-}" ;;
  *) die "usage: $0 start | stop [server.ini]" ;;
esac
