#!/usr/bin/env bash
# Builds every libFuzzer target with clang into build-fuzz/ and runs each for
# the given number of seconds (60 by default).   tools/fuzz.sh [seconds]
# A target starts from its seeds in tests/fuzz/corpus/<target>/ (with the
# dictionary tests/fuzz/dict/<target>.dict when there is one); its corpus
# grows in build-fuzz/corpus/<target>. A crash leaves its input in
# build-fuzz/crashes/ and makes the script fail. At the end each target's
# coverage (libFuzzer's last "cov:" figure) is printed.
set -euo pipefail
Q_ROOT=$(cd "$(dirname "$0")/.." && pwd)
export Q_ROOT
. "$Q_ROOT/tools/deps.sh"
seconds=${1:-60}
q_install_deps
q_install_deps "${q_fuzz_packages[@]}"
BUILD_DIR=${BUILD_DIR:-$Q_ROOT/build-fuzz}
CC=clang CXX=clang++ cmake -S "$Q_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQ_FUZZ=ON >/dev/null
mapfile -t targets < <(ninja -C "$BUILD_DIR" -t targets all | sed -n 's/^\(fuzz_[a-z0-9_]*\): phony$/\1/p' | grep -v '_autogen' | sort -u)
[ ${#targets[@]} -gt 0 ] || { echo "No fuzz targets" >&2; exit 1; }
q_build "$BUILD_DIR" -DQ_FUZZ=ON --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen FIREBIRD=$BUILD_DIR/firebird
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$BUILD_DIR/crashes"
failed=()
coverage=()
for t in "${targets[@]}"; do
  corpus=$BUILD_DIR/corpus/$t
  seeds=$Q_ROOT/tests/fuzz/corpus/$t
  dict=$Q_ROOT/tests/fuzz/dict/$t.dict
  mkdir -p "$corpus"
  inputs=("$corpus")
  if [ -d "$seeds" ]; then
    inputs+=("$seeds")
  else
    echo "warning: $t has no seeds in $seeds" >&2
  fi
  options=()
  [ -f "$dict" ] && options+=(-dict="$dict")
  echo "== $t (${seconds}s)"
  log=$BUILD_DIR/crashes/$t.log
  if ! "$BUILD_DIR/testbin/$t" "${inputs[@]}" "${options[@]}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$BUILD_DIR/crashes/$t-" -print_final_stats=1 >"$log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$log"
  else
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  fi
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2)
  coverage+=("$(printf '%-24s %s' "$t" "${cov:-?}")")
done
echo "== coverage (edges reached)"
printf '%s\n' "${coverage[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]} (inputs and logs in $BUILD_DIR/crashes)" >&2
  exit 1
fi
echo "Every fuzz target ran ${seconds}s without a failure."
