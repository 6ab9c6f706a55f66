#!/usr/bin/env python3
"""zentrix-tool's command line from the outside: a table of command lines with the
exit code, the form of stdout and stderr and the files each writes; the timeline
that trace prints; the animated GIF decoded back and compared with the PNG frames.

Usage: tool_cli_test.py path/to/zentrix-tool   (needs Pillow, Debian's python3-pil)
"""
import io
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageSequence

TOOL = os.path.abspath(sys.argv[1])
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(args, cwd, full=False):
    """Runs the tool in cwd; with full, its stdout is /dev/full."""
    if full:
        with open("/dev/full", "wb") as sink:
            p = subprocess.run([TOOL, *args], cwd=cwd, stdout=sink, stderr=subprocess.PIPE)
        return p.returncode, b"", p.stderr.decode()
    p = subprocess.run([TOOL, *args], cwd=cwd, capture_output=True)
    return p.returncode, p.stdout, p.stderr.decode()


def files_in(root):
    found = []
    for base, dirs, names in os.walk(root):
        found += [os.path.relpath(os.path.join(base, n), root) for n in names]
        found += [os.path.relpath(os.path.join(base, d), root) + "/" for d in dirs]
    return sorted(found)


def picture(data):
    """(format, width, height) of PNG or GIF bytes, or None."""
    try:
        im = Image.open(io.BytesIO(data))
        return im.format, im.size[0], im.size[1]
    except Exception:
        return None


RUN = ["--seed", "1", "--step", "10", "--frames", "5"]
SMALL = ["--seed", "1", "--size", "320x240", "--step", "16", "--frames", "7"]
GIF = ["--seed", "1", "--size", "64x48", "--frames", "6"]
WORD_OF = {c: f"usage: zentrix-tool {c}" for c in ("figure", "picks", "trace", "render", "gallery")}

