#!/usr/bin/env python3
"""Checks the includes between the layers of src/, and the backend boundary.

The layers, from the bottom up, and what each may include besides its own headers:

    platform   files, folders, decoders, the platform table, the backends
    engine     the Engine record and its plain helpers: the log, the frame timer (core/)
    content    the world's tables and the engine's text files, boards, scores, options
    script     script variables and the panel-script interpreter
    render     render queues, the frame's rendering, device start-up, input devices
    gui        themes, panels, widgets, message boxes
    game       the game frame, play, balls, bonuses, effects, the editor
    program    the shell and the main loop, the runner's options, replays, the state dump
               (program/)

A file's layer is its folder's: core/ is the engine layer, program/ the program. An
include of a higher layer is a fault unless UPWARD records it, with why it is
still there; an UPWARD line that no include needs any more is a fault too, so the table
stays true.

The backend boundary: SDL, OpenGL or epoxy, fontconfig and Assimp may be included only by
the sources of the backend folders (src/platform/sdl_gl/, src/platform/assimp/), which
CMakeLists.txt builds as libraries of their own; the engine library `tobrask` is everything
else under src/ but the program's entry point, and it reaches the backends only through the
platform interfaces, so it includes no header of those folders either.

Usage: check_layers.py [SOURCE_ROOT]   (default: the folder above this script)
       check_layers.py --self-test     (shows that faults are found)
"""
import os
import re
import sys
import tempfile

# Each layer and the layers below it that it may include.
ALLOWED = {
    "platform": (),
    "engine": ("platform",),
    "content": ("platform", "engine"),
    "script": ("platform", "engine", "content"),
    "render": ("platform", "engine", "content", "script"),
    "gui": ("platform", "engine", "content", "script", "render"),
    "game": ("platform", "engine", "content", "script", "render", "gui"),
    "program": ("platform", "engine", "content", "script", "render", "gui", "game"),
}
FOLDERS = {"platform": "platform", "core": "engine", "content": "content", "script": "script",
           "render": "render", "gui": "gui", "game": "game", "program": "program"}

# The includes that still run up the layers: (the including file, the header or "*" for
# any), and why each is there.
UPWARD = {
    # The Engine owns every layer's tables, so its record includes the header of each
    # one's types (the world, sounds, the arena's view, depth cues, the GUI's records, the
    # render queues, key bindings, the Mouse, the GUI cache): plain records, no code.
    ("src/core/engine.h", "*"): "the Engine record holds every layer's tables",
    # ResetEngine gives the sounds back and sets the identity matrices; a reset that each
    # layer hands the Engine would end these.
    ("src/core/engine.cpp", "content/sound_loading.h"): "the reset releases the sounds",
    ("src/core/engine.cpp", "render/matrices.h"): "the reset sets the identity matrices",
    # A theme's "runfunct" record runs its script as it is read; with PannSteady a panel
    # read starts where a closed panel stands.
    ("src/content/engine_file.cpp", "script/interpreter.h"): "runfunct records run as read",
    ("src/content/engine_file.cpp", "gui/panels.h"): "a new panel starts out of sight",
    # Loading draws the loading screen between files; the shell could hand the loader a
    # progress report to draw instead.
    ("src/content/asset_loading.cpp", "render/loading_screen.h"): "loading draws its screen",
    ("src/content/asset_loading.cpp", "render/render_frame.h"): "loading draws its screen",
    # The read-only variables Serving and TimeLeft come from the serve.
    ("src/script/script_variables.cpp", "game/serve.h"): "Serving and TimeLeft",
    # Start-up lays out the message slots; LayOutMessageSlots can join CreateMessage in
    # core/message_slots once the boxes' drawing beside it has settled.
    ("src/render/device_startup.cpp", "gui/message_boxes.h"): "start-up lays out the slots",
    # The info panel and the loading screen are drawn with the GUI's widgets as parts of
    # the rendered frame: they belong above both.
    ("src/render/info_panel.cpp", "gui/widgets.h"): "the info panel is made of widgets",
    ("src/render/loading_screen.cpp", "gui/gui_frame.h"): "the loading screen is a GUI frame",
    ("src/render/loading_screen.cpp", "gui/widgets.h"): "the loading screen is made of widgets",
    # The screenshot's names come from the shell's run state, until that is the Engine's.
    ("src/render/screenshot.cpp", "program/shell.h"): "the run state names the screenshots",
    # The editor's object panel acts on the board in play; it belongs with the editor.
    ("src/gui/special_panels.cpp", "game/game_world.h"): "the object panel reads the board",
    ("src/gui/special_panels.cpp", "game/object_pass.h"): "the object panel sets an action",
    # The replay list reads the replay folder through the watching code, and a board's
    # start and a set's end are noted for the replay being recorded, until the replays'
    # state is the Engine's.
    ("src/gui/special_panels.cpp", "program/replay_watching.h"): "the replay list's folder",
    ("src/game/game_messages.cpp", "program/replay_recorder.h"): "boards noted for the replay",
}

