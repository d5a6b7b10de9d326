#!/usr/bin/env bash
# Fuzzes one target from a scratch copy of its committed corpus, under a memory ceiling of
# RSS_MB (256 MB when not given); ASan's quarantine is held to 32 MB so that the ceiling
# measures what the code holds.
#   run_fuzzer.sh TARGET CORPUS runs N [RSS_MB]      the test command's brief run: the corpus
#                                                    replayed, then N inputs from a fixed seed
#   run_fuzzer.sh TARGET CORPUS seconds N [RSS_MB]   a campaign of N seconds from a random
#                                                    seed; the units it fails on are kept in
#                                                    the current folder, to be added to the
#                                                    corpus once mended
set -euo pipefail
target=$(realpath "$1") corpus=$2 mode=$3 count=$4 ceiling=${5:-256}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"
# One rasteriser thread in Mesa's software GL: its memory would otherwise grow with the
# machine's cores and measure the machine, not the code.
export LP_NUM_THREADS=1
limits=(-timeout=10 -rss_limit_mb="$ceiling")
case $mode in
  runs)
    units=$(find "$corpus" -type f | wc -l)
    limits+=(-seed=1 -runs=$((units + count)))
    ;;
  seconds)
    limits+=(-max_total_time="$count" -artifact_prefix="$PWD/")
    ;;
  *)
    echo "usage: $0 TARGET CORPUS runs|seconds N [RSS_MB]" >&2
    exit 2
    ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$corpus"/. "$work"/
cd "$work"
"$target" "${limits[@]}" "$work"
