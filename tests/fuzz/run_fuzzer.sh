#!/usr/bin/env bash
# Fuzzes one target from a scratch copy of its committed corpus, under a 256 MB ceiling;
# ASan's quarantine is held to 32 MB so that the ceiling measures what the code holds.
#   run_fuzzer.sh TARGET CORPUS runs N      the test command's brief run: the corpus replayed,
#                                           then N inputs from a fixed seed, alike on every run
#   run_fuzzer.sh TARGET CORPUS seconds N   a campaign of N seconds from a random seed; the
#                                           units it fails on are kept in the current folder,
#                                           to be added to the corpus once mended
set -euo pipefail
target=$(realpath "$1") corpus=$2 mode=$3 count=$4
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"
# One rasteriser thread in Mesa's software GL: its memory would otherwise grow with the
# machine's cores and measure the machine, not the code.
export LP_NUM_THREADS=1
limits=(-timeout=10 -rss_limit_mb=256)
case $mode in
  runs)
    units=$(find "$corpus" -type f | wc -l)
    limits+=(-seed=1 -runs=$((units + count)))
    ;;
  seconds)
    limits+=(-max_total_time="$count" -artifact_prefix="$PWD/")
    ;;
  *)
    echo "usage: $0 TARGET CORPUS runs|seconds N" >&2
    exit 2
    ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$corpus"/. "$work"/
cd "$work"
"$target" "${limits[@]}" "$work"
