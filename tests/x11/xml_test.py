#!/usr/bin/env python3
"""zentrix.xml, the settings description that XScreenSaver's dialog reads: well
formed, its settings those of the settings table mapped to the hack's options, and
every option it can put on the command line accepted by the hack (which then runs
until it is stopped). Run under tools/with-xvfb.sh.
    xml_test.py path/to/zentrix.xml path/to/zentrix path/to/option_table"""
import itertools
import re
import signal
import subprocess
import sys
import xml.etree.ElementTree as ET

xml_path, hack, option_table = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []
table = [line.split() for line in subprocess.run([option_table], capture_output=True, text=True,
                                                 check=True).stdout.splitlines()]

lint = subprocess.run(["xmllint", "--noout", xml_path], capture_output=True, text=True)
if lint.returncode != 0:
    failures.append("xmllint: " + lint.stderr.strip())
root = ET.parse(xml_path).getroot()
if root.tag != "screensaver" or root.get("name") != "zentrix":
    failures.append("the root is not <screensaver name=\"zentrix\">")

# Each setting: the choices it can put on the command line (an empty string for
# "nothing"), so that every combination of them can be tried.
choices = {}
command = []
for e in root.iter():
    if e.tag == "command":
        command += e.get("arg").split()
    elif e.tag == "boolean":
        choices[e.get("id")] = [e.get("arg-set", ""), e.get("arg-unset", "")]
    elif e.tag == "number":
        arg = e.get("arg")
        choices[e.get("id")] = [arg.replace("%", e.get(k)) for k in ("low", "high", "default")]
    elif e.tag == "select":
        choices[e.get("id")] = [o.get("arg-set", "") for o in e.iter("option")]

# The settings of the table that XScreenSaver's dialog shows, and the options they
# give: the one that turns the setting from its default, in the two-dash spelling.
want = {}
for _, name, on_by_default, on, off, xml_id in (row for row in table if row[0] == "setting"):
    if xml_id != "-":
        want[xml_id] = ["", "-" + off] if on_by_default == "1" else ["-" + on, ""]
for id_, args in want.items():
    if choices.get(id_) != args:
        failures.append(f"setting {id_} puts {choices.get(id_)}, expected {args}")
booleans = {e.get("id") for e in root.iter("boolean")}
if booleans != set(want):
    failures.append(f"the booleans are {sorted(booleans)}, the settings table's {sorted(want)}")
default_delay = next(row[1] for row in table if row[0] == "delay")
delay = root.find("number[@id='delay']")
if delay is None or delay.get("default") != default_delay:
    failures.append(f"the frame period's default is not the hack's {default_delay} microseconds")
# What every hack's XML on Debian has: the video link, the updater element and the
# description's closing "Written by ...; year." line.
if root.find("video") is None or not (root.find("video").get("href") or "").startswith("https://"):
    failures.append("no <video href=\"https://...\"/>")
if root.find("xscreensaver-updater") is None:
    failures.append("no <xscreensaver-updater />")
description = (root.findtext("_description") or "").strip()
if not re.search(r"\n\nWritten by [^\n]+; \d{4}\.\Z", description):
    failures.append("the description does not end in a \"Written by ...; year.\" paragraph")
if command != ["--root"]:
    failures.append(f"the command is {command}, expected --root")


def accepted(args):
    p = subprocess.Popen([hack] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        p.wait(timeout=0.7)
        return False, p.stderr.read().strip().splitlines()[:1]
    except subprocess.TimeoutExpired:
        p.send_signal(signal.SIGTERM)
        p.wait()
        return p.returncode == -signal.SIGTERM, []


for combination in itertools.product(*choices.values()):
    args = command + [word for choice in combination for word in choice.split()]
    ok, why = accepted(args)
    if not ok and why and "cannot open display" in why[0]:
        # The server, not the options: once more before it counts.
        print("note: retrying", " ".join(args), "after", why[0])
        ok, why = accepted(args)
    if not ok:
        failures.append(f"the hack refused {' '.join(args)}: {why}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
