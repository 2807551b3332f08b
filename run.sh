#!/usr/bin/env bash
# Installs what is missing, builds, lays out a working installation and
# starts the system.   ./run.sh [--sem-distribuidor] [installation folder]
# Builds only what the installation holds (target q_installed); JOBS sets the
# parallel build jobs (all cores by default). For a try-out it also starts a
# stand-in distributor on a loopback port, serving the generated catalogue,
# and points the installation at it (never part of an installation);
# --sem-distribuidor leaves it out.
set -euo pipefail
Q_ROOT=$(cd "$(dirname "$0")" && pwd)
export Q_ROOT
distribuidor=1
args=()
for a in "$@"; do
  if [ "$a" = --sem-distribuidor ]; then distribuidor=0; else args+=("$a"); fi
done
. "$Q_ROOT/tools/deps.sh"
q_install_deps
BUILD_DIR=${BUILD_DIR:-$Q_ROOT/build}
if [ $distribuidor -eq 1 ]; then
  q_build "$BUILD_DIR" --target q_installed q_distribuidor q_catalogo
else
  q_build "$BUILD_DIR" --target q_installed
fi
INSTALL_DIR=${args[0]:-$Q_ROOT/install}
bash "$Q_ROOT/tools/lay-out-installation.sh" "$BUILD_DIR" "$INSTALL_DIR"
if [ $distribuidor -eq 0 ]; then
  exec bash "$Q_ROOT/tools/start-installation.sh" "$INSTALL_DIR"
fi

# The generated catalogue as the distributor sends it: text load files
# (kind 0) and the whole database with its (empty) rules script (kind 1).
servidor=$BUILD_DIR/distribuidor
mkdir -p "$servidor/carga-externa" "$servidor/recebidos"
if [ ! -f "$servidor/carga-externa/QUILLOTRA.FDB" ] ||
   [ "$BUILD_DIR/fixture/catalogo/CATALOGO.FDB" -nt "$servidor/carga-externa/QUILLOTRA.FDB" ]; then
  cp -f "$BUILD_DIR/fixture/catalogo/CATALOGO.FDB" "$servidor/carga-externa/QUILLOTRA.FDB"
fi
: > "$servidor/carga-externa/QUILLOTRA.SQL"
log=$servidor/distribuidor.log
# Orders are answered on the next connection; the answer's files are written
# where the build's engine configuration allows external files.
FIREBIRD=$BUILD_DIR/firebird "$BUILD_DIR/testbin/q_distribuidor" --porta "${Q_DISTRIBUIDOR_PORTA:-0}" \
  --carga-texto "$BUILD_DIR/fixture/catalogo/carga" --carga-externa "$servidor/carga-externa" \
  --recebidos "$servidor/recebidos" \
  --respostas "$BUILD_DIR/refdb/QUILLOTRA.FDB" "$BUILD_DIR/firebird/ext/distribuidor" > "$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM HUP
porta=
for _ in $(seq 50); do
  porta=$(sed -n 's/^q_distribuidor: listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")
  [ -n "$porta" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$porta" ]; then
  cat "$log" >&2
  echo "The stand-in distributor did not start" >&2
  exit 1
fi
"$BUILD_DIR/dist/q_devinstall" "$INSTALL_DIR" SORVANENET --distribuidor "$porta"
echo "Stand-in distributor on 127.0.0.1:$porta (log: $log); \"Conectar\" brings the catalogue."
bash "$Q_ROOT/tools/start-installation.sh" "$INSTALL_DIR"
