#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build for a while each on its seed corpus, one after the
# other, each in a scratch folder of its own (some readers write Log.txt into the working
# folder).
#   tools/run_fuzzers.sh BUILD_DIR [SECONDS] [TARGET...]
# Without target names every target runs except the slow ones (SLOW below), which run
# when named or with FUZZ_SLOW=1. Each input has a time limit (FUZZ_TIMEOUT seconds, 10
# unless set; the mesh importer's helper may take 5 s itself) and a memory limit
# (FUZZ_RSS_MB, 2048). An input that crashes, leaks, runs past its time or memory limit is
# kept in BUILD_DIR/fuzz-artifacts/; the script goes on with the next target and ends
# with status 1.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=$(cd "$1" && pwd)
seconds=${2:-20}
timeout=${FUZZ_TIMEOUT:-10}
rss_mb=${FUZZ_RSS_MB:-2048}
shift; [ $# -gt 0 ] && shift
SLOW=" mesh_import "

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$dir/fuzz_$name"); done
else
  for target in "$dir"/fuzz_*; do
    name=${target##*/fuzz_}
    [[ "$SLOW" == *" $name "* && "${FUZZ_SLOW:-0}" != 1 ]] && continue
    targets+=("$target")
  done
fi

# Where UndefinedBehaviorSanitizer stops a target (the build never recovers), say where.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

artifacts=$dir/fuzz-artifacts
mkdir -p "$artifacts"
failed=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || { echo "no fuzz target $target" >&2; failed=1; continue; }
  name=${target##*/fuzz_}
  work=$(mktemp -d)
  mkdir "$work/corpus"
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name"/. "$work/corpus"/
  echo "fuzzing $name for ${seconds}s"
  (cd "$work" && "$target" -max_total_time="$seconds" -timeout="$timeout" \
      -rss_limit_mb="$rss_mb" -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$work/corpus" > "$work/out.txt" 2>&1)
  status=$?
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb|^==[0-9]+==ERROR|^SUMMARY" "$work/out.txt"
  if [ $status -ne 0 ]; then
    echo "fuzz target $name found a problem (status $status); inputs in $artifacts:" >&2
    ls "$artifacts" | grep "^$name-" >&2
    tail -n 60 "$work/out.txt" >&2
    failed=1
  fi
  rm -rf "$work"
done
exit $failed
