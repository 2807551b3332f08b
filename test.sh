#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
Q_ROOT=$(cd "$(dirname "$0")" && pwd)
export Q_ROOT
. "$Q_ROOT/tools/deps.sh"
q_install_deps
BUILD_DIR=${BUILD_DIR:-$Q_ROOT/build}
q_build "$BUILD_DIR"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