# (command line, exit code, stdout, stderr, files written, stdout is /dev/full)
#   stdout: "" nothing, "png WxH" / "gif WxH" a picture, or a regular expression
#   stderr: None nothing, else a text that the one line must contain
#   files:  everything in the working folder afterwards (folders end in /)
CASES = [
    # The tool, its help and its version.
    ([], 2, "", "missing command", []),
    (["shapes"], 2, "", "unknown command 'shapes'", []),
    (["--help"], 0, r"(?s)usage: zentrix-tool COMMAND.*^figure N.*^picks SEED.*^trace --seed.*"
     r"^render --seed.*^gallery --out.*Exit codes", None, []),
    (["--version"], 0, r"\Azentrix-tool 1\.7\.1\.1\nCopyright \(c\) 2026 the Zentrix authors\nMIT License\b.*\n\Z",
     None, []),
    *[([c, "--help"], 0, rf"\A{WORD_OF[c]}", None, []) for c in WORD_OF],
    (["render", "--seed", "1", "-h"], 0, rf"\A{WORD_OF['render']}", None, []),
    (["render", "--help"], 0, r"(?s)\[--size WxH\].*clamped to 10 to 200 ms.*--every K.*clamped to 10 to 200",
     None, []),
    # Options named in their errors, spelt either way.
    (["render", *RUN], 2, "", "render: --out FILE.png, --every K --out DIR or --gif FILE.gif is required", []),
    (["render", *RUN, "--out"], 2, "", "render: --out needs a value", []),
    (["render", "--seed", "x", "--step", "10", "--frames", "5", "--out", "a.png"], 2, "",
     "bad value for --seed: 'x'", []),
    (["render", "--seed=", "--step", "10", "--frames", "5", "--out", "a.png"], 2, "", "bad value for --seed: ''", []),
    (["render", "--seed", "1", "--step", "-3", "--frames", "5", "--out", "a.png"], 2, "", "bad value for --step", []),
    (["render", "--seed", "1", "--step", "10", "--frames", "0", "--out", "a.png"], 2, "", "bad value for --frames", []),
    (["render", *RUN, "--size", "0x600", "--out", "a.png"], 2, "", "bad value for --size: '0x600'", []),
    (["render", *RUN, "--size", "800", "--out", "a.png"], 2, "", "bad value for --size", []),
    (["render", *RUN, "--size=800x600x2", "--out", "a.png"], 2, "", "bad value for --size: '800x600x2'", []),
    (["render", *RUN, "--move3d", "2", "--out", "a.png"], 2, "", "bad value for --move3d", []),
    (["render", *RUN, "--every", "0", "--out", "d"], 2, "", "bad value for --every", []),
    (["render", *RUN, "--bogus", "--out", "a.png"], 2, "", "unknown option '--bogus'", []),
    (["render", *RUN, "--bogus=3", "--out", "a.png"], 2, "", "unknown option '--bogus'", []),
    (["render", *RUN, "--unsort=1", "--out", "a.png"], 2, "", "--unsort takes no value", []),
    (["render", *RUN, "-", "--out", "a.png"], 2, "", "unexpected argument '-'", []),
    (["render", "--seed", "1", "--frames", "3", "--out", "a.png"], 2, "", "render: --step is required", []),
    (["render", "--frames", "3", "--out", "a.png"], 2, "", "render: --seed and --step are required", []),
    (["render", "--out", "a.png"], 2, "", "render: --seed, --step and --frames are required", []),
    (["trace", "--seed", "1", "--step", "10"], 2, "", "trace: --frames is required", []),
    (["trace", "--seed", "1", "--step", "10", "--frames", "3", "--out", "a.png"], 2, "", "unknown option '--out'", []),
    (["gallery"], 2, "", "gallery: --out FILE.png is required", []),
    (["gallery", "--out"], 2, "", "gallery: --out needs a value", []),
    (["gallery", "--out", "a.png", "extra"], 2, "", "unexpected argument 'extra'", []),
    # No silent surprises: refused, with the reason.
    (["render", *SMALL, "--every", "8", "--out", "d"], 2, "", "--every 8 is more than --frames 7", []),
    (["render", *SMALL, "--every", "2", "--from", "8", "--out", "d"], 2, "", "--from 8 is after the last frame", []),
    (["render", *SMALL, "--from", "2", "--out", "a.png"], 2, "", "--from goes with --every or --gif", []),
    (["render", *SMALL, "--every", "2", "--from", "0", "--out", "d"], 2, "", "bad value for --from: '0'", []),
    (["render", *SMALL, "--every", "2", "--out", "x.png"], 2, "", "not a file like 'x.png'", []),
    (["render", *SMALL, "--every", "2", "--out", "-"], 2, "", "'-' (standard output) takes one picture", []),
    (["render", *SMALL, "--out", "x.gif"], 2, "", "--gif x.gif writes an animated GIF", []),
    (["render", *SMALL, "--out", "a.png", "--gif", "a.gif"], 2, "", "--out and --gif cannot be used together", []),
    (["render", *GIF, "--step", "10", "--gif", "a.gif"], 2, "", "each frame for 10 ms", []),
    (["render", *GIF, "--step", "10", "--gif", "a.gif"], 2, "", "use --every 2", []),
    (["render", *GIF, "--step", "7", "--gif", "a.gif"], 2, "", "--step 7 (a step of 10 ms)", []),
    (["render", *GIF, "--step", "0", "--gif", "a.gif"], 2, "", "use --every 2", []),
    (["render", *GIF, "--step", "700000", "--frames", "3277", "--every", "3277", "--gif", "a.gif"], 2, "",
     "--step 700000 (a step of 200 ms) and --every 3277 shows each frame for 655400 ms, more than a GIF's "
     "longest delay", []),
    # Files that cannot be written, named.
    (["render", *RUN, "--out", "missing/a.png"], 1, "", "cannot write missing/a.png", []),
    (["render", *GIF, "--step", "20", "--gif", "missing/a.gif"], 1, "", "cannot write missing/a.gif", []),
    (["gallery", "--out", "missing/g.png"], 1, "", "cannot write missing/g.png", []),
    (["render", *SMALL, "--every", "3", "--out", "missing/d"], 1, "", "cannot write missing/d", []),
    # Standard output that cannot be written.
    (["figure", "3"], 1, "", "cannot write standard output: No space left on device", [], True),
    (["--help"], 1, "", "cannot write standard output", [], True),
    (["render", "--help"], 1, "", "cannot write standard output", [], True),
    (["trace", "--seed", "1", "--step", "10", "--frames", "3000"], 1, "", "cannot write standard output", [], True),
    (["render", *SMALL, "--out", "-"], 1, "", "cannot write standard output: No space left on device", [], True),
    (["render", *GIF, "--step", "20", "--gif", "-"], 1, "", "cannot write standard output", [], True),
    (["gallery", "--out", "-"], 1, "", "cannot write standard output", [], True),
    # What a good command line writes.
    (["render", *SMALL, "--out", "a.png"], 0, "", None, ["a.png"]),
    (["render", "--seed=1", "--size=320x240", "--step=16", "--frames=7", "--out=a.png"], 0, "", None, ["a.png"]),
    (["render", *SMALL, "--every", "3", "--out", "frames"], 0, "", None,
     ["frames/", "frames/frame-00003.png", "frames/frame-00006.png"]),
    (["render", *SMALL, "--every=2", "--from=3", "--out=f"], 0, "", None,
     ["f/", "f/frame-00003.png", "f/frame-00005.png", "f/frame-00007.png"]),
    (["render", *SMALL, "--every", "5", "--from", "7", "--out", "f"], 0, "", None, ["f/", "f/frame-00007.png"]),
    (["render", *SMALL, "--preview", "--out", "-"], 0, "png 320x240", None, []),
    (["render", *RUN, "--out", "-"], 0, "png 800x600", None, []),
    (["render", *GIF, "--step", "10", "--every", "2", "--gif", "a.gif"], 0, "", None, ["a.gif"]),
    (["render", *GIF, "--step=20", "--gif=-"], 0, "gif 64x48", None, []),
    (["gallery", "--out", "g.png"], 0, "", None, ["g.png"]),
    (["gallery", "--out=-"], 0, "png 1920x720", None, []),
    (["trace", "--seed=1", "--step=10", "--frames=3"], 0, r"\Aframe FrameStep( \S+){15}\n(1 10 .*\n)(2 .*\n)(3 .*\n)\Z",
     None, []),
]

