#!/usr/bin/env python3
"""The release's files that need more than a copy, each the same bytes from the
same inputs whenever and wherever it is made (SOURCE_DATE_EPOCH gives every time).
    release_files.py zip OUT.zip NAME=FILE...      a zip in the given order, CRLF text
                                                    for NAME=crlf:FILE
    release_files.py readme-html OUT_DIR PAGE.md...  each page as HTML (README.md as
                                                    OUT_DIR/README.html, docs/x.md as
                                                    OUT_DIR/docs/x.html), with the
                                                    pictures they show beside them
    release_files.py changelog OUT VERSION          the package's changelog entry"""
import html
import os
import re
import shutil
import sys
import time
import zipfile


def epoch():
    return int(os.environ["SOURCE_DATE_EPOCH"])


def make_zip(out, entries):
    # A zip stores local times of two-second steps from 1980 on; the same stamp on
    # every entry, no extra fields, and entries in the order given.
    stamp = time.gmtime(max(epoch(), 315532800))[:6]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for entry in entries:
            name, _, path = entry.partition("=")
            crlf = path.startswith("crlf:")
            if crlf:
                path = path[len("crlf:"):]
            with open(path, "rb") as f:
                data = f.read()
            if crlf:
                data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 0          # made on "MS-DOS", as Windows' own zips
            info.external_attr = 0x20       # the archive attribute, nothing else
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)


def readme_html(out_dir, sources):
    for source in sources:
        out = os.path.join(out_dir, os.path.splitext(source)[0] + ".html")
        page = page_html(source)
        # The pictures the page shows, at the same place relative to it: only pictures
        # of the tree, since one above it (or at an absolute path) would be copied to
        # the same place above the release's folder.
        pictures = []
        for picture in sorted(set(re.findall(r'<img [^>]*src="([^":]+)"', page))):
            path = os.path.normpath(os.path.join(os.path.dirname(source), picture))
            if os.path.isabs(path) or path == os.pardir or path.startswith(os.pardir + os.sep):
                sys.exit(f"release_files: {source} shows {picture}, which is not in the source tree")
            pictures.append(path)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w", encoding="utf-8", newline="\n") as f:
            f.write(page)
        for path in pictures:
            target = os.path.join(out_dir, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(path, target)


def page_html(source):
    import markdown
    with open(source, encoding="utf-8") as f:
        text = f.read()
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"],
                             extension_configs={"toc": {"toc_depth": "2-4"}})
    # A link to another page of the tree goes to its HTML beside this one.
    body = re.sub(r'href="([^":#]+)\.md(#[^"]*)?"', r'href="\1.html\2"', body)
    # What is wider than a phone scrolls within itself and takes the keyboard's focus
    # for that: code blocks, and tables in a region named after their first heading.
    body = body.replace("<pre>", '<pre tabindex="0">')

    def region(match):
        first = re.search(r"<th>(.*?)</th>", match.group(0), re.S)
        name = re.sub(r"<[^>]+>", "", first.group(1)) if first else ""
        label = html.escape("Table" + (": " + html.unescape(name) if name.strip() else ""), quote=True)
        return f'<div class="wide" tabindex="0" role="region" aria-label="{label}">{match.group(0)}</div>'
    body = re.sub(r"<table>.*?</table>", region, body, flags=re.S)
    readme = os.path.basename(source) == "README.md"
    title = "Zentrix: read me" if readme else "Zentrix: " + text.split("\n", 1)[0].lstrip("# ").strip()
    description = ("Zentrix, a screen saver for Windows, Linux and the browser: what it is, and how to "
                   "install, use and remove it." if readme else
                   title + ", from the developers' pages of the Zentrix screen saver.")
    icon = os.path.relpath("icon-192.png", os.path.dirname(source) or ".")
    page = ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>" + html.escape(title) + "</title>\n"
            "<meta name=\"description\" content=\"" + html.escape(description, quote=True) + "\">\n"
            "<link rel=\"icon\" type=\"image/png\" href=\"" + icon + "\">\n<style>\n"
            "body { max-width: 52em; margin: 2em auto; padding: 0 1em; font: 15px/1.5 system-ui, sans-serif; }\n"
            "pre, code { background: #f4f4f4; } pre { padding: 0.6em; overflow-x: auto; }\n"
            "code { overflow-wrap: anywhere; } pre code { overflow-wrap: normal; }\n"
            ".wide { overflow-x: auto; } pre:focus, .wide:focus { outline: 2px solid #36c; }\n"
            "table { border-collapse: collapse; } td, th { border: 1px solid #ccc; padding: 0.2em 0.5em; }\n"
            "img { max-width: 100%; height: auto; }\n</style>\n</head>\n<body>\n<main>\n" + body +
            "\n</main>\n</body>\n</html>\n")
    return page


def changelog(out, version):
    # Python leaves the C locale alone unless asked, so the names are English.
    date = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime(epoch()))
    text = (f"zentrix ({version}) unstable; urgency=medium\n\n"
            f"  * Release {version}.\n\n"
            f" -- Zentrix authors <zentrix@example.org>  {date}\n")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) >= 3 and argv[0] == "zip":
        make_zip(argv[1], argv[2:])
    elif len(argv) >= 3 and argv[0] == "readme-html":
        readme_html(argv[1], argv[2:])
    elif len(argv) == 3 and argv[0] == "changelog":
        changelog(argv[1], argv[2])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
