#!/usr/bin/env bash
# Lays out a configuration root for the embedded Firebird engine.
#   make-firebird-root.sh <root> <system firebird folder> <external-table folder>...
# The engine finds WIN1252 only when intl/ is a real folder holding copies of
# libfbintl.so and fbintl.conf; plugins and messages may be links.
set -euo pipefail
root=$1; sys=$2; shift 2
[ -f "$sys/plugins/libEngine12.so" ] || { echo "Firebird engine plugin missing under $sys/plugins" >&2; exit 1; }
mkdir -p "$root/intl"
for f in plugins firebird.msg plugins.conf; do
  ln -sfn "$sys/$f" "$root/$f"
done
cp -fL "$sys/intl/libfbintl.so" "$root/intl/libfbintl.so"
cp -fL "$sys/intl/fbintl.conf" "$root/intl/fbintl.conf"
folders=$(IFS=';'; echo "$*")
cat > "$root/firebird.conf.tmp" <<CONF
# Generated: embedded engine of this installation.
ServerMode = SuperClassic
# A DATABASE of host:/path reaches a Firebird server; a file path the engine.
Providers = Remote, Engine12
ExternalFileAccess = Restrict $folders
# The product search walks the price list in description order with its price
# and stock links: about 1 100 pages per 30 000 products must stay cached, or
# every search reads them again (2048 pages held one catalogue, not four).
DefaultDbCachePages = 8192
CONF
mv -f "$root/firebird.conf.tmp" "$root/firebird.conf"
