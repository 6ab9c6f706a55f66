#!/usr/bin/env python3
"""The texts that state the number of figures or of settings, against the tables.

Usage: stated_counts_test.py TOOL OPTION_TABLE SOURCE_DIR GENERATED...

Every count of figures that a text of the tree states (README, pages, read-mes,
templates: "17 figures", "seventeen built-in three-dimensional figures") must be the
tool's, and every count of settings ("the four settings", "four boxes") the
settings table's, as OPTION_TABLE prints it; each GENERATED file (the build's XML,
man page and desktop entry, filled in by cmake/figures.cmake) must state the
figures' count, with no placeholder left. Standard library only."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "model"))
from tool import figure_count  # noqa: E402

WORDS = ("one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
         "sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three twenty-four "
         "twenty-five twenty-six twenty-seven twenty-eight twenty-nine thirty thirty-one thirty-two").split()
STATED = re.compile(r"\b(\d+|" + "|".join(WORDS) + r")\s+(?:(?:built-in|three-dimensional|3-D)\s+)*"
                    r"(?:figures|figure\s+generators)\b", re.IGNORECASE)
SETTINGS = re.compile(r"\b(\d+|" + "|".join(WORDS) + r")\s+(?:settings|boxes|check\s+boxes)\b", re.IGNORECASE)
# The texts, not the code: a comment has no need to state the count.
TEXTS = (".md", ".txt", ".in", ".html", ".xml", ".6", ".desktop")
SKIP = {".git", "build", "node_modules"}


def stated(text, pattern=STATED):
    for m in pattern.finditer(text):
        word = m.group(1).lower()
        yield text.count("\n", 0, m.start()) + 1, int(word) if word.isdigit() else WORDS.index(word) + 1


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    count = figure_count(argv[1])
    table = subprocess.run([argv[2]], capture_output=True, text=True, check=True).stdout.splitlines()
    settings = sum(1 for line in table if line.startswith("setting "))
    source, generated = argv[3], argv[4:]
    failures = []
    places = 0
    for folder, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if d not in SKIP)
        for name in sorted(files):
            if not name.endswith(TEXTS):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            where = os.path.relpath(path, source)
            for line, n in stated(text):
                places += 1
                if n != count:
                    failures.append(f"{where}:{line}: states {n} figures (the tool has {count})")
            for line, n in stated(text, SETTINGS):
                places += 1
                if n != settings:
                    failures.append(f"{where}:{line}: states {n} settings (the table has {settings})")
    for path in generated:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        found = list(stated(text))
        if not found:
            failures.append(f"{path}: states no count of figures")
        failures += [f"{path}:{line}: states {n} figures (the tool has {count})" for line, n in found if n != count]
        if re.search(r"@(ZX_)?FIGURES(_WORD)?@", text):
            failures.append(f"{path}: a placeholder is left")
    for f in failures:
        print("FAIL:", f)
    print(f"stated counts: {places} places in the tree and {len(generated)} generated files "
          + ("agree" if not failures else "FAILED"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
