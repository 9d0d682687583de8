#!/usr/bin/env python3
"""Takes the screenshots of docs/screenshots/ at 1024 x 768 (NAME.png) and 800 x 600
(NAME_800x600.png).

Each screen is a scripted input written in GUI units (the 800 x 600 virtual screen of the
theme), turned into device pixels for the window size, run on a copy of the shipped assets
with that window size and --screenshot at a given frame (SDL_VIDEODRIVER=offscreen, so no
display is needed). The play picture's input is docs/screenshots/inputs/play.txt (recorded
from the content test's pilot at 1024 x 768: its pointer positions are taken back to GUI
units).

    tools/take_screenshots.py build/pellix            every screen
    tools/take_screenshots.py build/pellix options    one screen (names below)
    tools/take_screenshots.py --lang de build/pellix main_menu help
                                                      in a language (--lang of the game),
                                                      into docs/screenshots/de/
    tools/take_screenshots.py --size 1024x768 ...     at one window size only
    PELLIX_SHOTS=DIR tools/take_screenshots.py ...    the pictures go to DIR instead

The game over and high-score screens start from a Highscore.txt that holds four scores of
the Tutorial set; the main menu "with a recorded game" plays a short game first, which
the shipped settings record.
"""
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPACE, ESCAPE, LEFT = 32, 27, 37
FOUR_SCORES = ("Highscore file\nsetboardset`Tutorial,\nhighscore`Tom,620,\nhighscore`Ida,410,\n"
               "highscore`Lev,90,\nhighscore`Sam,30,\n")


def click(frame, gx, gy):
    """A left click on GUI point (gx, gy): the pointer first, the button two frames later."""
    return [(frame, "mouse", gx, gy), (frame + 2, "button 0 down"), (frame + 5, "button 0 up")]


def point(frame, gx, gy):
    return [(frame, "mouse", gx, gy)]


def key(frame, vk, held=2):
    return [(frame, "key %d down" % vk), (frame + held, "key %d up" % vk)]


def typed(frame, capitals):
    events = []
    for c in capitals:
        events += key(frame, ord(c))
        frame += 5
    return events


NEW_GAME = (400, 270)
BOARD_SETS = (400, 320)
EDITOR = (400, 370)
OPTIONS = (400, 420)
HIGH_SCORES = (400, 470)
HELP = (345, 520)


def game_over_events():
    """New Game, then every ball served and lost with the paddle held at the right wall,
    then a name typed without a click and Save Score."""
    events = click(130, *NEW_GAME)
    for f in range(200, 2801, 100):
        events += key(f, SPACE)
    for f in range(140, 2991, 10):
        events.append((f, "move 400 0"))
    events += typed(3050, "MAYA")
    events += point(3100, 519, 469)
    return events


def high_score_events():
    return game_over_events() + click(3150, 305, 400)  # Save Score


def recorded_game_events():
    """A short game (served, steered a little), Escape and Back to menu: the game is
    recorded and the main menu lists it."""
    events = click(5, *NEW_GAME) + key(80, SPACE)
    events += [(100, "move 30 0"), (130, "move -60 0"), (160, "move 30 0")]
    events += key(400, ESCAPE) + click(480, 400, 322)
    events += point(560, 700, 150)
    return events


def editor_events():
    """The editor: a PurpleBlock picked from the list, placed before the row of blocks,
    the piece dropped (right button) and the placed one clicked, so the object-info panel
    describes it."""
    events = click(130, *EDITOR) + click(250, 74, 252)
    events += click(300, 420, 329)
    events += [(330, "mouse", 420, 329), (332, "button 1 down"), (335, "button 1 up")]
    events += click(360, 420, 329)
    events += point(380, 600, 419)
    return events


def key_bindings_events():
    """Options, then the Serve key's button: it waits for a new key."""
    return click(120, *OPTIONS) + click(200, 672, 220) + point(215, 485, 516)


def input_file_events(name):
    """An input of docs/screenshots/inputs/ written for 1024 x 768, pointer positions in
    GUI units."""
    events = []
    with open(os.path.join(REPO, "docs", "screenshots", "inputs", name)) as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[1] == "mouse":
                gx = round(int(words[2]) * 800 / 1023)
                gy = round(int(words[3]) * 600 / 767)
                events.append((int(words[0]), "mouse", gx, gy))
            else:
                events.append((int(words[0]), " ".join(words[1:])))
    return events


