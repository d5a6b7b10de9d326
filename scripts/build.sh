#!/usr/bin/env bash
# Configures build/ (every configuration in one tree) and builds one configuration.
# Usage: scripts/build.sh [Release|Asan|Debug] [targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-Release}
shift || true
if [ ! -f "$root/build/build.ninja" ]; then
  cmake -S "$root" -B "$root/build" -G "Ninja Multi-Config"
fi
cmake --build "$root/build" --config "$config" ${1:+--target "$@"}