for case in CASES:
    args, code, out, err, files = case[:5]
    full = len(case) > 5 and case[5]
    tag = "zentrix-tool " + " ".join(args) + (" >/dev/full" if full else "")
    with tempfile.TemporaryDirectory() as cwd:
        got_code, got_out, got_err = run(args, cwd, full)
        written = files_in(cwd)
        for name in written:
            if name.endswith((".png", ".gif")):
                with open(os.path.join(cwd, name), "rb") as f:
                    kind = picture(f.read())
                check(kind is not None and kind[0] == name[-3:].upper(), f"{tag}: {name} is not a picture")
    check(got_code == code, f"{tag}: exit code {got_code}, want {code}")
    if out == "":
        check(got_out == b"", f"{tag}: printed {got_out[:60]!r} on stdout")
    elif out.startswith(("png ", "gif ")):
        kind, size = out.split()
        w, h = map(int, size.split("x"))
        check(picture(got_out) == (kind.upper(), w, h), f"{tag}: stdout is not a {out}: {picture(got_out)}")
    else:
        text = got_out.decode(errors="replace")
        check(re.search(out, text, re.M) is not None, f"{tag}: stdout {text[:200]!r} does not match {out!r}")
    lines = got_err.splitlines()
    if err is None:
        check(got_err == "", f"{tag}: stderr {got_err!r}")
    else:
        check(len(lines) == 1 and err in lines[0], f"{tag}: stderr {got_err!r} should be one line with {err!r}")
    check(written == sorted(files), f"{tag}: wrote {written}, want {sorted(files)}")

# A refusal to paint a picture on the terminal: through a pseudo-terminal.
scratch = tempfile.mkdtemp()
pid, fd = pty.fork()
if pid == 0:
    os.chdir(scratch)
    os.execv(TOOL, [TOOL, "gallery", "--out", "-"])
said = b""
while True:
    try:
        chunk = os.read(fd, 4096)
    except OSError:  # the other end closed
        break
    if not chunk:
        break
    said += chunk
_, status = os.waitpid(pid, 0)
check(os.waitstatus_to_exitcode(status) == 2 and b"terminal" in said and b"PNG" not in said,
      f"gallery --out - on a terminal: exit {os.waitstatus_to_exitcode(status)}, said {said[:80]!r}")
