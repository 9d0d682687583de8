#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while on its seed corpus.
#   tools/run_fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
seconds=${2:-20}
for target in "$dir"/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  corpus=fuzz/corpus/$name
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$work" 2>&1 | grep -E "stat::number_of_executed_units|ERROR|SUMMARY" || true
  # A crash leaves its input behind and a non-zero status on a rerun of that input.
  if ls crash-* leak-* timeout-* > /dev/null 2>&1; then
    echo "fuzz target $name found a problem:" >&2
    ls crash-* leak-* timeout-* >&2
    exit 1
  fi
  rm -rf "$work"
done
