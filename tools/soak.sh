#!/usr/bin/env bash
# The soak run: the game headless on a copy of the shipped content for FRAMES frames at a
# virtual 60 frames a second, driven by seeded random mouse and keyboard input that plays,
# clicks through the menus and works in the editor (tools/make_soak_input.py). Its resident
# memory is sampled from outside every SOAK_SAMPLE seconds (default 1).
#   tools/soak.sh BUILD_DIR [FRAMES] [SEED]
# Build it with -DPELLIX_SANITIZE=ON to catch memory errors, undefined behaviour and leaks.
# Prints the figures and ends with status 1 when the game did not run to its last frame,
# did not exit with 0, a sanitizer reported anything, no board was played, or the
# resident memory grew by more than SOAK_MAX_GROWTH_MB (default 8) after the first board.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "$1" && pwd)
frames=${2:-50000}
seed=${3:-1}
sample=${SOAK_SAMPLE:-1}
max_growth_mb=${SOAK_MAX_GROWTH_MB:-8}

work=$(mktemp -d)
# SOAK_KEEP=1 keeps the run's folder (data, input, state, memory samples) for a look.
if [ "${SOAK_KEEP:-0}" = 1 ]; then echo "soak: the run's files are in $work"; else trap 'rm -rf "$work"' EXIT; fi
"$root/tools/copy_shipped.sh" "$work/data"
python3 "$root/tools/make_soak_input.py" "$seed" "$frames" > "$work/input.txt"

# AddressSanitizer keeps freed blocks aside (256 MB by default) to catch their use after
# the free; the game opens and closes Log.txt for every line it logs (some 5 kB of buffers
# each time), and those blocks would fill that store all through the run and look like
# growth (about 23 MB over a million frames). A small store still
# catches a use right after a free and leaves the game's own memory to be measured.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:quarantine_size_mb=${SOAK_QUARANTINE_MB:-1}"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

start=$(date +%s%N)
"$build/pellix" --headless --data "$work/data" --fps 60 --frames "$frames" --seed "$seed" \
  --input "$work/input.txt" --state "$work/state.json" > "$work/stdout.txt" 2> "$work/stderr.txt" &
pid=$!
# Resident memory in kB, one sample a line: milliseconds since the start, VmRSS, and 1
# once Log.txt shows that the first board has been loaded (0 before).
board=0
while kill -0 "$pid" 2> /dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2> /dev/null)
  [ "$board" = 0 ] && grep -q "' Loaded$" "$work/data/Log.txt" 2> /dev/null && board=1
  [ -n "$rss" ] && echo "$((($(date +%s%N) - start) / 1000000)) $rss $board" >> "$work/rss.txt"
  sleep "$sample"
done
wait "$pid"
status=$?
milliseconds=$((($(date +%s%N) - start) / 1000000))

python3 - "$work" "$frames" "$status" "$milliseconds" "$max_growth_mb" <<'EOF'
import gzip, json, os, re, sys
work, frames, status, milliseconds, max_growth = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
seconds = milliseconds / 1000
log = open(os.path.join(work, "data", "Log.txt"), "rb").read().decode("latin-1")
stderr = open(os.path.join(work, "stderr.txt"), "rb").read().decode("latin-1")
reports = len(re.findall(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:", stderr))
try:
    state = json.load(open(os.path.join(work, "state.json")))
    ran = state["engine"]["frameCounter"]
except (OSError, ValueError, KeyError):
    ran = -1
samples = []
if os.path.exists(os.path.join(work, "rss.txt")):
    for line in open(os.path.join(work, "rss.txt")):
        t, kb, board = line.split()
        samples.append((int(t) / 1000, int(kb), board == "1"))
boards = len(re.findall(r"' Loaded\n", log + "\n"))
edits = log.count("Loaded for Editing")
saved = log.count("Message 'AddHS;' processed")
peak = max((kb for _, kb, _ in samples), default=0)
# The memory once the first board has been loaded is the level every later sample is
# held against.
later = [kb for _, kb, board in samples if board]
base = later[0] if later else 0
growth = (max(later) - base) if later else 0
print(f"soak: {frames} frames in {seconds:.1f} s (frames presented {ran}, loading screens included), exit status {status}")
print(f"soak: boards played {boards}, boards loaded for editing {edits}, scores saved {saved}")
print(f"soak: resident memory peak {peak / 1024:.1f} MB, after the first board {base / 1024:.1f} MB, "
      f"growth after it {growth / 1024:.1f} MB ({len(samples)} samples)")
print(f"soak: Log.txt {len(log)} bytes, {log.count(chr(10)) + 1} lines; sanitizer reports {reports}")
if reports:
    print(stderr[-6000:], file=sys.stderr)
# Every game frame presents one frame; start-up's loading screens present a few more. A
# replay watched from the main menu gives the game back as it was before, its frame count
# included, so the frames of every replay watched count as presented too.
watched = 0
for name in re.findall(r"Watching replay '([^'\n]*)'", log):
    try:
        text = gzip.open(os.path.join(work, "data", name.replace("\\", "/")), "rt", encoding="latin-1").read(4096)
        watched += int(re.search(r"^frames (\d+)$", text, re.M).group(1))
    except (OSError, AttributeError, ValueError):
        pass
if watched:
    print(f"soak: replays watched {len(re.findall('Watching replay', log))}, their frames {watched}")
ok = status == 0 and ran + watched >= frames and reports == 0 and boards > 0 and growth / 1024 <= max_growth
sys.exit(0 if ok else 1)
EOF
