#!/usr/bin/env bash
# Fuzzes one target for a few seconds, starting from a scratch copy of its committed corpus.
set -euo pipefail
target=$1 corpus=$2 seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$corpus"/. "$work"/
cd "$work"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$work"
