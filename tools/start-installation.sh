#!/usr/bin/env bash
# Starts the system from an installation folder: the main program when it
# exists, otherwise reports what the installation holds.
set -euo pipefail
inst=$(cd "$1" && pwd)
sis=$inst/Sistema
export FIREBIRD=$sis/firebird
if [ -x "$sis/Quillotra" ]; then
  cd "$sis"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: starting under Xvfb" >&2
    exec xvfb-run -a ./Quillotra "${@:2}"
  fi
  exec ./Quillotra "${@:2}"
fi
echo "The main program is not built yet. The installation in $inst holds:"
ls -1 "$sis" | sed 's/^/  /'
