#!/usr/bin/env python3
"""Start-up and peak memory of builds of the game, side by side with Briquolo.

Every figure comes from the same measure for every program: tools/first_frames.c, loaded
with LD_PRELOAD, notes when each frame is presented (the game's own buffer swap), counted
from just before the program is started. Runs of the programs take turns, each in a fresh
copy of the content, so a busy machine slows them all alike; the medians are printed.

  tools/startup_compare.py [--runs 7] [--size 1024x768] [--display :47]
                           [--memory-frames 200] LABEL=PATH/TO/pellix ...

  ms 1st, ms 10th   milliseconds to the first and the tenth presented frame (for Pellix
                    the first is the first loading screen; its loading screens count)
  cpu 1st           CPU milliseconds of the presenting (main) thread by the first frame
  peak MB           the largest resident set of the run (wait4), to the tenth frame
  play peak MB      the largest resident set of a run over the main menu and a board:
                    Pellix plays the seeded input tests/data/perf/input.txt for
                    --memory-frames frames at the shipped 1024 x 768; Briquolo is sent
                    Return, Down, Down, Return (Play, first level, Ok) and ends at its
                    first frame after 7 s (some 3 s of play)

Pellix runs with SDL_VIDEODRIVER=offscreen and, with --display, on that X server (start
one with `Xvfb :47 -screen 0 1024x768x24 &`); Briquolo (SDL 1.2, X only) runs only there,
at its own size. Timings only, never a test.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BRIQUOLO_KEYS = [(1.5, "Return"), (2.5, "Down"), (2.8, "Down"), (3.1, "Return")]


def build_shim(work):
    shim = os.path.join(work, "first_frames.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(ROOT, "tools", "first_frames.c"),
                    "-ldl"], check=True)
    return shim


def content_copy(work, source, size):
    copy = tempfile.mkdtemp(dir=work)
    os.rmdir(copy)
    shutil.copytree(source, copy)
    if size != "1024x768":
        width, height = size.split("x")
        path = os.path.join(copy, "settings.txt")
        text = open(path).read().replace("settings`1,1024,768,", "settings`1,%s,%s," % (width, height))
        open(path, "w").write(text)
    return copy


def run(shim, work, command, env, cwd, keys=None, exit_at=None, exit_after_ms=None):
    """Frames (ms, thread cpu ms) and the peak resident set in MB of one run."""
    out = os.path.join(work, "frames.txt")
    full = dict(os.environ)
    full.update(env)
    full.update(LD_PRELOAD=shim, FIRST_FRAMES_OUT=out)
    if exit_at:
        full["FIRST_FRAMES_EXIT_AT"] = str(exit_at)
    if exit_after_ms:
        full["FIRST_FRAMES_EXIT_AFTER_MS"] = str(exit_after_ms)
    t0 = time.monotonic_ns()
    full["FIRST_FRAMES_T0_NS"] = str(t0)
    process = subprocess.Popen(command, cwd=cwd, env=full, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for at, key in keys or []:
        time.sleep(max(0.0, at - (time.monotonic_ns() - t0) / 1e9))
        subprocess.run(["xdotool", "key", key], env=full | {"LD_PRELOAD": ""}, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(process.pid, 0)
    frames = []
    if os.path.exists(out):
        for line in open(out):
            fields = line.split()
            frames.append((float(fields[1]), float(fields[3])))
        os.unlink(out)
    return frames, usage.ru_maxrss / 1024.0


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--size", default="1024x768", choices=["1024x768", "800x600"])
    parser.add_argument("--display", help="an X server to run on as well (Briquolo runs only there)")
    parser.add_argument("--data", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--briquolo", default="/usr/games/briquolo")
    parser.add_argument("--memory-frames", type=int, default=200)
    parser.add_argument("builds", nargs="+", metavar="LABEL=PATH")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="pellix-startup-")
    try:
        shim = build_shim(work)
        home = os.path.join(work, "home")
        os.mkdir(home)
        perf_input = os.path.join(ROOT, "tests", "data", "perf", "input.txt")
        configs = []  # (name, command, env, uses content, keys, (frame, ms) to end at, kind)
        for build in args.builds:
            label, path = build.split("=", 1)
            path = os.path.abspath(path)
            displays = [("offscreen", {"SDL_VIDEODRIVER": "offscreen"})]
            if args.display:
                displays.append(("X", {"DISPLAY": args.display, "SDL_VIDEODRIVER": "x11"}))
            for where, env in displays:
                configs.append((f"{label} {where}", [path, "--frames", "10"], env, True, None, (None, None), "start"))
            if args.size == "1024x768":
                play = [path, "--fps", "60", "--seed", "7", "--frames", str(args.memory_frames), "--input", perf_input]
                configs.append((f"{label} offscreen", play, displays[0][1], True, None, (None, None), "play"))
        if args.display and os.access(args.briquolo, os.X_OK):
            env = {"DISPLAY": args.display, "HOME": home}
            configs.append(("briquolo X", [args.briquolo], env, False, None, (20, None), "start"))
            if shutil.which("xdotool"):
                configs.append(("briquolo X", [args.briquolo], env, False, BRIQUOLO_KEYS, (None, 7000), "play"))

        results = {}
        for _ in range(args.runs):
            for name, command, env, content, keys, end, kind in configs:
                cwd = content_copy(work, args.data, args.size) if content else home
                frames, peak = run(shim, work, command, env, cwd, keys, *end)
                if content:
                    shutil.rmtree(cwd)
                results.setdefault((name, kind), []).append((frames, peak))

        print(f"start-up at {args.size}, medians of {args.runs} runs")
        print(f"{'':28s} {'ms 1st':>8s} {'ms 10th':>8s} {'cpu 1st':>8s} {'peak MB':>8s} {'play peak MB':>13s}")
        names = []
        for name, _ in results:
            if name not in names:
                names.append(name)
        for name in names:
            start = results.get((name, "start"), [])
            play = results.get((name, "play"), [])
            first = median([f[0][0] if f else None for f, _ in start])
            tenth = median([f[9][0] if len(f) >= 10 else None for f, _ in start])
            cpu = median([f[0][1] if f else None for f, _ in start])
            peak = median([p for _, p in start])
            play_peak = median([p for _, p in play])
            print(f"{name:28s} {first:8.1f} {tenth:8.1f} {cpu:8.1f} {peak:8.1f} {play_peak:13.1f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
