#!/usr/bin/env python3
"""The release folder served by a local HTTP server: every link and picture of the
page, of its read-me and of the pages the read-me links to that stays on the server
answers 200, the page links to
the zip and the package, and SHA256SUMS holds every file with its right sum.
    links_test.py DIST_FOLDER"""
import functools
import hashlib
import html.parser
import http.server
import os
import sys
import threading
import urllib.error
import urllib.parse
import urllib.request

folder = os.path.abspath(sys.argv[1])
failures = []


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.found = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for key in ("href", "src"):
            if a.get(key) is not None and tag in ("a", "img", "link", "script"):
                self.found.append(a[key])


def links_of(url):
    with urllib.request.urlopen(url) as r:
        parser = Links()
        parser.feed(r.read().decode("utf-8"))
    return parser.found


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


handler = functools.partial(Quiet, directory=folder)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
base = f"http://127.0.0.1:{server.server_address[1]}/"

try:
    checked = set()
    page_links = []
    documents = ["index.html", "README.html"]
    for document in documents:
        url = base + document
        for link in links_of(url):
            target = urllib.parse.urljoin(url, link)
            if document == "index.html":
                page_links.append(target)
            if not target.startswith(base):
                continue  # the web, mail and data: links leave the server
            target = target.split("#")[0]
            if target in checked:
                continue
            checked.add(target)
            try:
                with urllib.request.urlopen(target) as r:
                    r.read()
                    if r.status != 200:
                        failures.append(f"{document}: {link} answers {r.status}")
                    elif target.endswith(".html") and document != "index.html":
                        documents.append(target[len(base):])
            except urllib.error.HTTPError as e:
                failures.append(f"{document}: {link} answers {e.code}")
    names = sorted(os.path.basename(urllib.parse.urlparse(u).path) for u in page_links)
    for pattern in ("-setup.exe", "-windows.zip", "_amd64.deb", "README.html"):
        if not any(n.endswith(pattern) for n in names):
            failures.append(f"the page has no link to the *{pattern} beside it (links: {names})")
    print(f"links_test: {len(checked)} addresses on the server answered")
finally:
    server.shutdown()

# SHA256SUMS: every file of the folder but itself, each with its sum.
sums = {}
with open(os.path.join(folder, "SHA256SUMS"), encoding="utf-8") as f:
    for line in f:
        digest, name = line.rstrip("\n").split("  ", 1)
        sums[name] = digest
files = sorted(os.path.relpath(os.path.join(d, n), folder)
               for d, _, ns in os.walk(folder) for n in ns)
files.remove("SHA256SUMS")
if sorted(sums) != files:
    failures.append(f"SHA256SUMS lists {sorted(sums)}, the folder holds {files}")
for name, digest in sums.items():
    path = os.path.join(folder, name)
    if os.path.exists(path) and hashlib.sha256(open(path, "rb").read()).hexdigest() != digest:
        failures.append(f"SHA256SUMS: the sum of {name} is wrong")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
