#!/usr/bin/env bash
# Installs the dependencies, builds the game and its data into build/ and starts it. The
# tests and benchmarks are left to scripts/test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release VaskDrift game_data
exec "$root/build/bin/Release/VaskDrift" "$@"
