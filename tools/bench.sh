#!/bin/sh
# Every performance measure of the game in one run, ending with a summary that names each
# figure absolute (with its unit) or a ratio, beside its goal:
#   1. one play frame, headless, on the full board (1000 objects) and on a board of 100
#      (Google Benchmark, bench/play_frame.cpp), their ratio and the full board over 40 us;
#   2. one editor frame on the full board with a rubber band open (bench/editor_frame.cpp);
#   3. heap allocations inside frames: play, editor, menus, info panel
#      (bench/frame_allocations.cpp; the run exits with 1 when a frame allocates);
#   4. start-up to the first game frame with the shipped content (the whole process with
#      --frames 1), headless and with the offscreen GL driver, the median of 7 runs;
#   5. the game rendered unpaced with the offscreen GL driver at 800 x 600 and 1024 x 768:
#      main menu, an empty board, the densest shipped board (counted when it runs) and the
#      full board of 1000 objects (bench/render_frames.cpp), frames a second and CPU time a
#      frame (user + system of the process, every thread of the driver included), each
#      beside the GL floor program run just before it (bench/gl_floor.cpp: one full-screen
#      textured quad; 1000 boxes in one draw over it) and the game's ratio over the floor;
#   6. peak memory (maximum resident set) of a headless run of 5000 frames over the
#      shipped content (the seeded scenario of tests/data/perf/input.txt);
#   7. the game paced to 60 fps by its own clock, shipped settings: cores used (CPU seconds
#      over wall seconds) in the menu and in play;
#   8. beside Briquolo (a 3D OpenGL brick game of Debian, /usr/games/briquolo), both in an
#      X window under Xvfb of the same size: unpaced frames a second and CPU time a frame on
#      Briquolo's first level and on our densest shipped board, start-up to the first and
#      the tenth presented frame and peak memory with GL. Frames are counted from outside by
#      a preloaded swap counter (bench/swap_counter.c), for both games alike; Briquolo is
#      driven with xdotool. Skipped, with a line saying so, when Briquolo, Xvfb or xdotool
#      is missing;
#   9. as a player runs it (tools/bench_player.sh): the real program started with the menu,
#      New Game clicked through --input, on a content copy holding only the densest shipped
#      board, in an X window at 800 x 600, 1024 x 768 and 1920 x 1080, paced as played and
#      unpaced with --fps 60 apart, beside Briquolo with the same swap counter: frames a
#      second, CPU a frame, page faults a frame and peak memory, and ours over Briquolo's.
#
#   tools/bench.sh                    measures the tree that holds this script
#   tools/bench.sh --compare TREE     measures TREE and this tree in the same run, section
#                                     by section, and prints this tree over TREE
# PELLIX_BENCH_ROOT=TREE measures another tree in place of this one. A tree other than this
# one is copied (without its build folders) under build-bench-trees/ with this tree's bench/
# and tools/copy_shipped.sh laid over it, so both are measured by the same benchmark
# programs; nothing is written into it. PELLIX_BENCH_BUILD is this tree's build folder (build-bench/), PELLIX_BENCH_RUNS
# the runs of the frame benchmarks of 1 and 2 (3), PELLIX_BENCH_FRAMES the frames of each
# rendered phase (200), PELLIX_BENCH_JOBS the build's jobs, PELLIX_BENCH_SHOTS=DIR keeps a
# picture of Briquolo's level as it was measured (needs ImageMagick's import),
# PELLIX_BENCH_PLAYS the runs of each program at each size in 9 (3), PELLIX_BENCH_SECTIONS
# the sections to run ("5 9"; all of them when unset).
#
# The machine is shared with whatever else runs: the frame benchmarks keep the best of
# their runs, pinned to one processor when taskset is there; the CPU time a frame is
# steadier than the frame rate, and ratios taken in one run (game over floor, one tree over
# the other, us over Briquolo) are steadier still.
set -eu

self=$(cd "$(dirname "$0")/.." && pwd)
runs=${PELLIX_BENCH_RUNS:-3}
phase_frames=${PELLIX_BENCH_FRAMES:-200}
jobs=${PELLIX_BENCH_JOBS:-$(nproc 2>/dev/null || echo 4)}
other=""
if [ "${1:-}" = "--compare" ] && [ -n "${2:-}" ]; then
  other=$(cd "$2" && pwd)
elif [ $# -gt 0 ]; then
  echo "usage: tools/bench.sh [--compare TREE]" >&2
  exit 2
fi
root=$(cd "${PELLIX_BENCH_ROOT:-$self}" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/pellix-bench-XXXXXX")
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

. "$self/tools/bench_lib.sh"
. "$self/tools/bench_player.sh"

# ---- the trees and their builds
self_build=${PELLIX_BENCH_BUILD:-$self/build-bench}
echo "== building the benchmarks"
build_tree "$self" "$self_build" || {
  echo "this tree does not build" >&2
  exit 1
}
floor=$self_build/bench_gl_floor
shim=$self_build/libbench_swap_counter.so
trees=""
for tree in $other $root; do
  tag=$(tree_tag "$tree")
  if [ "$tree" = "$self" ]; then
    echo "$tag $self $self_build" >>"$work/trees"
  else
    copy=$self/build-bench-trees/$tag
    copy_tree "$tree" "$copy/source"
    build_tree "$copy/source" "$copy/build" || echo "$tag: this tree's benchmarks do not build against it" >&2
    echo "$tag $copy/source $copy/build" >>"$work/trees"
  fi
  trees="$trees $tag"
done
for tag in $trees; do echo "$tag: $(tree_field "$tag" 2)"; done

pin=""
if command -v taskset >/dev/null 2>&1; then pin="taskset -c $((jobs > 2 ? 2 : 0))"; fi

# Whether section $1 is to run.
wanted() { [ -z "${PELLIX_BENCH_SECTIONS:-}" ] || echo " $PELLIX_BENCH_SECTIONS " | grep -q " $1 "; }

status=0
if wanted 1; then section_play_frames; fi
if wanted 2; then section_editor_frame; fi
if wanted 3; then section_allocations || status=1; fi
if wanted 4; then section_startup; fi
if wanted 5; then section_rendered_frames; fi
if wanted 6; then section_peak_memory; fi
if wanted 7; then section_paced; fi
if wanted 8; then section_beside_briquolo; fi
if wanted 9; then section_as_played; fi
print_summary
exit $status
