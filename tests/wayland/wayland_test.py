"""zentrix-wayland under a real compositor (a private headless sway, sway.py): its
pixels against zentrix-tool render, a black cover on every other output and on one
added while it runs, the cloud moving when its output goes, the input and the signals that end it with every object
released, the middle button and the system keys that do not, scale 2, the idle daemon that starts it,
and the refusals. The client's protocol traffic (WAYLAND_DEBUG) shows what it damaged,
which buffers it attached while the compositor held them, and what it released.
A test without a compositor fails: sway.py raises when sway does not come up.
  wayland_test.py ZENTRIX_WAYLAND ZENTRIX_TOOL MAN_PAGE [unittest arguments]"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

from proxy import Relay
from sway import BACKGROUND, Sway

CLIENT = os.path.abspath(sys.argv[1])
TOOL = os.path.abspath(sys.argv[2])
MAN_PAGE = sys.argv[3]
BLACK = (0, 0, 0)
BTN_MIDDLE = 274
MODES = ["HEADLESS-1 400x300", "HEADLESS-2 200x150"]


def reference(seed, step, frames, width, height):
    """zentrix-tool render's picture of the same run."""
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "want.png")
        subprocess.run([TOOL, "render", "--seed", str(seed), "--step", str(step), "--frames", str(frames),
                        "--size", f"{width}x{height}", "--out", out], check=True)
        return Image.open(out).convert("RGB")


def colours(image):
    return {colour for _, colour in image.getcolors(image.width * image.height)}


