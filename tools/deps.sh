#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need,
# only when one of them is missing. Sourced by run.sh and test.sh.
q_packages=(
  g++ cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev
  libfbclient2 firebird3.0-server-core firebird3.0-utils firebird-dev
  firebird3.0-server
  libquazip1-qt6-dev libcrypto++-dev zlib1g-dev
  zip unzip xauth xvfb fonts-dejavu-core poppler-utils
  # Qt's own texts in Portuguese; Tahoma for the screens, Arial's metrics
  # (Liberation Sans) for the reports.
  qt6-translations-l10n fonts-wine fonts-liberation
)

# Only tools/fuzz.sh needs these.
q_fuzz_packages=(clang libclang-rt-14-dev)

# q_install_deps [package...]: the given packages, the build's by default.
q_install_deps() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${q_packages[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# Parallel jobs for builds and tests: JOBS, all cores by default.
q_jobs() {
  echo "${JOBS:-$(nproc)}"
}

# q_build <build folder> [cmake options...] [--target <target>...]
q_build() {
  # The compiler cache sees paths relative to the project root and leaves the
  # build folder out of its hash, so a clean clone elsewhere reuses it.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$Q_ROOT}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  local build_dir=$1
  shift
  local opts=() targets=()
  while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then
      shift
      targets=("$@")
      break
    fi
    opts+=("$1")
    shift
  done
  cmake -S "$Q_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${opts[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$build_dir" -j "$(q_jobs)" --target "${targets[@]}"
  else
    cmake --build "$build_dir" -j "$(q_jobs)"
  fi
}