check(files_in(scratch) == [], f"gallery --out - on a terminal wrote {files_in(scratch)}")
shutil.rmtree(scratch)

# The timeline: 300 frames, 17 columns, the first bounce at the bottom edge (DriftY,
# column 14, turns negative) in frame 163.
with tempfile.TemporaryDirectory() as cwd:
    code, out, _ = run(["trace", "--seed", "1", "--step", "10", "--frames", "300", "--move3d", "0"], cwd)
rows = out.decode().splitlines()
check(code == 0 and len(rows) == 301, "trace of 300 frames is 301 lines")
check(all(len(r.split()) == 17 for r in rows), "trace: 17 columns on every line")
first = next((r.split()[0] for r in rows[1:] if float(r.split()[13]) < 0), None)
check(first == "163", f"trace: first bottom bounce in frame {first}")

# The GIF decoded back: (options, the delays in hundredths). Every frame (F, F + K
# ...), first and last included, must be the PNG that --every K --out writes.
GIFS = [
    (["--seed", "5", "--size", "160x120", "--step", "10", "--frames", "40", "--every", "2"], [2] * 20),
    (["--seed", "2", "--size", "96x72", "--step", "16", "--frames", "10", "--every", "2"], [3, 3, 4, 3, 3]),
    # 25, 50, 75, 100 ms: 2.5 rounds to 2 and 7.5 to 8 (halves to even), 2, 3, 3, 2.
    (["--seed", "3", "--size", "96x72", "--step", "25", "--frames", "4", "--every", "1"], [2, 3, 3, 2]),
    (["--seed", "4", "--size", "152x112", "--step", "10", "--frames", "30", "--every", "3", "--preview",
      "--move3d", "0", "--unsort"], [3] * 10),
    # A buffer so small that frames repeat: a frame with nothing new is still a frame.
    (["--seed", "6", "--size", "2x2", "--step", "10", "--frames", "12", "--every", "2"], [2] * 6),
    (["--seed", "5", "--size", "128x96", "--step", "10", "--frames", "14", "--every", "2", "--from", "5"], [2] * 5),
    # Steps outside 10 to 200 ms move the animation by the clamped step, and the GIF
    # shows each frame for that long.
    (["--seed", "7", "--size", "96x72", "--step", "5", "--frames", "8", "--every", "4"], [4, 4]),
    (["--seed", "7", "--size", "96x72", "--step", "0", "--frames", "4", "--every", "2"], [2, 2]),
    (["--seed", "7", "--size", "96x72", "--step", "300", "--frames", "3", "--every", "1"], [20] * 3),
]
for opts, delays in GIFS:
    tag = "render --gif " + " ".join(opts)
    every = int(opts[opts.index("--every") + 1])
    first = int(opts[opts.index("--from") + 1]) if "--from" in opts else every
    with tempfile.TemporaryDirectory() as d:
        gif, pngs = os.path.join(d, "a.gif"), os.path.join(d, "frames")
        if run(["render", *opts, "--gif", gif], d)[0] != 0 or run(["render", *opts, "--out", pngs], d)[0] != 0:
            check(False, f"{tag}: the GIF or the PNG frames not written")
            continue
        size = tuple(map(int, opts[opts.index("--size") + 1].split("x")))
        try:
            with Image.open(gif) as im:
                check(im.n_frames == len(delays) and im.size == size, f"{tag}: {im.n_frames} frames of {im.size}")
                check(im.info.get("loop") == 0, f"{tag}: does not loop for ever")
                got = []
                for k, frame in enumerate(ImageSequence.Iterator(im)):
                    got.append(frame.info.get("duration", 0) // 10)
                    number = first + k * every
                    with Image.open(os.path.join(pngs, "frame-%05d.png" % number)) as png:
                        same = frame.convert("RGB").tobytes() == png.convert("RGB").tobytes()
                    check(same, f"{tag}: GIF frame {k} is not the PNG of frame {number}")
                check(got == delays, f"{tag}: delays {got}, want {delays}")
                check(min(got) >= 2, f"{tag}: a delay below two hundredths")
        except (OSError, ValueError) as e:
            check(False, f"{tag}: the GIF does not decode: {e}")

for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