class Client:
    """zentrix-wayland with its protocol traffic logged to a file."""

    def __init__(self, sway, *args, **env):
        self.sway = sway
        self.log_file = tempfile.NamedTemporaryFile(prefix="zx-wayland-", suffix=".log", delete=False)
        self.process = subprocess.Popen([CLIENT, *args], env=sway.client_env(WAYLAND_DEBUG="1", **env),
                                        stderr=self.log_file, stdout=subprocess.DEVNULL)

    def log(self):
        with open(self.log_file.name, errors="replace") as f:
            return f.read()

    def wait_log(self, pattern, what, after=0):
        """Waits until the log matches pattern past offset after; returns the match's end."""
        found = []

        def seen():
            m = re.compile(pattern, re.M).search(self.log(), after)
            if m:
                found.append(m.end())
            return bool(m) or self.process.poll() is not None

        self.sway.wait_for(seen, what)
        if not found:
            raise AssertionError(f"zentrix-wayland ended (code {self.process.returncode}) before {what}:\n"
                                 + self.log()[-2000:])
        return found[0]

    def wait_exit(self):
        try:
            return self.process.wait(60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("zentrix-wayland did not end")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.unlink(self.log_file.name)


# ---- What the protocol log shows ----------------------------------------------

REQUEST = re.compile(r"^\[[ 0-9.]+\]\s+-> (\w+)@(\d+)\.(\w+)\((.*)\)$")
EVENT = re.compile(r"^\[[ 0-9.]+\] (\w+)@(\d+)\.(\w+)\((.*)\)$")


def messages(log):
    """(direction, interface, id, message, arguments) for each line of the log."""
    for line in log.splitlines():
        for direction, pattern in (("request", REQUEST), ("event", EVENT)):
            m = pattern.match(line)
            if m:
                yield direction, m.group(1), int(m.group(2)), m.group(3), m.group(4)
                break


def commits(log, surface):
    """The damage of each commit of surface, as lists of (x, y, w, h)."""
    out, damage = [], []
    for direction, interface, oid, name, args in messages(log):
        if direction == "request" and interface == "wl_surface" and oid == surface:
            if name == "damage_buffer":
                damage.append(tuple(int(v) for v in args.split(", ")))
            elif name == "commit":
                out.append(damage)
                damage = []
    return out


def attached_while_held(log):
    """The attaches of a wl_buffer that the compositor had not released yet."""
    held, bad = set(), []
    for direction, interface, oid, name, args in messages(log):
        if direction == "request" and interface == "wl_surface" and name == "attach":
            m = re.match(r"wl_buffer@(\d+)", args)
            if m:
                buffer = int(m.group(1))
                if buffer in held:
                    bad.append(buffer)
                held.add(buffer)
        elif interface == "wl_buffer" and name in ("release", "destroy"):
            held.discard(oid)
    return bad


def attached_before_done(log):
    """The attaches of a new frame on a surface whose last frame callback had not come."""
    pending, bad = {}, []
    for direction, interface, oid, name, args in messages(log):
        if direction == "request" and interface == "wl_surface" and name == "frame":
            pending[oid] = int(re.search(r"wl_callback@(\d+)", args).group(1))
        elif direction == "request" and interface == "wl_surface" and name == "attach" and oid in pending:
            bad.append(oid)
        elif direction == "event" and interface == "wl_callback" and name == "done":
            pending = {s: c for s, c in pending.items() if c != oid}
    return bad


KEPT = ("wl_buffer", "wl_surface", "xdg_surface", "xdg_toplevel", "wl_output", "wl_pointer", "wl_keyboard")
RELEASES = ("destroy", "release")


def unreleased(log):
    """The objects of KEPT's interfaces that were made and never destroyed or released."""
    alive = {}
    for direction, interface, oid, name, args in messages(log):
        if direction != "request":
            continue
        for made_interface, made in re.findall(r"new id (\w+)@(\d+)", args):
            if made_interface in KEPT:
                alive[int(made)] = made_interface
        # wl_registry.bind names its interface in its arguments.
        m = re.match(r'\d+, "(\w+)", \d+, new id \[unknown\]@(\d+)', args)
        if name == "bind" and m and m.group(1) in KEPT:
            alive[int(m.group(2))] = m.group(1)
        if name in RELEASES and alive.get(oid) == interface:
            del alive[oid]
    return sorted(f"{i}@{n}" for n, i in alive.items())


def cloud_surface(log):
    """The surface that took the first two-buffer pool's buffers (the cloud's)."""
    for direction, interface, oid, name, args in messages(log):
        if direction == "request" and interface == "wl_surface" and name == "frame":
            return oid
    raise AssertionError("no surface asked for a frame callback")


class Wayland(unittest.TestCase):
    def start_sway(self, outputs=2, **kw):
        sway = Sway(outputs, **kw)
        self.addCleanup(sway.stop)
        return sway

    def client(self, sway, *args, **env):
        c = Client(sway, *args, **env)
        self.addCleanup(c.stop)
        return c

    def assertEndsClean(self, sway, client, code=0):
        self.assertEqual(client.wait_exit(), code, client.log()[-2000:])
        self.assertEqual(unreleased(client.log()), [])
        sway.wait_for(lambda: not sway.views(), "the covers to go")

    # -- Pixels, covers and damage

    def test_pixels_and_covers(self):
        """The cloud's output shows zentrix-tool render's picture of the same run, every
        other one black where the background would show; after the first frame each
        commit damages only pieces, no buffer is attached while sway holds it, and no
        frame before sway called back for the last one."""
        seed, step, frames = 7, 16, 40
        for named, cloud, black in ((None, "HEADLESS-1", "HEADLESS-2"), ("HEADLESS-2", "HEADLESS-2", "HEADLESS-1")):
            with self.subTest(output=named):
                sway = self.start_sway(modes=MODES)
                size = {o["name"]: (o["rect"]["width"], o["rect"]["height"]) for o in sway.outputs()}
                want = reference(seed, step, frames, *size[cloud])
                args = ["-seed", str(seed), "-tick-step", str(step), "-frames", str(frames), "-delay", "0"]
                c = self.client(sway, *args, *(["-output", named] if named else []))
                sway.wait_for(lambda: sway.capture(cloud).tobytes() == want.tobytes(), f"the cloud on {cloud}")
                sway.wait_for(lambda: colours(sway.capture(black)) == {BLACK}, f"{black} black")
                self.assertNotIn(BACKGROUND, colours(sway.capture(cloud)))
                log = c.log()
                damage = commits(log, cloud_surface(log))
                framed = [d for d in damage if d]
                self.assertGreaterEqual(len(framed), frames)
                whole = size[cloud][0] * size[cloud][1]
                for i, pieces in enumerate(framed[1:], 2):
                    area = sum(w * h for _, _, w, h in pieces)
                    self.assertLess(area, whole // 4, f"commit {i} damages {area} of {whole} pixels")
                self.assertEqual(attached_while_held(log), [])
                self.assertEqual(attached_before_done(log), [])

    def test_scale_two(self):
        """At scale 2 the buffer has the output's device pixels: zentrix-tool render's
        picture at that size, pixel for pixel, whether the output had it at the start
        or took it under a still (the same device pixels, the same picture); a still
        whose output changes its mode draws its picture again at the new size."""
        want = reference(3, 10, 30, 400, 300)
        args = ["-seed", "3", "-tick-step", "10", "-frames", "30", "-delay", "0"]
        for scaled_at_start in (True, False):
            with self.subTest(scaled_at_start=scaled_at_start):
                sway = self.start_sway(1, modes=["HEADLESS-1 400x300"],
                                       scales=["HEADLESS-1 2"] if scaled_at_start else [])
                c = self.client(sway, *args)
                sway.wait_for(lambda: sway.capture("HEADLESS-1").tobytes() == want.tobytes(), "the cloud")
                if not scaled_at_start:
                    sway.msg("output HEADLESS-1 scale 2")
                    c.wait_log(r"-> wl_surface@\d+\.set_buffer_scale\(2\)", "the new scale")
                    sway.wait_for(lambda: sway.outputs()[0]["scale"] == 2.0, "scale 2")
                    sway.wait_for(lambda: sway.capture("HEADLESS-1").tobytes() == want.tobytes(), "the same picture")
                self.assertIn("set_buffer_scale(2)", c.log())
        sway.msg("output HEADLESS-1 mode 320x240")
        end = c.wait_log(r"create_buffer\(new id wl_buffer@\d+, 0, 320, 240,", "buffers of the new size")
        made = re.findall(r"create_buffer\(new id wl_buffer@(\d+), \d+, 320, 240,", c.log())
        c.wait_log(rf"-> wl_surface@\d+\.attach\(wl_buffer@({'|'.join(made)}),", "one of them shown", end)
        sway.wait_for(lambda: sway.capture("HEADLESS-1").size == (320, 240), "the new mode")
        sway.wait_for(lambda: len(colours(sway.capture("HEADLESS-1")) - {BLACK}) > 10, "the still drawn again")
        self.assertNotIn(BACKGROUND, colours(sway.capture("HEADLESS-1")))

    # -- Outputs that come and go

    def test_output_added(self):
        """An output that appears while it runs gets a black cover of its own."""
        sway = self.start_sway(1, modes=["HEADLESS-1 400x300"])
        c = self.client(sway, "-delay", "50000")
        sway.wait_for(lambda: len(sway.views()) == 1, "the first cover")
        sway.msg("create_output")
        sway.wait_for(lambda: len(sway.outputs()) == 2, "the new output")
        sway.wait_for(lambda: colours(sway.capture("HEADLESS-2")) == {BLACK}, "the new output black")
        self.assertEqual(sorted(v[0] for v in sway.views()), ["HEADLESS-1", "HEADLESS-2"])
        self.assertGreater(len(colours(sway.capture("HEADLESS-1")) - {BLACK}), 0, "the cloud stays")
        self.assertIsNone(c.process.poll())

    def test_output_removed(self):
        """When the cloud's output goes, its cover is let go and the cloud moves to the
        output left. sway 1.7 cannot take a headless output away: a relay between the
        two tells the client that it went."""
        sway = self.start_sway(modes=MODES)
        relay = Relay(os.path.join(sway.run_dir, sway.env["WAYLAND_DISPLAY"]))
        self.addCleanup(relay.close)
        c = self.client(sway, "-delay", "50000", WAYLAND_DISPLAY=relay.path)
        sway.wait_for(lambda: len(sway.views()) == 2, "both covers")
        sway.wait_for(lambda: colours(sway.capture("HEADLESS-1")) - {BLACK}, "the cloud on HEADLESS-1")
        log = c.log()
        binds = dict(re.findall(r'wl_registry@2\.bind\((\d+), "wl_output", \d+, new id \[unknown\]@(\d+)\)', log))
        names = dict(re.findall(r'wl_output@(\d+)\.name\("([\w-]+)"\)', log))
        output = next(o for o, n in names.items() if n == "HEADLESS-1")
        global_name = next(g for g, o in binds.items() if o == output)
        cloud = cloud_surface(log)
        relay.remove_global(int(global_name))
        end = c.wait_log(rf"wl_registry@2\.global_remove\({global_name}\)", "the output's removal")
        c.wait_log(rf"-> wl_surface@{cloud}\.destroy\(\)", "the cover's surface released", end)
        c.wait_log(rf"-> wl_output@{output}\.release\(\)", "the output released", end)
        # (sway does not paint the output again once the view is gone: its tree says it.)
        sway.wait_for(lambda: [v[0] for v in sway.views()] == ["HEADLESS-2"], "HEADLESS-1 let go")
        sway.wait_for(lambda: colours(sway.capture("HEADLESS-2")) - {BLACK}, "the cloud on HEADLESS-2")
        self.assertIsNone(c.process.poll())

    # -- What ends it

    def test_input_ends_it(self):
        """A key, the left or right button and the wheel end it with code 0 and every
        buffer, surface and toplevel released."""
        sway = self.start_sway(modes=MODES)
        for what, command in (("key", ["wtype", "a"]),
                              ("left button", ["swaymsg", "seat seat0 cursor press button1"]),
                              ("right button", ["swaymsg", "seat seat0 cursor press button3"]),
                              ("wheel", ["swaymsg", "seat seat0 cursor press button4"])):
            with self.subTest(what):
                c = self.client(sway, "-seed", "1", "-frames", "5")
                c.wait_log(r"wl_keyboard@\d+\.enter" if what == "key" else r"wl_pointer@\d+\.enter",
                           "the seat's focus")
                sway.run(*command)
                if what != "key":
                    sway.run("swaymsg", command[-1].replace("press", "release"), check=False)
                self.assertEndsClean(sway, c)

    def test_what_does_not_end_it(self):
        """The middle button, system keys (Alt held, Alt itself, F10) and the first four
        moves do not end it; the fifth move does."""
        sway = self.start_sway(1, modes=["HEADLESS-1 400x300"])
        c = self.client(sway, "-delay", "20000")
        end = c.wait_log(r"wl_pointer@\d+\.enter", "the pointer's focus")
        end = c.wait_log(r"wl_keyboard@\d+\.enter", "the keyboard's focus")
        sway.run("swaymsg", "seat seat0 cursor press button2")
        sway.run("swaymsg", "seat seat0 cursor release button2")
        end = c.wait_log(rf"wl_pointer@\d+\.button\(\d+, \d+, {BTN_MIDDLE}, 0\)", "the middle button", end)
        end = c.wait_log(r"-> wl_surface@\d+\.commit", "a frame after the middle button", end)
        for keys in (["-M", "alt", "a", "-m", "alt"], ["-k", "F10"], ["-k", "Alt_L"]):
            sway.run("wtype", *keys)
            end = c.wait_log(r"wl_keyboard@\d+\.key\(\d+, \d+, \d+, 0\)", f"the key of wtype {keys}", end)
            end = c.wait_log(r"-> wl_surface@\d+\.commit", f"a frame after wtype {keys}", end)
        for move in range(1, 5):
            sway.run("swaymsg", f"seat seat0 cursor move {move} 1")
            end = c.wait_log(r"wl_pointer@\d+\.motion", f"move {move}", end)
            end = c.wait_log(r"-> wl_surface@\d+\.commit", f"a frame after move {move}", end)
        sway.run("swaymsg", "seat seat0 cursor move 1 1")
        self.assertEndsClean(sway, c)

    def test_signals_end_it(self):
        """SIGTERM, SIGINT and SIGHUP end it with code 0, everything released."""
        sway = self.start_sway(modes=MODES)
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(sig.name):
                c = self.client(sway, "-delay", "20000")
                c.wait_log(r"-> wl_surface@\d+\.commit", "a frame")
                c.process.send_signal(sig)
                self.assertEndsClean(sway, c)

    def test_compositor_lost_or_absent(self):
        """No compositor: one line, code 1; a compositor that goes: one line, code 1."""
        with tempfile.TemporaryDirectory() as d:
            r = subprocess.run([CLIENT], env={"XDG_RUNTIME_DIR": d, "WAYLAND_DISPLAY": "wayland-none"},
                               capture_output=True, text=True)
            self.assertEqual((r.returncode, len(r.stderr.splitlines())), (1, 1), r.stderr)
            self.assertIn("no Wayland compositor", r.stderr)
        sway = self.start_sway(1)
        p = subprocess.Popen([CLIENT, "-delay", "50000"], env=sway.client_env(), stderr=subprocess.PIPE, text=True)
        self.addCleanup(p.kill)
        sway.wait_for(lambda: len(sway.views()) == 1, "the cover")
        sway.sway.kill()
        sway.sway.wait()
        _, err = p.communicate(timeout=60)
        self.assertEqual((p.returncode, len(err.splitlines())), (1, 1), err)
        self.assertIn("connection to the compositor was lost", err)

    def test_swayidle_starts_it(self):
        """Under swayidle with a timeout of a second, it covers the outputs once the seat
        is idle, and a key ends it."""
        sway = self.start_sway(modes=MODES)
        # Found on PATH by its name, as in the README's line.
        env = sway.client_env(PATH=os.path.dirname(CLIENT) + os.pathsep + os.environ["PATH"])
        idle = subprocess.Popen(["swayidle", "timeout", "1", "zentrix-wayland -frames 5"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (idle.terminate(), idle.wait()))
        sway.wait_for(lambda: sorted(v[0] for v in sway.views()) == ["HEADLESS-1", "HEADLESS-2"], "the covers")
        sway.run("wtype", "a")
        sway.wait_for(lambda: not sway.views(), "the covers to go after a key")

    # -- The command line

    def test_refusals(self):
        """Each refusal is one line and code 1, with or without a compositor."""
        for args, says in ((["-bogus"], "unknown option"), (["-seed", "-1"], "bad value for -seed"),
                           (["-frames", "0"], "-frames must be at least 1"), (["-delay"], "needs a value"),
                           (["-seed", "4294967296"], "bad value for -seed"), (["-tick-step", "1x"], "bad value")):
            with self.subTest(args=args):
                r = subprocess.run([CLIENT, *args], capture_output=True, text=True, env={})
                self.assertEqual((r.returncode, len(r.stderr.splitlines())), (1, 1), r.stderr)
                self.assertIn(says, r.stderr)
        # A name that no output has, with outputs and with none at all.
        for outputs, name, listed in ((2, "HEADLESS-9", "HEADLESS-1 HEADLESS-2"), (0, "HEADLESS-1", "none")):
            with self.subTest(outputs=outputs):
                sway = self.start_sway(outputs, modes=MODES[:outputs])
                r = sway.run(CLIENT, "-output", name, check=False, timeout=60)  # a fault only
                self.assertEqual((r.returncode, len(r.stderr.splitlines())), (1, 1), r.stderr)
                self.assertIn(f"no output is named '{name}' (outputs: {listed})", r.stderr)
                sway.stop()

    def test_help_and_man_page(self):
        """-help and the man page name the same options."""
        help_text = subprocess.run([CLIENT, "-help"], capture_output=True, text=True, check=True).stdout
        with open(MAN_PAGE) as f:
            man = re.sub(r"\\f[BIPR]", "", f.read()).replace("\\-", "-")

        def options(text):
            return set(re.findall(r"(?<![\w/-])-[a-z][a-z0-9-]*[a-z0-9]", text))

        self.assertIn("-output", options(help_text))
        self.assertEqual(options(man), options(help_text))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
