#!/usr/bin/env bash
# Installs the dependencies, builds the whole test suite into build/ with the address and
# undefined-behaviour sanitizers, runs it, then fuzzes every file parser briefly with
# libFuzzer (a clang build in build/fuzz). Exits non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Asan
status=0
ctest --test-dir "$root/build" -C Asan --output-on-failure -j "$jobs" || status=1

cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Asan \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZR_LIBFUZZER=ON >/dev/null
if cmake --build "$root/build/fuzz"; then
  ctest --test-dir "$root/build/fuzz" -L fuzz --output-on-failure -j "$jobs" || status=1
else
  status=1
fi
exit $status
