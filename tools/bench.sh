#!/bin/sh
# Every performance measure of the game in one run: builds the benchmarks (build-bench/,
# or $PELLIX_BENCH_BUILD) and prints
#   1. one play frame, headless, on the full board (1000 objects) and on a board of 100
#      (Google Benchmark, bench/play_frame.cpp), and their ratio;
#   2. one editor frame on the full board with a rubber band open (bench/editor_frame.cpp);
#   3. heap allocations inside frames: play, editor, menus, info panel
#      (bench/frame_allocations.cpp; fails when a frame allocates);
#   4. start-up to the first game frame with the shipped content (the whole process with
#      --frames 1: start-up, one frame, shut-down), headless and with the offscreen GL
#      driver, the median of several runs;
#   5. rendered frames per second at 800 x 600 with the offscreen GL driver: main menu,
#      an empty board, the densest shipped board and the full board in play
#      (bench/render_frames.cpp);
#   6. peak memory (maximum resident set) of a headless run of 5000 frames over the
#      shipped content (the seeded scenario of tests/data/perf/input.txt).
# The benchmarks share the machine with whatever else runs: each figure is the best
# (lowest) of several runs, and the frame benchmarks run pinned to one processor when
# taskset is there.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${PELLIX_BENCH_BUILD:-$root/build-bench}
runs=${PELLIX_BENCH_RUNS:-3}
jobs=$(nproc 2>/dev/null || echo 4)

cmake -S "$root" -B "$build" -G "Unix Makefiles" -DPELLIX_BENCH=ON -DPELLIX_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target pellix bench_play_frame bench_editor_frame bench_frame_allocations \
  bench_render_frames >/dev/null

pin=""
if command -v taskset >/dev/null 2>&1; then pin="taskset -c $((jobs > 2 ? 2 : 0))"; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pellix-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The lowest of the numbers on standard input.
lowest() { sort -g | head -n 1; }
# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# The median time of a Google Benchmark, in microseconds, from one run of a program.
bench_median() {
  # $1 program, $2 benchmark name
  $pin "$1" --benchmark_filter="^$2/" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$2/repeats:5_median\"" '$1 == name { print $3 }'
}

echo "== 1. play frame, headless (microseconds, median of 5 repetitions, best of $runs runs)"
full=$(for i in $(seq "$runs"); do bench_median "$build/bench_play_frame" PlayFrame/1000; done | lowest)
small=$(for i in $(seq "$runs"); do bench_median "$build/bench_play_frame" PlayFrame/100; done | lowest)
echo "full board (1000 objects): $full us"
echo "board of 100 objects:      $small us"
awk -v f="$full" -v s="$small" 'BEGIN { printf "ratio 1000 / 100:          %.2f\n", f / s }'

echo "== 2. editor frame, full board, rubber band open (microseconds)"
editor=$(for i in $(seq "$runs"); do bench_median "$build/bench_editor_frame" EditorFrame/1000/RubberBand; done | lowest)
echo "editor frame: $editor us"

echo "== 3. heap allocations inside frames"
status=0
"$build/bench_frame_allocations" 2>"$work/allocations.txt" || {
  cat "$work/allocations.txt" >&2
  echo "frames allocated" >&2
  status=1
}

echo "== 4. start-up to the first game frame, shipped content (ms, median of 7 runs)"
cp -r "$root/assets" "$work/content"
startup() {
  # $1 extra environment for the run, $2 options
  for i in $(seq 7); do
    t0=$(now_ms)
    (cd "$work/content" && env $1 "$build/pellix" $2 --frames 1 >/dev/null 2>&1)
    t1=$(now_ms)
    echo $((t1 - t0))
  done | median
}
echo "headless:       $(startup "" --headless) ms"
echo "offscreen GL:   $(startup SDL_VIDEODRIVER=offscreen "") ms"

echo "== 5. rendered frames at 800 x 600, offscreen GL (best of $runs runs by the full board)"
best=""
for i in $(seq "$runs"); do
  SDL_VIDEODRIVER=offscreen "$build/bench_render_frames" >"$work/frames.txt" 2>&1 || true
  m=$(awk '/^full board in play/ { print $8 }' "$work/frames.txt")
  if [ -z "$best" ] || awk -v a="$m" -v b="$best" 'BEGIN { exit !(a < b) }'; then
    best=$m
    cp "$work/frames.txt" "$work/best.txt"
  fi
done
cat "$work/best.txt"

echo "== 6. peak memory of a headless run of 5000 frames (maximum resident set)"
rm -rf "$work/content" && cp -r "$root/assets" "$work/content"
(cd "$work/content" && /usr/bin/time -f "%M" -o "$work/rss.txt" "$build/pellix" --headless --fps 60 --seed 7 \
  --frames 5000 --input "$root/tests/data/perf/input.txt" >/dev/null 2>&1)
awk '{ printf "maximum resident set: %.1f MB\n", $1 / 1024 }' "$work/rss.txt"
exit $status
