#!/usr/bin/env bash
# Installs the dependencies, builds the game into build/ and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release
game="$root/build/bin/Release/VaskDrift"
if [ -x "$game" ]; then
  exec "$game" "$@"
fi
echo "Built build/ (Release). The game's program is not part of this build yet; the libraries, tools and tests are."
