#!/usr/bin/env bash
# Installs what is missing, builds, lays out a working installation and
# starts the system.   ./run.sh [installation folder]
# Builds only what the installation holds (target q_installed); JOBS sets the
# parallel build jobs (all cores by default).
set -euo pipefail
Q_ROOT=$(cd "$(dirname "$0")" && pwd)
export Q_ROOT
. "$Q_ROOT/tools/deps.sh"
q_install_deps
BUILD_DIR=${BUILD_DIR:-$Q_ROOT/build}
q_build "$BUILD_DIR" --target q_installed
INSTALL_DIR=${1:-$Q_ROOT/install}
bash "$Q_ROOT/tools/lay-out-installation.sh" "$BUILD_DIR" "$INSTALL_DIR"
exec bash "$Q_ROOT/tools/start-installation.sh" "$INSTALL_DIR"
