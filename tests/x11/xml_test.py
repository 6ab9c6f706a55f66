#!/usr/bin/env python3
"""zentrix.xml, the settings description that XScreenSaver's dialog reads: well
formed, its settings those of the settings table mapped to the hack's options, and
every option it can put on the command line accepted by the hack: it draws the
cloud on the screen, where one it refused ends with a message. Each command line
on a private X server of its own (tools/with-xvfb.sh), side by side.
    xml_test.py path/to/zentrix.xml path/to/zentrix path/to/option_table
                path/to/with-xvfb.sh path/to/screen_shot"""
import concurrent.futures
import itertools
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

xml_path, hack, option_table, with_xvfb, screen_shot = sys.argv[1:6]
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


# On a black screen: the hack started with the options, then either something
# drawn on the screen (screen_shot's count of lit pixels goes up from 0: the
# options were taken) or the hack gone by itself (refused, its message on stderr).
# A minute is for a fault only. The server never resets (-noreset): a reset when
# a screen_shot before the hack's first connection leaves would refuse the hack.
ONE_RUN = r"""
"$@" 2>"$ZX_ERR" >/dev/null & hack=$!
for _ in $(seq 1200); do
  case $("$ZX_SHOT") in
    "grey 0 other 0") ;;
    *) kill $hack; wait $hack; exit 0 ;;
  esac
  kill -0 $hack 2>/dev/null || { wait $hack; echo "ended with $?: $(head -n 1 "$ZX_ERR")"; exit 1; }
  sleep 0.05
done
kill $hack; echo "neither drew nor ended in a minute"; exit 1
"""


def accepted(args):
    err = subprocess.run(["mktemp"], capture_output=True, text=True, check=True).stdout.strip()
    try:
        env = dict(os.environ, ZX_SHOT=screen_shot, ZX_ERR=err, ZX_XVFB_ARGS="-br -noreset")
        p = subprocess.run([with_xvfb, "-screen", "320x240x24", "bash", "-c", ONE_RUN, "one-run",
                            hack] + args, capture_output=True, text=True, env=env)
        return p.returncode == 0, (p.stdout + p.stderr).strip()
    finally:
        os.unlink(err)


runs = [command + [word for choice in combination for word in choice.split()]
        for combination in itertools.product(*choices.values())]
with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
    for args, (ok, why) in zip(runs, pool.map(accepted, runs)):
        if not ok:
            failures.append(f"the hack refused {' '.join(args)}: {why}")
print(f"{len(runs)} command lines tried")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
