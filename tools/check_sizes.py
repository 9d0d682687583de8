#!/usr/bin/env python3
"""Fails when a C++ file under src/, tests/ or tools/ has more than 600 lines, or a function
in one has more than 80 (from the line that opens its definition to its closing brace): the
tests and the generator are read and changed as often as the engine.

Functions are found as the code is laid out: a definition starts at the left margin
(namespaces are not indented) and ends at the next closing brace at the left margin.
Type, enum and namespace blocks and brace-initialised tables are not functions; a
function defined inside a type is counted with it only when the type is at the margin
and the function itself is not; a test (TEST, TEST_F) is a function.

Usage: check_sizes.py [SOURCE_ROOT]   (default: the folder above this script)
       check_sizes.py --self-test     (shows that faults are found)
"""
import os
import re
import sys
import tempfile

MAX_FILE_LINES = 600
MAX_FUNCTION_LINES = 80
SUFFIXES = (".cpp", ".h", ".cc", ".hpp")
FOLDERS = ("src", "tests", "tools")
OPEN_SCOPE = re.compile(r"^(namespace\b|extern\s+\"C\")")
TYPE = re.compile(r"^(template\s*<[^>]*>\s*)?(struct|class|union|enum)\b")


def functions(lines):
    """(first line number, length in lines, name) of each function defined at the margin."""
    i = 0
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        if not stripped or line[0].isspace() or stripped.startswith(("//", "#", "}")):
            i += 1
            continue
        # The header runs from here to the line that ends with "{" or ";".
        start, header = i, []
        while i < len(lines):
            code = lines[i].split("//")[0].rstrip()
            header.append(code.strip())
            if code.endswith(("{", ";", "}")):
                break
            i += 1
        text = " ".join(header)
        if not text.endswith("{"):
            i += 1
            continue
        if OPEN_SCOPE.match(text):  # its contents are read as the file's own
            i += 1
            continue
        end = i + 1
        while end < len(lines) and not lines[end].startswith("}"):
            end += 1
        before = text.split("(")[0]
        if "(" in text and not TYPE.match(text) and "=" not in before:
            yield start + 1, end - start + 1, before.split()[-1] if before.split() else "?"
        i = end + 1


def sources(root):
    for top in FOLDERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SUFFIXES):
                    yield os.path.join(folder, name)


def faults(root):
    found = []
    for path in sources(root):
        shown = os.path.relpath(path, root).replace(os.sep, "/")
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        if len(lines) > MAX_FILE_LINES:
            found.append(f"{shown}: {len(lines)} lines (at most {MAX_FILE_LINES})")
        for number, length, function in functions(lines):
            if length > MAX_FUNCTION_LINES:
                found.append(f"{shown}:{number}: {function}: {length} lines (at most {MAX_FUNCTION_LINES})")
    return sorted(found)


def body(n):
    return "".join(f"  x += {k};\n" for k in range(n))


def self_test():
    files = {
        # A long file of short functions and a long table: only the file's length is a fault.
        "src/a/long_file.cpp": "int Short() {\n  return 1;\n}\n" * 150 + "const int kTable[] = {\n" + "  1,\n" * 200 + "};\n",
        # 81 lines from the signature to the brace, over two lines of signature.
        "src/b/long_function.cpp": "namespace {\nint Long(int a,\n         int b) {\n  int x = 0;\n" + body(76)
                                   + "  return x;\n}\n}  // namespace\n",
        # 80 lines, a struct and a namespace with long bodies: no fault.
        "src/c/fine.h": "struct Big {\n" + "  int field;\n" * 100 + "};\nint Fits() {\n  int x = 0;\n" + body(76)
                        + "  return x;\n}\n",
        # A test is a function, in tests/ as in src/; the tools' sources count too.
        "tests/unit/long_test.cpp": "TEST(Suite, Long) {\n  int x = 0;\n" + body(78) + "}\n",
        "tools/long_tool.cpp": "int Short() {\n  return 1;\n}\n" * 201,
        # Other folders are not looked at.
        "bench/long_bench.cpp": "int Short() {\n  return 1;\n}\n" * 201,
    }
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        found = faults(root)
    expected = ["src/a/long_file.cpp: 652 lines (at most 600)",
                "src/b/long_function.cpp:2: Long: 81 lines (at most 80)",
                "tests/unit/long_test.cpp:1: TEST: 81 lines (at most 80)",
                "tools/long_tool.cpp: 603 lines (at most 600)"]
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
        print(f"{len(found)} over the size limits", file=sys.stderr)
        return 1
    print("sizes ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