BACKEND_DIRS = ("src/platform/sdl_gl/", "src/platform/assimp/")
BACKEND_HEADER = re.compile(
    r'^\s*#\s*include\s*[<"]\s*(SDL2?/|SDL[_.]|epoxy/|GL/|GLES\d*/|EGL/|fontconfig/|assimp/|'
    r'platform/sdl_gl/|platform/assimp/)')
PROJECT_HEADER = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/([^"]+)"')
PROGRAM = "src/program/main.cpp"  # links the backends and hands them to the engine
SUFFIXES = (".cpp", ".h", ".cc", ".hpp")


def layer_of(path):
    """The layer of a file (src/FOLDER/...), or None outside the layers."""
    parts = path.split("/")
    return FOLDERS.get(parts[1]) if len(parts) > 2 else None


def sources(root):
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for name in sorted(names):
            if name.endswith(SUFFIXES):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def faults(root, upward=None):
    upward = UPWARD if upward is None else upward
    found, used = [], set()
    for shown, path in sources(root):
        backend = shown.startswith(BACKEND_DIRS)
        layer = layer_of(shown)
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if not backend and shown != PROGRAM and BACKEND_HEADER.match(line):
                    found.append(f"{shown}:{number}: {line.strip()} (backend code goes in "
                                 f"{' or '.join(BACKEND_DIRS)})")
                match = PROJECT_HEADER.match(line)
                if not match or layer is None:
                    continue
                header = f"{match.group(1)}/{match.group(2)}"
                target = layer_of(f"src/{header}")
                if target is None or target == layer or target in ALLOWED[layer]:
                    continue
                for key in ((shown, header), (shown, "*")):
                    if key in upward:
                        used.add(key)
                        break
                else:
                    found.append(f"{shown}:{number}: {line.strip()} ({layer} may not include {target}: "
                                 f"the layers from the bottom are {', '.join(ALLOWED)})")
    for key in sorted(set(upward) - used):
        found.append(f"{key[0]}: no longer includes {key[1]}: take its line out of UPWARD")
    return found


def self_test():
    files = {
        # Downward includes, a layer's own headers, a system header and a comment: no fault.
        "src/game/good.cpp": '#include "gui/widgets.h"\n#include "game/balls.h"\n#include <cstdio>\n'
                             '#include "core/engine.h"\n// #include "program/shell.h"\n',
        "src/program/shell.cpp": '#include "game/game_frame.h"\n#include "platform/files.h"\n',
        "src/core/engine.cpp": '#include "platform/gfx.h"\n',
        # Upward includes: the bottom reaching the game, content calling the GUI, the
        # engine layer reaching the program.
        "src/platform/bad.cpp": '#include "game/balls.h"\n',
        "src/content/bad.h": '#include "gui/message_boxes.h"\n',
        "src/core/log.cpp": '#include "program/shell.h"\n',
        # An upward include the table records, and a recorded one no file has any more.
        "src/render/recorded.cpp": '#include "gui/widgets.h"\n',
        # The backend boundary.
        "src/game/sdl.cpp": "#include <SDL2/SDL.h>\n",
        "src/render/gl.h": '#include "epoxy/gl.h"\n',
        "src/platform/sdl_gl/good.cpp": "#include <SDL.h>\n#include <epoxy/gl.h>\n",
        "src/platform/assimp/good.cpp": "#include <assimp/scene.h>\n",
        "src/core/backend.cpp": '#include "platform/sdl_gl/gfx_gl.h"\n',
        "src/program/main.cpp": '#include "platform/sdl_gl/sdl_gl_backends.h"\n',
    }
    upward = {("src/render/recorded.cpp", "gui/widgets.h"): "a reason",
              ("src/render/gone.cpp", "gui/widgets.h"): "a reason"}
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        found = sorted(fault.split(":")[0] for fault in faults(root, upward))
    expected = sorted(["src/platform/bad.cpp", "src/content/bad.h", "src/core/log.cpp", "src/render/gone.cpp",
                       "src/game/sdl.cpp", "src/render/gl.h", "src/core/backend.cpp"])
    if found != expected:
        print(f"self-test: found {found}, expected {expected}")
        return 1
    print("self-test ok")
    return 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = faults(root)
    for fault in found:
        print(fault)
    if found:
        return 1
    print("layers ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
