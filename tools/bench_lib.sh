# The sections of tools/bench.sh, sourced by it (it sets self, work, trees, runs, jobs,
# phase_frames, floor, shim, pin). Every figure is kept as "TAG KEY VALUE" in $work/figures
# for the summary; a section prints what it measured as it goes.

# ---- helpers

# The lowest of the numbers on standard input.
lowest() { sort -g | head -n 1; }
# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
# The number on standard input to one decimal.
round() { awk '{ printf "%.1f\n", $1 }'; }
# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

put() { echo "$1 $2 ${3:-}" >>"$work/figures"; }
get() { awk -v t="$1" -v k="$2" '$1 == t && $2 == k { v = $3 } END { print v }' "$work/figures" 2>/dev/null; }
# A quotient of two figures, empty when one is missing.
quotient() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b != "" && b + 0 != 0) printf "%.2f", a / b }'; }

# A short name for a tree: its folder's name, made unique among the trees of the run.
tree_tag() {
  t=$(basename "$1" | tr -c 'A-Za-z0-9_.\n-' '_')
  while [ -f "$work/trees" ] && awk -v t="$t" '$1 == t { found = 1 } END { exit !found }' "$work/trees"; do
    t="$t-2"
  done
  echo "$t"
}
tree_field() { awk -v t="$1" -v n="$2" '$1 == t { print $n }' "$work/trees"; }

# A copy of a tree's sources without its build folders or history, with this tree's bench/
# and tools/copy_shipped.sh (an older one took the copy, inside this checkout's ignored
# build-bench-trees/, for this checkout and copied no content).
copy_tree() {
  rm -rf "$2"
  mkdir -p "$2"
  (cd "$1" && tar --exclude='./build*' --exclude=./.git -cf - .) | tar -C "$2" -xf -
  rm -rf "$2/bench"
  cp -rp "$self/bench" "$2/bench"
  cp -p "$self/tools/copy_shipped.sh" "$2/tools/copy_shipped.sh"
}

# Builds the program and the benchmarks one by one, so that one that does not build
# against an older tree leaves the others (its figures are then missing).
build_tree() {
  # $1 source, $2 build folder
  mkdir -p "$2"
  log=$2/bench-build.log
  targets="bench_play_frame bench_editor_frame bench_frame_allocations bench_render_frames"
  if [ "$1" = "$self" ]; then targets="$targets bench_gl_floor bench_swap_counter"; fi
  if ! cmake -S "$1" -B "$2" -G "Unix Makefiles" -DPELLIX_BENCH=ON -DPELLIX_TESTS=OFF >"$log" 2>&1 ||
    ! cmake --build "$2" -j"$jobs" --target pellix >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    return 1
  fi
  for t in $targets; do
    cmake --build "$2" -j"$jobs" --target "$t" >>"$log" 2>&1 || echo "$t does not build in $2 (see $log)" >&2
  done
}

# The median time of a Google Benchmark, in microseconds, from one run of a program.
bench_median() {
  # $1 program, $2 benchmark name
  [ -x "$1" ] || return 0
  $pin "$1" --benchmark_filter="^$2/" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$2/repeats:5_median\"" '$1 == name { print $3 }'
}

# A fresh copy of a tree's shipped content to run the game in.
content_of() {
  rm -rf "$work/content"
  if [ -x "$1/tools/copy_shipped.sh" ]; then
    "$1/tools/copy_shipped.sh" "$work/content"
  else
    cp -r "$1/assets" "$work/content"
  fi
}

# ---- 1, 2, 3: the headless frame benchmarks

section_play_frames() {
  echo "== 1. play frame, headless (microseconds, median of 5 repetitions, best of $runs runs)"
  for tag in $trees; do
    b=$(tree_field "$tag" 3)
    full=$(for i in $(seq "$runs"); do bench_median "$b/bench_play_frame" PlayFrame/1000; done | lowest | round)
    small=$(for i in $(seq "$runs"); do bench_median "$b/bench_play_frame" PlayFrame/100; done | lowest | round)
    echo "$tag: full board (1000 objects) $full us, board of 100 objects $small us," \
      "ratio $(quotient "$full" "$small"), full board over 40 us $(quotient "$full" 40)"
    put "$tag" play_full "$full"
    put "$tag" play_small "$small"
    put "$tag" play_scaling "$(quotient "$full" "$small")"
    put "$tag" play_over_goal "$(quotient "$full" 40)"
  done
}

