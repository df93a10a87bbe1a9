#!/usr/bin/env python3
"""Fails when an #include points up a floor.

The program is built in floors, one static library each (src/CMakeLists.txt); a floor links only the floors
below it, so a file may include its own floor and the floors below, never one above. The same holds for the
tests: a test folder sits on the floor of the source folder it mirrors, and may also use the stand-ins for the
outside (the virtual unit, the web services). What tests/support holds is shared by tests of every floor and is
not checked.

Usage: tools/check_floors.py [repository root]   (exit status 1 and one line per upward include when any)
"""

import os
import re
import sys

# Bottom to top: each floor, the folders it holds (below src/ and tests/), and the floors right below it.
FLOORS = [
    ("base", ["base"], []),
    ("link", ["link"], ["base"]),
    ("virtualunit", ["platform/virtualunit"], ["link"]),
    ("model", ["model"], ["link"]),
    ("engine", ["engine"], ["model"]),
    ("gui", ["skin", "widgets"], ["engine"]),
    ("screens", ["panels", "preferences", "library"], ["gui"]),
    ("app", ["app"], ["screens", "virtualunit"]),
    ("standins", ["platform/http", "platform/exchange", "platform/update"], ["virtualunit", "model"]),
]

# Stand-ins for the outside that a test of any floor may talk to.
TEST_DOUBLES = {"virtualunit", "standins"}

# Test folders that sit on another floor than their source folder: the virtual unit is tested through the
# program's own engine, which reads its answers; the screens are tested in the main window over the shell's test
# objects (tests/app/ShellTestSupport.h).
TEST_FLOORS = {"platform": "engine", "panels": "app", "library": "app", "preferences": "app"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".mm")


def floor_of_folder():
    table = {}
    for name, folders, _ in FLOORS:
        for folder in folders:
            table[folder] = name
    return table


def reachable():
    """Every floor with the floors it may include: itself and everything below, through the table."""
    below = {name: set(lower) for name, _, lower in FLOORS}
    result = {}
    for name in below:
        seen, todo = {name}, [name]
        while todo:
            for lower in below[todo.pop()]:
                if lower not in seen:
                    seen.add(lower)
                    todo.append(lower)
        result[name] = seen
    return result


def folder_floor(path, folders):
    """The floor of a path below src/ or tests/, by its longest matching folder; None when it has none."""
    parts = path.split("/")
    for length in (2, 1):
        folder = "/".join(parts[:length])
        if len(parts) > length and folder in folders:
            return folders[folder]
    return None


def check(root):
    folders = floor_of_folder()
    allowed = reachable()
    faults = []
    for top in ("src", "tests"):
        for folder, _, files in sorted(os.walk(os.path.join(root, top))):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, os.path.join(root, top)).replace(os.sep, "/")
                if relative.startswith("support/"):
                    continue
                source_floor = folder_floor(relative, folders)
                if top == "tests":
                    source_floor = TEST_FLOORS.get(relative.split("/")[0], source_floor)
                if source_floor is None:
                    continue
                may_include = allowed[source_floor] | (TEST_DOUBLES if top == "tests" else set())
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        target_floor = folder_floor(target, folders)
                        if target_floor is None or target_floor in may_include:
                            continue
                        faults.append("%s/%s:%d: %s -> %s (floor %s may not include floor %s)"
                                      % (top, relative, number, target, target_floor, source_floor, target_floor))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print("%d include(s) point up a floor; the floors are listed in %s" % (len(faults), __file__))
        return 1
    print("floors: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
