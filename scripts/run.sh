#!/usr/bin/env bash
# Installs the dependencies, builds the game into build/ and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release
exec "$root/build/bin/Release/VaskDrift" "$@"