section_editor_frame() {
  echo "== 2. editor frame, full board, rubber band open (microseconds)"
  for tag in $trees; do
    b=$(tree_field "$tag" 3)
    editor=$(for i in $(seq "$runs"); do bench_median "$b/bench_editor_frame" EditorFrame/1000/RubberBand; done |
      lowest | round)
    echo "$tag: editor frame $editor us"
    put "$tag" editor "$editor"
  done
}

# Fails when a frame of this tree (the last one) allocates.
section_allocations() {
  echo "== 3. heap allocations inside frames"
  for tag in $trees; do
    b=$(tree_field "$tag" 3)
    if "$b/bench_frame_allocations" >"$work/allocations.txt" 2>&1; then
      echo "$tag: $(tail -n 1 "$work/allocations.txt")"
      put "$tag" allocations none
    else
      cat "$work/allocations.txt" >&2
      echo "$tag: frames allocated" >&2
      put "$tag" allocations some
    fi
  done
  [ "$(get "$tag" allocations)" = none ]
}

# ---- 4, 6: start-up and peak memory of the program

startup() {
  # $1 program, $2 extra environment, $3 options
  for i in $(seq 7); do
    t0=$(now_ms)
    (cd "$work/content" && env $2 "$1" $3 --frames 1 >/dev/null 2>&1) || true
    t1=$(now_ms)
    echo $((t1 - t0))
  done | median
}

section_startup() {
  echo "== 4. start-up to the first game frame, shipped content (ms, median of 7 runs)"
  for tag in $trees; do
    content_of "$(tree_field "$tag" 2)"
    p=$(tree_field "$tag" 3)/pellix
    headless=$(startup "$p" "" --headless)
    gl=$(startup "$p" SDL_VIDEODRIVER=offscreen "")
    echo "$tag: headless $headless ms, offscreen GL $gl ms"
    put "$tag" start_headless "$headless"
    put "$tag" start_gl "$gl"
  done
}

section_peak_memory() {
  echo "== 6. peak memory of a headless run of 5000 frames (maximum resident set)"
  for tag in $trees; do
    src=$(tree_field "$tag" 2)
    content_of "$src"
    (cd "$work/content" && /usr/bin/time -f "%M" -o "$work/rss.txt" "$(tree_field "$tag" 3)/pellix" --headless \
      --fps 60 --seed 7 --frames 5000 --input "$src/tests/data/perf/input.txt" >/dev/null 2>&1) || true
    mb=$(awk '{ printf "%.1f", $1 / 1024 }' "$work/rss.txt")
    echo "$tag: maximum resident set $mb MB"
    put "$tag" peak_headless "$mb"
  done
}

# ---- 5, 7: the rendered game and its floor

# One bench_render_frames run's figures, kept under a prefix: PREFIX_menu_cpu, _fps, ...
keep_rendered() {
  # $1 tag, $2 prefix, $3 output of bench_render_frames
  for phase in menu:"^main menu" empty:"^empty board" densest:"^densest shipped" full:"^full board in play"; do
    name=${phase%%:*}
    line=$(grep -E "${phase#*:}" "$3" || true)
    [ -n "$line" ] || continue
    put "$1" "$2_${name}_fps" "$(echo "$line" | awk '{ print $(NF - 2) }')"
    put "$1" "$2_${name}_cpu" "$(echo "$line" | awk '{ print $(NF - 1) }')"
    put "$1" "$2_${name}_cores" "$(echo "$line" | awk '{ print $NF }')"
  done
  densest=$(grep -E "^densest shipped" "$3" | sed -E 's/^densest shipped board \((.*) objects\).*/\1/')
  [ -z "$densest" ] || put "$1" densest_board "$(echo "$densest" | tr ' ' '_')"
}

