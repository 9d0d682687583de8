# Section 9 of tools/bench.sh, sourced by it after tools/bench_lib.sh: the game as a player
# runs it, beside Briquolo, measured from outside by the swap counter for both alike.
#
# Our program is started with no benchmark code in it: the main menu, then New Game clicked
# through --input, on a copy of the shipped content whose only board set holds the densest
# shipped board (the board of the most objects, read from the program's own --state), with
# the settings line's size set to the screen's. Two runs of it: as a player plays it (the
# game's own 60 fps pacing; what it costs a player is the CPU a frame and the cores), and
# unpaced with --fps 60 (how fast it can go: its frames a second), kept apart. Briquolo's
# first level is run unpaced, as section 8 runs it. The three alternate, PELLIX_BENCH_PLAYS
# times (3) at each size, and the medians are kept.

play_sizes="800x600 1024x768 1920x1080"
play_frames=${PELLIX_BENCH_PLAY_FRAMES:-480} # presented frames of one run of ours
play_settle=180                              # frames before the board is counted

# The densest shipped board's set alone, in $work/player: a set of one board (the set's own
# header, then that board's lines), the settings line sized W x H. "SET BOARD OBJECTS".
player_content() {
  # $1 tree, $2 program, $3 width, $4 height
  content_of "$1"
  (cd "$work/content" && "$2" --headless --frames 1 --state "$work/player-state.json" >/dev/null 2>&1) || true
  python3 - "$work/player-state.json" >"$work/densest.txt" <<'EOF' || true
import json, sys
best = None
for s in json.load(open(sys.argv[1]))["boardsets"]:
    for b in s["boards"]:
        if best is None or b["objects"] > best[2]:
            best = (s["name"], b["name"], b["objects"])
print("%s\t%s\t%d" % best)
EOF
  set_name=$(cut -f 1 "$work/densest.txt")
  board=$(cut -f 2 "$work/densest.txt")
  rm -rf "$work/player"
  mv "$work/content" "$work/player"
  file=$(grep -l "^\`tb10,$set_name," "$work/player/Boards/"*.brd | head -n 1)
  [ -n "$file" ] || return 0
  awk -v b="board\`$board," 'index($0, "board`") == 1 { keep = index($0, b) == 1 } !seen && index($0, "board`") != 1 { print; next }
    index($0, "board`") == 1 { seen = 1 } keep' "$file" >"$work/one-board.brd"
  # The board over and over (a cleared board or a caught next-board bonus brings the same
  # board back rather than finishing the set), its killers (cell code 5) made walls (1) so
  # the scripted player loses no ball: the game stays in play on that board through the
  # measured frames, with as many pieces drawn.
  python3 - "$work/one-board.brd" <<'EOF'
import sys
path = sys.argv[1]
lines = open(path, encoding="latin-1").read().split("\n")
at = next(i for i, line in enumerate(lines) if line.startswith("board`"))
board = [line for line in lines[at:] if line]  # a blank line would hide the next record
for i, line in enumerate(board):
    if line.startswith("\traw`"):
        head, _, cells = line.partition(",")
        board[i] = head + "," + ",".join("1" if c == "5" else c for c in cells.split(","))
copies = max(1, min(40, 850 // max(1, len(board))))
open(path, "w", encoding="latin-1").write("\n".join(lines[:at] + board * copies) + "\n")
EOF
  rm -f "$work/player/Boards/"*.brd
  mv "$work/one-board.brd" "$work/player/Boards/01-$(basename "$file" | sed 's/^[0-9]*-//')"
  sed -i -E "s/^settings\`([^,]*),[0-9]+,[0-9]+,/settings\`\1,$3,$4,/" "$work/player/settings.txt"
  echo "$(cut -f 1,2,3 "$work/densest.txt" | tr '\t' ' ')"
}

# A player's input for a W x H window: New Game in the main menu (the menu is laid out on
# an 800 x 600 grid stretched over the window), then Space to serve every half second and
# the mouse swinging the paddle.
player_input() {
  # $1 width, $2 height
  awk -v w="$1" -v h="$2" -v n="$play_frames" 'BEGIN {
    printf "5 mouse %d %d\n6 button 0 down\n8 button 0 up\n", w / 2, 269 * h / 600
    split("40 60 40 0 -40 -60 -40 0", swing, " ")
    for (f = 20; f < n; f += 30) printf "%d key 32 down\n%d key 32 up\n", f, f + 2
    for (f = 25; f < n; f += 6) printf "%d move %d 0\n", f, swing[(f / 6) % 8 + 1]
  }' >"$work/player-input.txt"
}

# One run of ours in $work/player with the swap counter noting every 20 swaps:
# "FPS CPU_MS FAULTS_A_FRAME PEAK_KB" over the frames after the settling ones, nothing when
# the run did not end on the board in play.
player_run() {
  # $1 program, $2 extra options ("" or "--fps 60")
  rm -f "$work/swaps.txt" "$work/player-end.json" "$work/player/Log.txt"
  (cd "$work/player" && LD_PRELOAD="$shim" PELLIX_SWAP_LOG="$work/swaps.txt" PELLIX_SWAP_EVERY=20 \
    timeout 120 "$1" $2 --frames "$play_frames" --input "$work/player-input.txt" \
    --state "$work/player-end.json" >/dev/null 2>&1) || true
  python3 -c 'import json, sys; v = json.load(open(sys.argv[1]))["vars"]; sys.exit(v["Gamemode"] != 1)' \
    "$work/player-end.json" 2>/dev/null || {
    echo "a run of ours did not end in play (see $work/player/Log.txt)" >&2
    return 0
  }
  swaps_figures "$play_settle"
}

# FPS CPU_MS FAULTS PEAK_KB from the swap counter's lines past swap $1 (or past wall ns $2).
swaps_figures() {
  awk -v from="$1" -v s="${2:-0}" '$1 > from && $2 > s { if (!n++) { f = $1; w = $2; c = $3; p = $5 } l = $1; lw = $2
      lc = $3; lp = $5; m = $4 }
    END { if (n >= 2 && l > f) printf "%.1f %.2f %.2f %d\n", (l - f) / ((lw - w) / 1e9), (lc - c) / 1e3 / (l - f),
      (lp - p) / (l - f), m }' "$work/swaps.txt" 2>/dev/null || true
}

