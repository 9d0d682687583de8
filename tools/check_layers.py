#!/usr/bin/env python3
"""Fails when engine code includes a backend's headers: SDL (any SDL library), OpenGL or
epoxy, fontconfig or Assimp may be included only by the sources of the backend folders
(src/platform/sdl_gl/, src/platform/assimp/), which CMakeLists.txt builds as libraries of
their own; the engine library `tobrask` is everything else under src/ but the program's
entry point, and it reaches the backends only through the platform interfaces, so it
includes no header of those folders either.

Usage: check_layers.py [SOURCE_ROOT]   (default: the folder above this script)
       check_layers.py --self-test     (shows that a fault is found)
"""
import os
import re
import sys
import tempfile

BACKEND_DIRS = ("src/platform/sdl_gl/", "src/platform/assimp/")
BACKEND_HEADER = re.compile(
    r'^\s*#\s*include\s*[<"]\s*(SDL2?/|SDL[_.]|epoxy/|GL/|GLES\d*/|EGL/|fontconfig/|assimp/|'
    r'platform/sdl_gl/|platform/assimp/)')
PROGRAM = "src/core/main.cpp"  # links the backends and hands them to the engine
SUFFIXES = (".cpp", ".h", ".cc", ".hpp")


def faults(root):
    found = []
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for name in sorted(names):
            if not name.endswith(SUFFIXES):
                continue
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, root).replace(os.sep, "/")
            if shown.startswith(BACKEND_DIRS) or shown == PROGRAM:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if BACKEND_HEADER.match(line):
                        found.append(f"{shown}:{number}: {line.strip()} (backend code goes in "
                                     f"{' or '.join(BACKEND_DIRS)})")
    return found


def self_test():
    with tempfile.TemporaryDirectory() as root:
        files = {"src/game/bad.cpp": "#include <SDL2/SDL.h>\n",
                 "src/render/bad.h": '#include "epoxy/gl.h"\n',
                 "src/platform/sdl_gl/good.cpp": "#include <SDL.h>\n#include <epoxy/gl.h>\n",
                 "src/platform/assimp/good.cpp": "#include <assimp/scene.h>\n",
                 "src/core/bad.cpp": '#include "platform/sdl_gl/gfx_gl.h"\n',
                 "src/core/main.cpp": '#include "platform/sdl_gl/sdl_gl_backends.h"\n',
                 "src/core/good.cpp": '#include "platform/backend.h"\n// #include <SDL.h>\n'}
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        found = sorted(fault.split(":")[0] for fault in faults(root))
        expected = ["src/core/bad.cpp", "src/game/bad.cpp", "src/render/bad.h"]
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
