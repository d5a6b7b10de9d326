#!/usr/bin/env bash
# Compares two folders of pictures written by `level_frame_bench --shots=DIR`, pixel by
# pixel: one line per level with the pixels that differ; exits 1 when any picture differs
# or is missing.
#   scripts/compare-shots.sh BEFORE_DIR AFTER_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BEFORE_DIR AFTER_DIR" >&2; exit 2; }
header=15  # "P6\n800 600\n255\n"
status=0
for before in "$1"/*.ppm; do
  name=$(basename "$before")
  after="$2/$name"
  if [ ! -f "$after" ]; then
    echo "$name: missing in $2"
    status=1
    continue
  fi
  differing=$( (cmp -l "$before" "$after" || true) | awk -v h="$header" '{ print int(($1 - 1 - h) / 3) }' | sort -u | wc -l)
  echo "$name: $differing pixels differ"
  [ "$differing" -eq 0 ] || status=1
done
exit $status