SIZES = [(800, 600), (1024, 768)]

# name: (events, the frame whose picture is taken, Highscore.txt or None)
SCREENS = {
    "main_menu_empty": (point(0, 470, 234), 100, None),
    "main_menu": (recorded_game_events(), 640, None),
    "board_sets": (click(5, *BOARD_SETS) + point(60, 700, 560), 120, None),
    "options": (click(120, *OPTIONS) + point(200, 485, 516), 280, None),
    "key_bindings": (key_bindings_events(), 260, None),
    "help": (click(100, *HELP) + point(150, 700, 560), 220, None),
    "play_serve": (click(5, *NEW_GAME), 100, None),
    "play": (input_file_events("play.txt"), 375, None),
    "play_at_wall": (click(5, *NEW_GAME) + key(80, SPACE) + key(90, LEFT, 110), 240, None),
    "escape_question": (click(5, *NEW_GAME) + key(80, SPACE) + [(100, "move 20 0"), (110, "move -20 0")] +
                        point(140, 594, 438) + key(150, ESCAPE), 220, None),
    "quit_again": (point(0, 700, 560) + key(100, ESCAPE), 130, None),
    "game_over": (game_over_events(), 3140, FOUR_SCORES),
    "high_scores": (high_score_events(), 3260, FOUR_SCORES),
    "editor": (editor_events(), 420, None),
}


def input_text(events, width, height):
    lines = []
    for e in sorted(events, key=lambda e: e[0]):
        if e[1] == "mouse":
            # GUI point to device pixel, as the engine maps it.
            lines.append("%d mouse %d %d" % (e[0], e[2] * (width - 1) // 800, e[3] * (height - 1) // 600))
        else:
            lines.append("%d %s" % (e[0], e[1]))
    return "\n".join(lines) + "\n"


def data_folder(width, height, highscores):
    folder = tempfile.mkdtemp(prefix="pellix-shots-")
    shutil.copytree(os.path.join(REPO, "assets"), folder, dirs_exist_ok=True)
    settings_path = os.path.join(folder, "settings.txt")
    with open(settings_path) as f:
        settings = f.read()
    settings = settings.replace("settings`1,1024,768,", "settings`1,%d,%d," % (width, height))
    with open(settings_path, "w") as f:
        f.write(settings)
    if highscores:
        with open(os.path.join(folder, "Highscore.txt"), "w") as f:
            f.write(highscores)
    return folder


def take(binary, name, width, height, language):
    events, frame, highscores = SCREENS[name]
    folder = data_folder(width, height, highscores)
    try:
        shots = os.environ.get("PELLIX_SHOTS") or os.path.join(REPO, "docs", "screenshots", language or "")
        os.makedirs(shots, exist_ok=True)
        suffix = "" if (width, height) == (1024, 768) else "_%dx%d" % (width, height)
        out = os.path.join(os.path.abspath(shots), "%s%s.png" % (name, suffix))
        with open(os.path.join(folder, "input.txt"), "w") as f:
            f.write(input_text(events, width, height))
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        # English unless a language is asked for, whatever the machine's locale.
        subprocess.run([binary, "--data", folder, "--fps", "60", "--frames", str(frame + 5), "--input",
                        os.path.join(folder, "input.txt"), "--screenshot", "%d:%s" % (frame, out),
                        "--lang", language or "en"],
                       check=True, env=env, stdout=subprocess.DEVNULL)
        if not os.path.exists(out):
            sys.exit("%s: the run ended before frame %d" % (name, frame))
        print(out)
    finally:
        shutil.rmtree(folder)


def main():
    args = sys.argv[1:]
    language, sizes = None, SIZES
    while args and args[0] in ("--lang", "--size"):
        if len(args) < 2:
            sys.exit(__doc__)
        if args[0] == "--lang":
            language = args[1]
        else:
            width, _, height = args[1].partition("x")
            if not (width.isdigit() and height.isdigit()):
                sys.exit("--size: '%s' is not WIDTHxHEIGHT" % args[1])
            sizes = [(int(width), int(height))]
        args = args[2:]
    if not args:
        sys.exit(__doc__)
    binary = os.path.abspath(args[0])
    names = args[1:] or list(SCREENS)
    for name in names:
        if name not in SCREENS:
            sys.exit("no screen named %s; the screens: %s" % (name, " ".join(SCREENS)))
        for width, height in sizes:
            take(binary, name, width, height, language)


if __name__ == "__main__":
    main()
