#!/usr/bin/env python3
"""tools/dist/release_files.py readme-html on a small tree of its own: the pictures a
page shows are copied beside its HTML, the same place relative to it, and a picture
outside the tree (above it, or at an absolute path) is refused, nothing written
outside the release's folder.
    release_files_test.py"""
import os
import subprocess
import sys
import tempfile

tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "dist", "release_files.py")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def write(path, text):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def make_html(top, pages):
    """The tree top/tree with pages {path: markdown} and a picture above it; returns
    the run of readme-html into top/tree/out."""
    tree = os.path.join(top, "tree")
    write(os.path.join(top, "outside.png"), "above the tree")
    for name in ("pic.png", "docs/b.png"):
        write(os.path.join(tree, name), name)
    for name, text in pages.items():
        write(os.path.join(tree, name), text)
    return subprocess.run([sys.executable, tool, "readme-html", "out", *pages], cwd=tree,
                          capture_output=True, text=True)


with tempfile.TemporaryDirectory() as top:
    r = make_html(top, {"README.md": "# R\n\n![a](pic.png)\n",
                        "docs/a.md": "# A\n\n![b](../docs/b.png) ![c](../pic.png)\n"})
    out = os.path.join(top, "tree", "out")
    check(r.returncode == 0, f"pictures of the tree: made ({r.stderr.strip()})")
    for name in ("README.html", "docs/a.html", "pic.png", "docs/b.png"):
        check(os.path.isfile(os.path.join(out, name)), f"pictures of the tree: out/{name}")

def files_under(top):
    return {os.path.relpath(os.path.join(d, f), top) for d, _, names in os.walk(top) for f in names}


# Each: a page and the picture it shows, which is not in the tree.
for page, picture in (("README.md", "../outside.png"), ("docs/a.md", "../../outside.png"),
                      ("README.md", "docs/../../outside.png"), ("README.md", "{top}/outside.png")):
    with tempfile.TemporaryDirectory() as top:
        shown = picture.format(top=top)
        r = make_html(top, {page: f"# P\n\n![x]({shown})\n"})
        made = files_under(top) - {"outside.png", "tree/pic.png", "tree/docs/b.png", "tree/" + page}
        check(r.returncode == 1 and f"shows {shown}, which is not in the source tree" in r.stderr and not made,
              f"{page} showing {picture}: refused, nothing written ({r.returncode}: {r.stderr.strip()[-200:]}; "
              f"{sorted(made)})")

sys.exit(1 if failures else 0)
