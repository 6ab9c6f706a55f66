"""The sizes that the read-me and docs/ give for built files, against the files of
this build: each "N bytes (`stat -c %s PATH`)" whose PATH lies in a build folder
named on the command line. At least one such figure must be found.
    figures_test.py TREE build/win32=BINARY_DIR ..."""
import os
import re
import sys

tree = sys.argv[1]
builds = dict(arg.split("=", 1) for arg in sys.argv[2:])
FIGURE = re.compile(r"([0-9][0-9,]*) bytes \(`stat -c %s ([^`\s]+)`\)")

documents = [os.path.join(tree, "README.md")]
documents += sorted(os.path.join(tree, "docs", n) for n in os.listdir(os.path.join(tree, "docs"))
                    if n.endswith(".md"))
found = failures = 0
for document in documents:
    with open(document, encoding="utf-8") as f:
        text = f.read()
    for match in FIGURE.finditer(text):
        written, path = int(match.group(1).replace(",", "")), match.group(2)
        for folder, binary in builds.items():
            if path.startswith(folder + "/"):
                found += 1
                actual = os.path.getsize(os.path.join(binary, path[len(folder) + 1:]))
                if actual != written:
                    failures += 1
                    line = text.count("\n", 0, match.start()) + 1
                    print(f"FAIL: {os.path.relpath(document, tree)}:{line} says {path} is "
                          f"{written:,} bytes; this build's is {actual:,}: write {actual:,}")
if found == 0:
    print(f"FAIL: no size of a file in {', '.join(builds)} found in the read-me or docs/")
    failures += 1
print(f"figures_test: {found} sizes checked, {failures} wrong")
sys.exit(1 if failures else 0)