# The median of field $2 of the lines of $1.
field_median() { awk -v k="$2" '{ print $k }' "$1" | median; }

# Keeps the medians of a file of "FPS CPU FAULTS PEAK" lines under TAG pSIZE_MODE_...
keep_plays() {
  # $1 tag, $2 key prefix, $3 file
  [ -s "$3" ] || return 0
  put "$1" "${2}_fps" "$(field_median "$3" 1)"
  put "$1" "${2}_cpu" "$(field_median "$3" 2)"
  put "$1" "${2}_faults" "$(field_median "$3" 3)"
  put "$1" "${2}_peak" "$(field_median "$3" 4 | awk '{ printf "%.1f", $1 / 1024 }')"
}

section_as_played() {
  echo "== 9. as a player runs it: the real program, New Game clicked, densest shipped board, X window"
  if ! command -v Xvfb >/dev/null 2>&1 || ! command -v python3 >/dev/null 2>&1 || [ ! -f "$shim" ]; then
    echo "skipped: Xvfb, python3 or the swap counter is missing"
    return 0
  fi
  [ -n "$briquolo" ] || echo "skipped: briquolo not installed (our figures follow alone)"
  plays=${PELLIX_BENCH_PLAYS:-3}
  for size in $play_sizes; do
    w=${size%x*}
    h=${size#*x}
    start_xvfb "$w" "$h"
    player_input "$w" "$h"
    rm -f "$work/plays-"*
    for i in $(seq "$plays"); do
      if [ -n "$briquolo" ]; then
        briquolo_level "$w" "$h" | awk '{ print $1, $2, $4, $3 }' >>"$work/plays-briquolo"
      fi
      for tag in $trees; do
        p=$(tree_field "$tag" 3)/pellix
        board=$(player_content "$(tree_field "$tag" 2)" "$p" "$w" "$h")
        player_run "$p" "" >>"$work/plays-$tag-paced"
        player_run "$p" "--fps 60" >>"$work/plays-$tag-fps"
        [ "$i" -gt 1 ] || echo "$tag at $size: board $board objects"
      done
    done
    stop_xvfb
    keep_plays briquolo "p${size}" "$work/plays-briquolo"
    [ -z "$briquolo" ] || echo "briquolo at $size: $(get briquolo "p${size}_fps") fps," \
      "$(get briquolo "p${size}_cpu") ms CPU a frame, $(get briquolo "p${size}_faults") faults a frame," \
      "peak $(get briquolo "p${size}_peak") MB (median of $(wc -l <"$work/plays-briquolo"))"
    for tag in $trees; do
      keep_plays "$tag" "p${size}_paced" "$work/plays-$tag-paced"
      keep_plays "$tag" "p${size}_unpaced" "$work/plays-$tag-fps"
      k=p${size}
      echo "$tag at $size, paced: $(get "$tag" "${k}_paced_fps") fps, $(get "$tag" "${k}_paced_cpu") ms CPU a frame," \
        "$(get "$tag" "${k}_paced_faults") faults a frame, peak $(get "$tag" "${k}_paced_peak") MB;" \
        "--fps 60: $(get "$tag" "${k}_unpaced_fps") fps, $(get "$tag" "${k}_unpaced_cpu") ms CPU a frame," \
        "$(get "$tag" "${k}_unpaced_faults") faults a frame (median of $(wc -l <"$work/plays-$tag-paced"))"
    done
  done
}

# The ratios over Briquolo's of section 9, for the summary.
derive_played() {
  tag=$1
  for size in $play_sizes; do
    k=p${size}
    put "$tag" "${k}_briq_fps" "$(quotient "$(get "$tag" "${k}_unpaced_fps")" "$(get briquolo "${k}_fps")")"
    put "$tag" "${k}_briq_cpu" "$(quotient "$(get "$tag" "${k}_unpaced_cpu")" "$(get briquolo "${k}_cpu")")"
    put "$tag" "${k}_briq_pcpu" "$(quotient "$(get "$tag" "${k}_paced_cpu")" "$(get briquolo "${k}_cpu")")"
    put "$tag" "${k}_briq_peak" "$(quotient "$(get "$tag" "${k}_paced_peak")" "$(get briquolo "${k}_peak")")"
  done
}

summary_rows_played() {
  for size in $play_sizes; do
    k=p${size}
    cat <<EOF
${k}_unpaced_fps|as played, $size, --fps 60 (unpaced): frames a second|fps|
${k}_briq_fps|as played, $size, --fps 60: frames a second over Briquolo's|ratio|>= 1.5
${k}_unpaced_cpu|as played, $size, --fps 60: CPU a frame|ms|
${k}_briq_cpu|as played, $size, --fps 60: CPU a frame over Briquolo's|ratio|<= 0.5
${k}_unpaced_faults|as played, $size, --fps 60: page faults a frame|count|0
${k}_paced_cpu|as played, $size, paced: CPU a frame|ms|
${k}_briq_pcpu|as played, $size, paced: CPU a frame over Briquolo's|ratio|<= 0.5
${k}_paced_faults|as played, $size, paced: page faults a frame|count|0
${k}_paced_peak|as played, $size, paced: peak memory|MB|
${k}_briq_peak|as played, $size, paced: peak memory over Briquolo's|ratio|<= 1
EOF
  done
}
