#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that the tree keeps its layers: every library of the product links only the folders its
# layer may use, as CMake's own target graph (cmake --graphviz) shows it, and no source of the
# emulated PC, the game or its texts includes a header of the hosts. Prints the folders' graph
# as a Mermaid diagram with --diagram (docs/architecture.md shows it).
#   check_layers.py SOURCE_DIR GRAPHVIZ_DOT [--diagram]
import pathlib
import re
import sys

GAME = ["shell", "commands", "cabinet", "reels", "console", "texts", "game_state"]
HOSTS_BELOW_PROGRAMS = ["hosts/desktop", "hosts/vga", "hosts/audio", "hosts/shared"]

# Each folder of the product, and the folders its libraries may link (besides their own).
MAY_USE = {
    "platform": [],
    "hosts/shared": ["platform"],
    "hosts/audio": ["platform"],
    "hosts/vga": ["hosts/shared", "platform"],
    "hosts/headless": ["platform"],
    "hosts/desktop": ["hosts/vga", "hosts/audio", "hosts/shared", "platform"],
    "hosts/terminal": HOSTS_BELOW_PROGRAMS + ["platform"],
    "hosts/window": HOSTS_BELOW_PROGRAMS + ["platform"],
    "hosts/web": HOSTS_BELOW_PROGRAMS + ["platform"],
    "game_state": ["platform"],
    "texts": ["platform"],
    "console": ["platform"],
    "reels": ["console", "game_state", "texts", "platform"],
    "cabinet": ["reels", "console", "game_state", "texts", "platform"],
    "commands": ["cabinet", "reels", "console", "game_state", "texts", "platform"],
    "shell": ["commands", "cabinet", "reels", "console", "game_state", "texts", "platform"],
    "help": ["platform"],
    "tools": ["hosts/window", "hosts/vga", "hosts/shared", "platform"],
}

# The folders whose sources must not include a header of the hosts.
BELOW_OR_BESIDE_HOSTS = ["platform", "texts", "console", "reels", "cabinet", "commands", "shell", "game_state.h",
                         "game_state.cpp"]


def library_folders(source):
    """Each library and program CMake defines in the product, with the folder that defines it."""
    folders = {}
    for lists in source.rglob("CMakeLists.txt"):
        folder = lists.parent.relative_to(source).as_posix()
        for name in re.findall(r"add_(?:library|executable)\((\w+)", lists.read_text(encoding="utf-8")):
            folders[name] = folder
    # The root defines the emulated PC's library and the game state's; their sources are theirs.
    folders["kestrom_platform"] = "platform"
    folders["kestrom_game_state"] = "game_state"
    return {name: folder for name, folder in folders.items() if folder in MAY_USE}


def graph_edges(dot_file):
    text = pathlib.Path(dot_file).read_text(encoding="utf-8")
    names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
    return [(names[a], names[b]) for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text)]


def folder_edges(folders, edges):
    return sorted({(folders[a], folders[b]) for a, b in edges if a in folders and b in folders and folders[a] != folders[b]})


def wrong_links(folders, edges):
    return [f"{a} ({folders[a]}) links {b} ({folders[b]})" for a, b in edges
            if a in folders and b in folders and folders[a] != folders[b] and folders[b] not in MAY_USE[folders[a]]]


def includes_of_hosts(source):
    found = []
    for place in BELOW_OR_BESIDE_HOSTS:
        path = source / place
        files = [path] if path.is_file() else sorted(path.rglob("*"))
        for file in files:
            if file.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
                if re.match(r'\s*#\s*include\s+"hosts/', line):
                    found.append(f"{file.relative_to(source)}:{number}: {line.strip()}")
    return found


def without_implied(links):
    """The links that no longer path through the others implies."""
    uses = {}
    for a, b in links:
        uses.setdefault(a, set()).add(b)

    def reaches(start, goal, skipped):
        seen, todo = set(), [b for b in uses.get(start, ()) if (start, b) != skipped]
        while todo:
            folder = todo.pop()
            if folder == goal:
                return True
            if folder not in seen:
                seen.add(folder)
                todo += uses.get(folder, ())
        return False

    return [(a, b) for a, b in links if not reaches(a, b, (a, b))]


def diagram(folders, edges):
    node = lambda folder: folder.replace("/", "_")
    lines = ["flowchart TD"]
    lines += [f"  {node(a)}[{a}] --> {node(b)}[{b}]" for a, b in without_implied(folder_edges(folders, edges))]
    return "\n".join(lines)


def main():
    source, dot_file = pathlib.Path(sys.argv[1]), sys.argv[2]
    folders = library_folders(source)
    edges = graph_edges(dot_file)
    if "--diagram" in sys.argv:
        print(diagram(folders, edges))
        return 0
    problems = wrong_links(folders, edges) + includes_of_hosts(source)
    for problem in problems:
        print(problem)
    linked = {name for edge in edges for name in edge}
    print(f"{len(problems)} problems; {len(folder_edges(folders, edges))} links between "
          f"{len({folders[name] for name in linked if name in folders})} folders checked")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
