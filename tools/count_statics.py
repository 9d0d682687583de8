#!/usr/bin/env python3
"""Lists the writable variables with static storage in the engine library `tobrask`.

The Engine owns the run's state: a variable of static storage (at file scope, in a
namespace, a class's static member or a function's static) is state that ResetEngine()
does not clear and that two Engines in one process share. This tool finds every such
variable in the object files of a build folder, grouped by source file, with a total:
the symbols of objects in writable sections (.bss, .data, .data.rel, .tbss, .tdata and
their per-symbol forms), not the read-only ones (.rodata, .data.rel.ro), so a constexpr
or const table does not count. Guard variables of function statics and the compiler's own
symbols (DW.ref.*, the sanitizers' records) are left out. The engine library is every
source of src/ but the backend folders (src/platform/sdl_gl/, src/platform/assimp/) and
the program's entry point; its object list is the one CMake archives (link.txt).

ALLOWED records the variables that may stay, each with why. With --check the tool fails
when a variable not on that list appears, or when a listed one is gone (take its line
out, so the list stays true).

Usage: count_statics.py BUILD_DIR            the list and the total
       count_statics.py --check BUILD_DIR    the same, failing on a variable not allowed
       count_statics.py --self-test          (shows that faults are found)
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

# (source file, variable) -> why it may stay. A variable is named as the tool prints it:
# without "(anonymous namespace)::" and with the parameter lists of functions left empty.
ALLOWED = {}


def allow(reason, source, *names):
    for name in names:
        ALLOWED[(source, name)] = reason


# The null and headless devices stand in for the GPU, the window and the sound card: like
# a driver's own state, theirs is the device's, one per process.
DEVICE = "backend device statics may stay"
allow(DEVICE, "src/platform/audio_null.cpp", "s_control")
allow(DEVICE, "src/platform/gfx_null.cpp", "g_control", "g_recording", "g_frameDone")
allow(DEVICE, "src/platform/headless_backend.cpp", "s_control", "s_standInWindow", "s_backend")
# The platform layer sits below the Engine and its calls take none: the backend's table,
# what the program was built with, and one record of the layer's own run state.
allow("the platform table", "src/platform/platform.cpp", "g_platform", "g_backends", "g_platformState")
# The picture decoders' worker threads, their lock and what they hand the loader: threads
# are the process's, one pool of them.
allow("the decoders' worker threads", "src/platform/image_prefetch.cpp", "g_prefetch")
# Where the Engine is: the root every other table is reached from.
allow("the Engine's own mapping", "src/core/engine.cpp", "Storage()::storage")
# A signal handler may touch nothing but a volatile sig_atomic_t of static storage: the
# flag SIGINT and SIGTERM raise for the message loop.
allow("the stop signals' flag", "src/program/shell.cpp", "s_stopRequested")

SOURCE_OF_OBJECT = re.compile(r"CMakeFiles/tobrask\.dir/(.+)\.o$")
WRITABLE = re.compile(r"^(\.bss|\.data|\.tbss|\.tdata|\.lbss|\.ldata)(\..*)?$|^\*COM\*$")
READ_ONLY = re.compile(r"^\.data\.rel\.ro(\..*)?$")
# Symbols the compiler or a sanitizer makes, not variables of the code.
COMPILER = re.compile(r"^(guard variable for |DW\.ref\.|__odr_asan|___?asan|__sancov|__ubsan|__gcov|"
                      r"std::__ioinit$|\.)")


def object_files(build):
    """(source file, object file) for each object of the engine library."""
    folder = os.path.join(build, "CMakeFiles", "tobrask.dir")
    link = os.path.join(folder, "link.txt")
    if os.path.exists(link):
        with open(link) as f:
            words = shlex.split(f.read())
        paths = [os.path.join(build, w) for w in words if w.endswith(".o")]
    else:
        paths = [os.path.join(d, n) for d, _, names in os.walk(folder) for n in names if n.endswith(".o")]
    found = []
    for path in sorted(paths):
        match = SOURCE_OF_OBJECT.search(path.replace(os.sep, "/"))
        if match:
            found.append((match.group(1), path))
    return found


def short_name(name):
    """The name without the anonymous namespace and with empty parameter lists."""
    name = name.replace("(anonymous namespace)::", "")
    out, depth = [], 0
    for c in name:
        if c == "(":
            if depth == 0:
                out.append("(")
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                out.append(")")
        elif depth == 0:
            out.append(c)
    return "".join(out).replace(") const::", ")::")


def variables(path):
    """(name, section, size) of each writable object with static storage in one object file."""
    text = subprocess.run(["objdump", "-t", "-C", path], check=True, capture_output=True, text=True).stdout
    found = []
    for line in text.splitlines():
        # VALUE FLAGS(7 columns) SECTION SIZE NAME
        match = re.match(r"^[0-9a-f]+ (.{7}) (\S+)\s+([0-9a-f]+) (.*)$", line)
        if not match:
            continue
        section, size, name = match.group(2), int(match.group(3), 16), match.group(4)
        # A thread's own variable is typed TLS, not as an object.
        if "O" not in match.group(1) and not section.startswith((".tbss", ".tdata")):
            continue
        name = name.replace(".hidden ", "").strip()
        if READ_ONLY.match(section) or not WRITABLE.match(section) or COMPILER.match(name):
            continue
        found.append((short_name(name), section, size))
    return found


def survey(build):
    """{source file: [(name, section, size)]} of the engine library's objects."""
    files = object_files(build)
    if not files:
        raise SystemExit(f"count_statics: no object of the engine library under {build}/CMakeFiles/tobrask.dir")
    return {source: found for source, path in files if (found := variables(path))}


