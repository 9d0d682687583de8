#!/usr/bin/env bash
# The GL device's cost per frame, game against game: CPU time (user + sys of the process,
# every thread) per frame between frame 100 and frame 400, on the offscreen SDL driver,
# for the main menu and the dense board of the picture test at 800 x 600 and 1024 x 768.
# Give every pellix binary to compare; each is measured in turn in the same run, ROUNDS
# times (default 2), and the mean printed in milliseconds.
#   tools/gl_cost.sh build/pellix /path/to/older/pellix
#   PELLIX_GL_MULTISAMPLE=asked tools/gl_cost.sh build/pellix   (the settings' samples kept)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: tools/gl_cost.sh PELLIX [PELLIX...]" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen
rounds=${ROUNDS:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One game folder a size: the shipped content with the picture test's board and settings.
for size in 800x600 1024x768; do
  dir="$work/$size"
  tools/copy_shipped.sh "$dir"
  rm -f "$dir"/Boards/*
  cp tests/data/perf_pictures/Boards/* "$dir/Boards/"
  sed "s/settings\`1,800,600,/settings\`1,${size%x*},${size#*x},/" tests/data/perf_pictures/settings.txt > "$dir/settings.txt"
done
printf '5 mouse 400 262\n6 button 0 down\n8 button 0 up\n' > "$work/play800x600.txt"
printf '5 mouse 512 345\n6 button 0 down\n8 button 0 up\n' > "$work/play1024x768.txt"
cpu() {  # binary folder input frames -> seconds of CPU
  local input=()
  [ -n "$3" ] && input=(--input "$3")
  /usr/bin/time -o "$work/time" -f "%U %S" "$1" --data "$2" --frames "$4" --fps 60 "${input[@]}" > /dev/null 2>&1
  awk '{print $1 + $2}' "$work/time"
}
n=0
for bin in "$@"; do n=$((n + 1)); echo "[$n] $bin"; done
printf '%-16s' "ms a frame"
for i in $(seq $#); do printf ' %8s' "[$i]"; done
echo
for size in 800x600 1024x768; do
  for scene in menu play; do
    input=""
    [ $scene = play ] && input="$work/play$size.txt"
    printf '%-16s' "$scene $size"
    for bin in "$@"; do
      total=0
      for _ in $(seq "$rounds"); do
        a=$(cpu "$bin" "$work/$size" "$input" 100)
        b=$(cpu "$bin" "$work/$size" "$input" 400)
        total=$(awk -v t="$total" -v a="$a" -v b="$b" 'BEGIN {print t + (b - a) * 1000 / 300}')
      done
      printf ' %8.1f' "$(awk -v t="$total" -v r="$rounds" 'BEGIN {print t / r}')"
    done
    echo
  done
done
