#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the game need.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libode-dev libbullet-dev
  libsdl2-dev libx11-dev libxft-dev libgl1-mesa-dev libgl1-mesa-dri libegl-mesa0 libegl1-mesa-dev
  libopenal-dev libfluidsynth-dev timgm6mb-soundfont
  libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev libstb-dev libfreetype-dev
  libcurl4-openssl-dev fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick openbox strace
)

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_if_needed apt-get update
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