def report(table, allowed, say=print):
    """Prints the list by file and the totals; returns the faults against `allowed`."""
    faults, seen, count, total = [], set(), 0, 0
    backend_count = 0
    for source in sorted(table):
        rows = sorted(set(table[source]))
        say(f"{source}: {len(rows)}")
        for name, section, size in rows:
            key = (source, name)
            seen.add(key)
            mark = "  allowed" if key in allowed else ""
            say(f"    {name:<48} {section:<8} {size:>10}{mark}")
            count += 1
            total += size
            if source.startswith("src/platform/"):
                backend_count += 1
            if key not in allowed:
                faults.append(f"{source}: {name} is not on the allowed list (move it onto the Engine, "
                              "or add it to ALLOWED with why it stays)")
    for key in sorted(set(allowed) - seen):
        faults.append(f"{key[0]}: {key[1]} is no longer there: take its line out of ALLOWED")
    say(f"total: {count} variables in {len(table)} files ({count - backend_count} outside src/platform/), "
          f"{total} bytes")
    return faults


def self_test():
    compiler = os.environ.get("CXX", "c++")
    source = """
        #include <cstdint>
        namespace { int s_counter = 3; char s_buffer[4096]; constexpr int kTable[4] = {1, 2, 3, 4}; }
        const char* const kNames[] = {"a", "b"};
        struct Keeper { static int kept; };
        int Keeper::kept = 0;
        int Next(int k) { static int calls = k * 2; static thread_local int mine; mine += k; return ++calls + kTable[k & 3]; }
        const char* Name(int i) { return kNames[i & 1]; }
        char* Buffer() { s_counter++; return s_buffer; }
    """
    with tempfile.TemporaryDirectory() as build:
        folder = os.path.join(build, "CMakeFiles", "tobrask.dir", "src", "game")
        os.makedirs(folder)
        cpp = os.path.join(build, "planted.cpp")
        with open(cpp, "w") as f:
            f.write(source)
        subprocess.run([compiler, "-std=c++20", "-O2", "-fPIC", "-c", cpp, "-o",
                        os.path.join(folder, "planted.cpp.o")], check=True)
        found = sorted(name for name, _, _ in survey(build)["src/game/planted.cpp"])
        expected = sorted(["s_counter", "s_buffer", "Keeper::kept", "Next()::calls", "Next()::mine"])
        if found != expected:
            print(f"self-test: found {found}, expected {expected}")
            return 1
        allowed = {("src/game/planted.cpp", name): "a reason" for name in expected if name != "s_buffer"}
        allowed[("src/game/gone.cpp", "s_gone")] = "a reason"
        faults = sorted(fault.split(":")[0] + ":" + fault.split(": ")[1].split(" ")[0]
                        for fault in report(survey(build), allowed, say=lambda line: None))
    wanted = ["src/game/gone.cpp:s_gone", "src/game/planted.cpp:s_buffer"]
    if faults != wanted:
        print(f"self-test: faults {faults}, expected {wanted}")
        return 1
    print("self-test ok")
    return 0


def main():
    args = sys.argv[1:]
    if args == ["--self-test"]:
        return self_test()
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) != 1:
        print(__doc__.split("Usage: ")[1], file=sys.stderr)
        return 2
    faults = report(survey(args[0]), ALLOWED)
    if check:
        for fault in faults:
            print(fault)
        if faults:
            return 1
        print("statics ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
