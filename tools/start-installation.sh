#!/usr/bin/env bash
# Starts the system from an installation folder: the main program when it
# exists, otherwise reports what the installation holds.
set -euo pipefail
inst=$(cd "$1" && pwd)
sis=$inst/Sistema
export FIREBIRD=$sis/firebird
run() {
  cd "$sis"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: starting under Xvfb" >&2
    exec xvfb-run -a "$@"
  fi
  exec "$@"
}
if [ -x "$sis/Quillotra" ]; then
  # The main program appends its versions to VersoesArq.txt, which the
  # program updater makes; an installation laid out from a build has none.
  if [ -z "$(find "$sis" -maxdepth 1 -iname VersoesArq.txt)" ]; then
    : > "$sis/VersoesArq.txt"
  fi
  run ./Quillotra "${@:2}"
fi
# Until the main program exists, the communication client is what runs on
# its own: interactive mode, with the installation's configuration.
if [ -x "$sis/Main" ]; then
  edition=$(sed -n 's/^\[\(.*\)\]\r\?$/\1/p' "$sis/FERROLO.INI" | grep -v -E '^(SORVANE|RUNTIME|QUILLOTRA|ATUALIZAR)$' | head -n 1)
  run ./Main -servico=nao "-ini=$sis/FERROLO.INI" "-company=$edition"
fi
echo "Nothing to start yet. The installation in $inst holds:"
ls -1 "$sis" | sed 's/^/  /'
