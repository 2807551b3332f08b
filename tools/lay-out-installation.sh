#!/usr/bin/env bash
# Lays out a working installation from a build tree.
#   lay-out-installation.sh <build folder> <installation folder>
# <inst>/            root programs (restorer, program updater), NOVOS/, BACKUP/
# <inst>/Sistema/    the other programs, lib/, bpl/, FERROLO.INI, firebird/ (engine root),
#                    DB/QUILLOTRA.FDB and the exchange folders Envio, Retorno, Cadastro, Relat, Recebidos
set -euo pipefail
build=$(cd "$1" && pwd)
inst=$2
mkdir -p "$inst"
inst=$(cd "$inst" && pwd)
dist=$build/dist
sis=$inst/Sistema
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$sis/lib" "$sis/bpl" "$sis/DB" "$sis/Backup" "$inst/NOVOS" "$inst/BACKUP"
for d in Envio Retorno Cadastro Relat Recebidos; do mkdir -p "$sis/$d"; done

# Programs: the root holds the program updater; the restorer goes where DIR0 points (below).
for f in "$dist"/*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  case "$(basename "$f")" in
    Atualizador) cp -f "$f" "$inst/" ;;
    Restaurador) ;;
    q_devinstall) ;;
    *) cp -f "$f" "$sis/" ;;
  esac
done
cp -f "$dist"/lib/*.so* "$sis/lib/" 2>/dev/null || true
cp -f "$dist"/bpl/*.Bpl "$sis/bpl/" 2>/dev/null || true

# Engine root: external tables only in the exchange folders and the database folder.
bash "$here/make-firebird-root.sh" "$sis/firebird" /usr/lib/x86_64-linux-gnu/firebird/3.0 \
  "$sis/Recebidos" "$sis/Retorno" "$sis/DB"

# The database at the current schema, from the build's reference copy.
if [ -f "$build/refdb/QUILLOTRA.FDB" ] && [ ! -f "$sis/DB/QUILLOTRA.FDB" ]; then
  cp "$build/refdb/QUILLOTRA.FDB" "$sis/DB/QUILLOTRA.FDB"
  chmod 0640 "$sis/DB/QUILLOTRA.FDB"
  if [ -f "$build/refdb/QUILLOTRA.zip" ]; then
    # The zipped copy holds the same data: the database's mode.
    cp -f "$build/refdb/QUILLOTRA.zip" "$sis/DB/QUILLOTRADB.ZIP"
    chmod 0640 "$sis/DB/QUILLOTRADB.ZIP"
  fi
fi

# FERROLO.INI: the installation's keys; keys already present are kept.
if [ -x "$dist/q_devinstall" ]; then
  "$dist/q_devinstall" "$inst"
fi
# The restorer, when the build has one, in every folder a DIR0 key of FERROLO.INI names
# (the communication client starts it there); the installation root when none does.
if [ -x "$dist/Restaurador" ]; then
  ini=$(find "$sis" -maxdepth 1 -iname ferrolo.ini | head -n 1)
  placed=0
  if [ -n "$ini" ]; then
    while IFS= read -r d0; do
      d0=${d0//\\//}
      [ -n "$d0" ] && [ -d "$d0" ] || continue
      cp -f "$dist/Restaurador" "${d0%/}/Restaurador"
      placed=1
    done < <(tr -d '\r' < "$ini" | sed -n 's/^[[:space:]]*[Dd][Ii][Rr]0[[:space:]]*=[[:space:]]*//p' | sort -u)
  fi
  [ "$placed" = 1 ] || cp -f "$dist/Restaurador" "$inst/Restaurador"
fi
echo "Installation laid out in $inst"
