#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
# Puts the licence line at the top of every source file git knows that names no licence, in the
# comment form of the file's language; a "#!" line, an XML declaration or an HTML doctype stays first.
# Data (test fixtures, fuzz seeds, the help texts the game shows), documentation and Debian's
# own files that allow no comment are left as they are. Run from anywhere in the tree; prints
# each file it changed.
import pathlib
import subprocess

LINE = "SPDX-License-Identifier: GPL-2.0-or-later"

# A file's comment form: by its whole name first, then by its suffix.
BY_NAME = {
    "CMakeLists.txt": "# {}", "Makefile": "# {}", "run": "# {}", "rules": "# {}", "control": "# {}",
    "kestrom.desktop.in": "# {}",
}
BY_SUFFIX = {
    ".cpp": "// {}", ".h": "// {}", ".js": "// {}", ".mjs": "// {}", ".h.in": "// {}",
    ".sh": "# {}", ".py": "# {}", ".cmake": "# {}", ".po": "# {}",
    ".html": "<!-- {} -->", ".svg": "<!-- {} -->", ".xml": "<!-- {} -->",
    ".6": '.\\" {}',
}
# Lines that must stay first: the interpreter, the XML declaration, the HTML doctype.
KEPT_FIRST = ("#!", "<?xml", "<!doctype", "<!DOCTYPE")


def comment_form(path: pathlib.Path):
    if path.parts[0] == "debian" and path.name not in ("rules", "control"):
        return None  # changelog, copyright and source/format have no comments
    if path.name in BY_NAME and (path.name != "run" or path.parts[0] == ".ci"):
        return BY_NAME[path.name]
    for suffix, form in BY_SUFFIX.items():
        if path.name.endswith(suffix):
            return form
    return None


def main():
    top = pathlib.Path(subprocess.check_output(["git", "rev-parse", "--show-toplevel"], text=True).strip())
    names = subprocess.check_output(["git", "ls-files", "-z"], cwd=top, text=True).split("\0")
    for name in filter(None, names):
        path = pathlib.Path(name)
        form = comment_form(path)
        if form is None:
            continue
        file = top / path
        text = file.read_text(encoding="utf-8")
        lines = text.splitlines(keepends=True)
        if any("SPDX-License-Identifier:" in line for line in lines[:3]):  # this or another licence
            continue
        at = 1 if lines and lines[0].startswith(KEPT_FIRST) else 0
        lines.insert(at, form.format(LINE) + "\n")
        file.write_text("".join(lines), encoding="utf-8")
        print(name)


if __name__ == "__main__":
    main()