run_floor() {
  # $1 tag, $2 mode, $3 width, $4 height, $5 SDL video driver: the floor's CPU ms a frame
  SDL_VIDEODRIVER=$5 "$floor" "$2" "$3" "$4" 300 2>/dev/null |
    awk '$1 == "floor" { for (i = 1; i < NF; ++i) if ($i == "cpu_ms") print $(i + 1) }'
}

# The game's rendered frames between two runs of each floor, whose mean is kept: the
# floor then shares the minutes of machine load the game had.
# $1 tag, $2 width, $3 height, $4 SDL video driver, $5 prefix of the kept keys
# (r, x: rWxH_menu_cpu ...; floor_quad_WxH or xfloor_quad_WxH), $6 frames a phase.
render_between_floors() {
  fp=floor
  [ "$5" = r ] || fp=${5}floor
  quad1=$(run_floor "$1" quad "$2" "$3" "$4")
  boxes1=$(run_floor "$1" boxes "$2" "$3" "$4")
  SDL_VIDEODRIVER=$4 "$(tree_field "$1" 3)/bench_render_frames" --size "$2" "$3" --phase-frames "$6" \
    >"$work/frames.txt" 2>/dev/null || true
  quad2=$(run_floor "$1" quad "$2" "$3" "$4")
  boxes2=$(run_floor "$1" boxes "$2" "$3" "$4")
  quad=$(awk -v a="$quad1" -v b="$quad2" 'BEGIN { if (a != "" && b != "") printf "%.2f", (a + b) / 2 }')
  boxes=$(awk -v a="$boxes1" -v b="$boxes2" 'BEGIN { if (a != "" && b != "") printf "%.2f", (a + b) / 2 }')
  echo "$1 at $2x$3: floor (a) one textured quad $quad1 and $quad2 ms CPU a frame, (b) 1000 boxes over it" \
    "$boxes1 and $boxes2 ms (before and after the game)"
  put "$1" "${fp}_quad_$2x$3" "$quad"
  put "$1" "${fp}_boxes_$2x$3" "$boxes"
  keep_rendered "$1" "$5$2x$3" "$work/frames.txt"
}

section_rendered_frames() {
  echo "== 5. the game rendered unpaced, offscreen GL, shipped settings, beside the GL floor program"
  SDL_VIDEODRIVER=offscreen "$floor" quad 64 48 5 2>/dev/null | sed -n 's/.* renderer /renderer: /p'
  for size in 800x600 1024x768; do
    w=${size%x*}
    h=${size#*x}
    for tag in $trees; do
      render_between_floors "$tag" "$w" "$h" offscreen r "$phase_frames"
      cat "$work/frames.txt"
    done
  done
}

# In an X window under Xvfb (at the shipped size) when there is one, as a player runs it;
# else with the offscreen driver.
section_paced() {
  if command -v Xvfb >/dev/null 2>&1; then
    start_xvfb 1024 768
    driver=x11
  else
    driver=offscreen
  fi
  echo "== 7. the game paced to 60 fps by its own clock, $driver window, shipped settings and size"
  for tag in $trees; do
    SDL_VIDEODRIVER=$driver "$(tree_field "$tag" 3)/bench_render_frames" --paced --phase-frames 120 \
      >"$work/paced.txt" 2>/dev/null || true
    echo "$tag:"
    cat "$work/paced.txt"
    keep_rendered "$tag" paced "$work/paced.txt"
  done
  [ -z "$xvfb_pid" ] || stop_xvfb
}

# ---- 8: beside Briquolo, under Xvfb

briquolo=""
if command -v briquolo >/dev/null 2>&1; then
  briquolo=$(command -v briquolo)
elif [ -x /usr/games/briquolo ]; then
  briquolo=/usr/games/briquolo
fi

# Starts Xvfb with one screen of W x H on a free display; sets DISPLAY.
start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for i in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
}

stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# The swap counter's lines (swap, wall ns, CPU us, peak KB) in $1 once it holds $2 lines,
# waiting at most $3 seconds; 1 when it never did.
wait_lines() {
  for i in $(seq $(($3 * 10))); do
    [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# Start-up of a program to its first and tenth presented frame (ms from its start) and
# its peak memory then, from the swap counter: "FIRST TENTH PEAK_KB", nothing when it did
# not get there. It runs under a shell of its own whose messages are dropped: Briquolo
# crashes now and then while starting, and that shell, not this one, reports it.
startup_swaps() {
  # $1 folder to run in, $2... the command
  dir=$1
  shift
  rm -f "$work/swaps.txt"
  t0=$(date +%s%N)
  (cd "$dir" && LD_PRELOAD="$shim" PELLIX_SWAP_LOG="$work/swaps.txt" PELLIX_SWAP_MARKS=1,10 PELLIX_SWAP_EXIT=10 \
    sh -c '"$@" </dev/null >/dev/null 2>&1; exit $?' sh timeout 20 "$@" 2>/dev/null) || true
  awk -v t0="$t0" 'NR == 1 { f = ($2 - t0) / 1e6 } NR == 2 { printf "%.0f %.0f %d\n", f, ($2 - t0) / 1e6, $4 }' \
    "$work/swaps.txt" 2>/dev/null || true
}

# "FIRST TENTH" medians of the start-ups in $1 and how many of $2 runs showed ten frames.
startup_medians() {
  first=$(awk '{ print $1 }' "$1" | median)
  tenth=$(awk '{ print $2 }' "$1" | median)
  shown=$(wc -l <"$1")
  [ "$shown" -eq "$2" ] || echo "($(($2 - shown)) of $2 start-ups ended before their tenth frame: a crash or a hang)"
}

# Starts Briquolo with the swap counter noting every 20 swaps; sets pid. It has been seen
# to hang now and then before its first frame: then it is ended and started again.
start_briquolo() {
  for attempt in 1 2 3; do
    rm -f "$work/swaps.txt"
    (cd "$home" && HOME=$home LD_PRELOAD="$shim" PELLIX_SWAP_LOG="$work/swaps.txt" PELLIX_SWAP_EVERY=20 \
      exec "$briquolo" </dev/null >/dev/null 2>&1) &
    pid=$!
    if wait_lines "$work/swaps.txt" 3 15; then return 0; fi
    echo "briquolo showed no frame in 15 s; started again" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  return 1
}

# Briquolo's first level at the size of the X screen, unpaced: "FPS CPU_MS PEAK_KB FAULTS"
# (page faults a frame) over 320 frames after the level has settled; empty when it could not be started.
# PELLIX_BENCH_SHOTS=DIR keeps a picture of the screen at the end (ImageMagick's import).
briquolo_level() {
  # $1 width, $2 height
  home=$work/briquolo-home
  settle=""
  mkdir -p "$home/.briquolo"
  printf 'MouseSpeed 5\nKeyboardSpeed 5\nMaxFPS 0\nFPS 0\nFullscreen 0\nResolutionY %s\nResolutionX %s\n' "$2" "$1" \
    >"$home/.briquolo/config"
  if start_briquolo; then
    # The menu: Play, then Ok in the level dialog (its first group and level).
    sleep 1
    for k in Return Down Down Return; do
      xdotool key "$k" >/dev/null 2>&1 || true
      sleep 0.4
    done
    # The level fades in: the frames counted start two seconds later.
    settle=$(($(date +%s%N) + 2000000000))
    for i in $(seq 400); do
      n=$(awk -v s="$settle" '$2 > s' "$work/swaps.txt" | wc -l)
      [ "$n" -ge 17 ] && break
      sleep 0.1
    done
    if [ -n "${PELLIX_BENCH_SHOTS:-}" ] && command -v import >/dev/null 2>&1; then
      import -window root "$PELLIX_BENCH_SHOTS/briquolo-$1x$2.png" 2>/dev/null || true
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  awk -v s="${settle:-0}" '$2 > s { if (!n++) { f = $1; w = $2; c = $3; p = $5 } l = $1; lw = $2; lc = $3; m = $4; lp = $5 }
    END { if (n >= 2 && l > f) printf "%.1f %.2f %d %.2f\n", (l - f) / ((lw - w) / 1e9), (lc - c) / 1e3 / (l - f), m,
      (lp - p) / (l - f) }' "$work/swaps.txt" 2>/dev/null || true
}

section_beside_briquolo() {
  echo "== 8. beside Briquolo: X window under Xvfb, Mesa GL through GLX, unpaced"
  if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1 || [ ! -f "$shim" ]; then
    echo "skipped: Xvfb, xdotool or the swap counter is missing"
    return 0
  fi
  [ -n "$briquolo" ] || echo "skipped: briquolo not installed (our figures in an X window follow alone)"
  for size in 800x600 1024x768; do
    w=${size%x*}
    h=${size#*x}
    start_xvfb "$w" "$h"
    if [ -n "$briquolo" ]; then
      set -- $(briquolo_level "$w" "$h")
      echo "briquolo first level at $size: ${1:-?} fps, ${2:-?} ms CPU a frame, peak ${3:-?} KB"
      put briquolo "x${size}_fps" "${1:-}"
      put briquolo "x${size}_cpu" "${2:-}"
      [ "$size" != 1024x768 ] || put briquolo peak_gl "$(awk -v k="${3:-}" 'BEGIN { if (k != "") printf "%.1f", k / 1024 }')"
    fi
    for tag in $trees; do
      render_between_floors "$tag" "$w" "$h" x11 x 150
      grep -E '^(phase|main menu|densest shipped board \(|full board in play)' "$work/frames.txt" || true
    done
    if [ "$size" = 1024x768 ]; then startup_beside_briquolo; fi
    stop_xvfb
  done
}

# Start-up to the first and tenth presented frame, median of 5, in an X window at the
# shipped size; peak memory with GL of a seeded game of 600 frames (start-up, the menus,
# play) for us, of Briquolo's first level for Briquolo.
startup_beside_briquolo() {
  if [ -n "$briquolo" ]; then
    home=$work/briquolo-home
    for i in 1 2 3 4 5; do startup_swaps "$home" env HOME="$home" "$briquolo"; done >"$work/starts.txt"
    startup_medians "$work/starts.txt" 5
    echo "briquolo start-up: first presented frame $first ms, tenth $tenth ms (median of $shown)"
    put briquolo start_first "$first"
    put briquolo start_tenth "$tenth"
  fi
  for tag in $trees; do
    src=$(tree_field "$tag" 2)
    p=$(tree_field "$tag" 3)/pellix
    for i in 1 2 3 4 5; do
      content_of "$src"
      startup_swaps "$work/content" "$p" --fps 60 --frames 12
    done >"$work/starts.txt"
    startup_medians "$work/starts.txt" 5
    content_of "$src"
    rm -f "$work/swaps.txt"
    (cd "$work/content" && LD_PRELOAD="$shim" PELLIX_SWAP_LOG="$work/swaps.txt" PELLIX_SWAP_MARKS=590 \
      "$p" --fps 60 --seed 7 --frames 600 --input "$src/tests/data/perf/input.txt" >/dev/null 2>&1) || true
    peak=$(awk '{ printf "%.1f", $4 / 1024 }' "$work/swaps.txt" 2>/dev/null || true)
    echo "$tag start-up: first presented frame $first ms, tenth $tenth ms (median of $shown); peak memory with GL $peak MB"
    put "$tag" start_first "$first"
    put "$tag" start_tenth "$tenth"
    put "$tag" peak_gl "$peak"
  done
}

# ---- the summary

# Figures derived from others: the ratios of the issue's goals.
derive() {
  tag=$1
  for size in 800x600 1024x768; do
    put "$tag" "menu_floor_$size" "$(quotient "$(get "$tag" "r${size}_menu_cpu")" "$(get "$tag" "floor_quad_$size")")"
    put "$tag" "full_floor_$size" "$(quotient "$(get "$tag" "r${size}_full_cpu")" "$(get "$tag" "floor_boxes_$size")")"
    put "$tag" "xmenu_floor_$size" "$(quotient "$(get "$tag" "x${size}_menu_cpu")" "$(get "$tag" "xfloor_quad_$size")")"
    put "$tag" "xfull_floor_$size" "$(quotient "$(get "$tag" "x${size}_full_cpu")" "$(get "$tag" "xfloor_boxes_$size")")"
    put "$tag" "briq_fps_$size" "$(quotient "$(get "$tag" "x${size}_densest_fps")" "$(get briquolo "x${size}_fps")")"
    put "$tag" "briq_cpu_$size" "$(quotient "$(get "$tag" "x${size}_densest_cpu")" "$(get briquolo "x${size}_cpu")")"
  done
  put "$tag" briq_start "$(quotient "$(get "$tag" start_first)" "$(get briquolo start_first)")"
  put "$tag" briq_peak "$(quotient "$(get "$tag" peak_gl)" "$(get briquolo peak_gl)")"
  derive_played "$tag"
}

# key | what | kind (a unit: absolute; "ratio": a quotient of two figures of this run) | goal
summary_rows() {
  cat <<'EOF'
play_full|play frame, full board (1000 objects), headless|us|
play_small|play frame, board of 100 objects|us|
play_scaling|full board over the board of 100|ratio|<= 3
play_over_goal|full board's play frame over 40 us|ratio|<= 1
editor|editor frame, full board, rubber band open|us|< 100
allocations|heap allocations inside steady-state frames|count|none
start_headless|start-up to the first game frame, headless|ms|< 300
start_gl|the same, offscreen GL|ms|< 1000
r800x600_menu_cpu|main menu, 800x600, CPU a frame|ms|
floor_quad_800x600|floor: one full-screen textured quad, 800x600, CPU a frame|ms|
menu_floor_800x600|main menu over the quad floor, 800x600|ratio|<= 2
r800x600_full_cpu|full board (1000 objects) in play, 800x600, CPU a frame|ms|
floor_boxes_800x600|floor: 1000 boxes in one draw over the quad, 800x600, CPU a frame|ms|
full_floor_800x600|full board over the boxes floor, 800x600|ratio|<= 1.5
r800x600_densest_cpu|densest shipped board in play, 800x600, CPU a frame|ms|
r800x600_densest_fps|densest shipped board, 800x600, unpaced|fps|
r1024x768_menu_cpu|main menu, 1024x768, CPU a frame|ms|
floor_quad_1024x768|floor: one full-screen textured quad, 1024x768, CPU a frame|ms|
menu_floor_1024x768|main menu over the quad floor, 1024x768|ratio|<= 2
r1024x768_full_cpu|full board in play, 1024x768, CPU a frame|ms|
floor_boxes_1024x768|floor: 1000 boxes over the quad, 1024x768, CPU a frame|ms|
full_floor_1024x768|full board over the boxes floor, 1024x768|ratio|<= 1.5
r1024x768_densest_cpu|densest shipped board in play, 1024x768, CPU a frame|ms|
r1024x768_densest_fps|densest shipped board, 1024x768, unpaced|fps|
peak_headless|peak memory, 5000 headless frames|MB|< 150
paced_menu_cores|paced to 60 fps: main menu, cores used|cores|<= 1
paced_densest_cores|paced to 60 fps: densest shipped board, cores used|cores|<= 1
paced_full_cores|paced to 60 fps: full board, cores used|cores|<= 1
x800x600_menu_cpu|X window: main menu, 800x600, CPU a frame|ms|
xfloor_quad_800x600|X window: floor, the quad, 800x600, CPU a frame|ms|
xmenu_floor_800x600|X window: main menu over the quad floor, 800x600|ratio|<= 2
x800x600_full_cpu|X window: full board, 800x600, CPU a frame|ms|
xfloor_boxes_800x600|X window: floor, 1000 boxes over the quad, 800x600, CPU a frame|ms|
xfull_floor_800x600|X window: full board over the boxes floor, 800x600|ratio|<= 1.5
x800x600_densest_fps|X window: densest shipped board, 800x600|fps|
x800x600_densest_cpu|X window: densest shipped board, 800x600, CPU a frame|ms|
briq_fps_800x600|frames a second over Briquolo's, 800x600|ratio|>= 1
briq_cpu_800x600|CPU a frame over Briquolo's, 800x600|ratio|<= 1
x1024x768_menu_cpu|X window: main menu, 1024x768, CPU a frame|ms|
xfloor_quad_1024x768|X window: floor, the quad, 1024x768, CPU a frame|ms|
xmenu_floor_1024x768|X window: main menu over the quad floor, 1024x768|ratio|<= 2
x1024x768_full_cpu|X window: full board, 1024x768, CPU a frame|ms|
xfloor_boxes_1024x768|X window: floor, 1000 boxes over the quad, 1024x768, CPU a frame|ms|
xfull_floor_1024x768|X window: full board over the boxes floor, 1024x768|ratio|<= 1.5
x1024x768_densest_fps|X window: densest shipped board, 1024x768|fps|
x1024x768_densest_cpu|X window: densest shipped board, 1024x768, CPU a frame|ms|
briq_fps_1024x768|frames a second over Briquolo's, 1024x768|ratio|>= 1
briq_cpu_1024x768|CPU a frame over Briquolo's, 1024x768|ratio|<= 1
start_first|X window: start-up to the first presented frame|ms|
start_tenth|X window: start-up to the tenth presented frame|ms|
briq_start|start-up to the first presented frame over Briquolo's|ratio|<= 1
peak_gl|peak memory with GL (a seeded game; Briquolo: its first level)|MB|
briq_peak|peak memory with GL over Briquolo's|ratio|<= 1
EOF
  summary_rows_played
}

print_summary() {
  for tag in $trees; do derive "$tag"; done
  first=${trees# }
  first=${first%% *}
  last=${trees##* }
  echo "== summary: each figure is absolute (its unit given) or a ratio of two figures of this run"
  for tag in $trees; do
    echo "$tag: $(tree_field "$tag" 2); densest shipped board: $(get "$tag" densest_board | tr '_' ' ') objects"
  done
  quot="$last/$first"
  qw=${#quot}
  [ "$qw" -ge 10 ] || qw=10
  hdr=$(printf '%-66s %-6s %-7s' figure kind goal)
  for tag in $trees; do hdr="$hdr $(printf '%14s' "$tag")"; done
  [ "$first" = "$last" ] || hdr="$hdr $(printf '%*s' "$qw" "$quot")"
  if [ -n "$briquolo" ]; then hdr="$hdr $(printf '%10s' briquolo)"; fi
  echo "$hdr"
  summary_rows | while IFS='|' read -r key what kind goal; do
    line=$(printf '%-66s %-6s %-7s' "$what" "$kind" "$goal")
    for tag in $trees; do line="$line $(printf '%14s' "$(get "$tag" "$key")")"; done
    if [ "$first" != "$last" ]; then
      line="$line $(printf '%*s' "$qw" "$(quotient "$(get "$last" "$key")" "$(get "$first" "$key")")")"
    fi
    if [ -n "$briquolo" ]; then
      case $key in
        x*_densest_fps) b=$(get briquolo "${key%_densest_fps}_fps") ;;
        x*_densest_cpu) b=$(get briquolo "${key%_densest_cpu}_cpu") ;;
        start_first | start_tenth | peak_gl) b=$(get briquolo "$key") ;;
        p*_unpaced_fps) b=$(get briquolo "${key%_unpaced_fps}_fps") ;;
        p*_paced_cpu | p*_unpaced_cpu) b=$(get briquolo "${key%_*paced_cpu}_cpu") ;;
        p*_paced_faults | p*_unpaced_faults) b=$(get briquolo "${key%_*paced_faults}_faults") ;;
        p*_paced_peak) b=$(get briquolo "${key%_paced_peak}_peak") ;;
        *) b="" ;;
      esac
      line="$line $(printf '%10s' "$b")"
    fi
    echo "$line"
  done
}
