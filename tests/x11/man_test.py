#!/usr/bin/env python3
"""zentrix.6 against the hack's tables: every option of the usage (the settings'
and the others') has an entry under OPTIONS, every option that XScreenSaver's
hacks share stands in the SYNOPSIS, the man page names no option that the hack does
not take, and it gives the hack's default frame period.
    man_test.py path/to/zentrix.6 path/to/option_table"""
import re
import subprocess
import sys

man_path, option_table = sys.argv[1], sys.argv[2]
failures = []
table = [line.split() for line in subprocess.run([option_table], capture_output=True, text=True,
                                                 check=True).stdout.splitlines()]

# Option name -> section (0 window, 1 options, 2 test hooks); the settings' options
# head section 1. The unlisted ones (section 3) need no entry.
sections = {}
for row in table:
    if row[0] == "setting":
        for option in row[3:5]:
            if option != "-":
                sections[option] = 1
    elif row[0] == "option" and row[2] != "3":
        sections[row[1]] = int(row[2])
delay = next(row[1] for row in table if row[0] == "delay")

text = open(man_path, encoding="utf-8").read()


def plain(roff):
    """The text without roff's escapes: \\- as -, fonts dropped."""
    return re.sub(r"\\f[BIPR]", "", roff).replace("\\-", "-")


def options_in(roff):
    return set(re.findall(r"(?<![\w-])-[a-z][\w-]*", plain(roff)))


def section(name):
    m = re.search(r"^\.SH " + name + r"\n(.*?)(?=^\.SH )", text, re.S | re.M)
    return m.group(1) if m else ""


synopsis = options_in(section("SYNOPSIS"))
entries = set()
options = section("OPTIONS")
for line in options.splitlines():
    if line.startswith(".B "):
        entries |= options_in(line)

for option, where in sorted(sections.items()):
    if option not in entries:
        failures.append(f"{option} has no entry under OPTIONS")
    if where < 2 and option not in synopsis:
        failures.append(f"{option} is missing from the SYNOPSIS")
for option in sorted((entries | synopsis) - set(sections)):
    failures.append(f"the man page names {option}, which the hack does not take")
if not re.search(r"^Default " + delay + r"\b", options, re.M):
    failures.append(f"the -delay entry does not give the default {delay}")

for f in failures:
    print("FAIL:", f)
print("FAILED" if failures else f"all {len(sections)} options described")
sys.exit(1 if failures else 0)
