#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need,
# only when one of them is missing. Sourced by run.sh and test.sh.
q_packages=(
  g++ cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev
  libfbclient2 firebird3.0-server-core firebird3.0-utils firebird-dev
  libquazip1-qt6-dev libcrypto++-dev zlib1g-dev
  zip unzip xauth xvfb fonts-dejavu-core
)

q_install_deps() {
  local missing=()
  local p
  for p in "${q_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

q_build() {
  local build_dir=$1
  local jobs
  jobs=$(nproc)
  cmake -S "$Q_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_dir" -j "$jobs"
}
