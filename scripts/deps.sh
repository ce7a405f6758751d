#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only
# those that are missing. Sourced by run.sh and test.sh. xdg-utils gives the
# desktop its opener (xdg-open), without which help pages, web pages and
# reports cannot be opened from the program.
zqt_install_deps() {
  local pkgs=(cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libgl-dev
    zlib1g-dev libssl-dev libmariadb-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    poppler-utils fonts-liberation2 clang clang-format libclang-rt-14-dev xvfb xauth xdg-utils "$@")
  local missing=()
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}
