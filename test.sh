#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh [--sanitize] [ctest arguments...]
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the same suite there. JOBS sets the parallel jobs
# of the build and of ctest (all cores by default).
set -euo pipefail
Q_ROOT=$(cd "$(dirname "$0")" && pwd)
export Q_ROOT
. "$Q_ROOT/tools/deps.sh"
q_install_deps

sanitize=0
args=()
for a in "$@"; do
  if [ "$a" = --sanitize ]; then sanitize=1; else args+=("$a"); fi
done

opts=()
if [ $sanitize -eq 1 ]; then
  BUILD_DIR=${BUILD_DIR:-$Q_ROOT/build-sanitize}
  opts=(-DQ_SANITIZE=ON)
  # The build runs some of its own programs (the reference database), so the
  # options hold for the build too. The embedded engine's own leaks are
  # suppressed; ours are not.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:check_initialization_order=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$Q_ROOT/cmake/lsan-suppressions.txt:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
BUILD_DIR=${BUILD_DIR:-$Q_ROOT/build}
q_build "$BUILD_DIR" "${opts[@]}"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(q_jobs)" --timeout 600 "${args[@]}"
