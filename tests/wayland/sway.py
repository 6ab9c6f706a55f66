"""A private sway for the Wayland tests: headless, on the pixman renderer, with a
runtime folder of its own, run as an unprivileged user when the tests run as root
(sway refuses root). A VNC server of the same user (wayvnc, on a socket in that
folder) gives the seat a keyboard and a pointer that stay, so that a client holds
them before wtype's key or sway's own cursor commands reach it. Its outputs show a
coloured background, which no cover of the saver's may leave showing."""
import grp
import io
import json
import os
import pwd
import shutil
import subprocess
import tempfile
import time

from PIL import Image

BACKGROUND = (0x20, 0x40, 0x80)
START_SECONDS = 60  # a busy machine has taken long to bring sway up


class Sway:
    def __init__(self, outputs, modes=(), scales=()):
        """outputs headless outputs (with none, no keyboard or pointer either); modes and
        scales: "NAME WxH" and "NAME S" lines."""
        for tool in ("sway", "swaymsg", "grim", "wtype", "wayvnc"):
            if shutil.which(tool) is None:
                raise RuntimeError(f"{tool} is not installed (tools/setup.sh native-test)")
        self.dir = tempfile.mkdtemp(prefix="zx-sway-")
        os.chmod(self.dir, 0o755)
        self.run_dir = os.path.join(self.dir, "run")
        os.mkdir(self.run_dir, 0o700)
        self.as_user = []
        if os.getuid() == 0:
            os.chown(self.run_dir, pwd.getpwnam("nobody").pw_uid, grp.getgrnam("nogroup").gr_gid)
            self.as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"]
        config = os.path.join(self.dir, "config")
        with open(config, "w") as f:
            f.write("output * bg #%02x%02x%02x solid_color\n" % BACKGROUND)
            for line in modes:
                name, size = line.split()
                f.write(f"output {name} mode {size}\n")
            for line in scales:
                f.write(f"output {line.split()[0]} scale {line.split()[1]}\n")
        os.chmod(config, 0o644)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.dir,
            "XDG_RUNTIME_DIR": self.run_dir,
            "WLR_BACKENDS": "headless",
            "WLR_RENDERER": "pixman",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_HEADLESS_OUTPUTS": str(outputs),
        }
        self.log = open(os.path.join(self.dir, "sway.log"), "w")
        self.sway = subprocess.Popen(self.as_user + ["sway", "-D", "noscanout", "-c", config], env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self.vnc = None
        try:
            self._wait_up(outputs)
            # The keyboard and pointer are wayvnc's, which needs an output to show.
            if outputs > 0:
                self.vnc = subprocess.Popen(self.as_user + ["wayvnc", "-u", os.path.join(self.run_dir, "vnc")],
                                            env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
                self.wait_for(lambda: self.seat_capabilities() == 3, "the seat's keyboard and pointer")
        except BaseException:
            self.stop()
            raise

    def _wait_up(self, outputs):
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            if self.sway.poll() is not None:
                break
            names = os.listdir(self.run_dir)
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            wayland = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            if ipc and wayland:
                self.env["SWAYSOCK"] = os.path.join(self.run_dir, ipc[0])
                self.env["WAYLAND_DISPLAY"] = wayland[0]
                try:
                    if len(self.outputs()) == outputs:
                        return
                except (subprocess.CalledProcessError, ValueError):
                    pass
            time.sleep(0.05)
        raise RuntimeError("sway did not come up:\n" + self.log_text())

    def log_text(self):
        self.log.flush()
        with open(os.path.join(self.dir, "sway.log")) as f:
            return "".join(f.readlines()[-20:])

    def wait_for(self, condition, what, seconds=60):
        """Polls condition until it holds; fails naming what did not happen."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}")

    def client_env(self, **extra):
        env = dict(self.env)
        for key in ("WLR_BACKENDS", "WLR_RENDERER", "WLR_LIBINPUT_NO_DEVICES", "WLR_HEADLESS_OUTPUTS"):
            env.pop(key)
        env.update(extra)
        return env

    def run(self, *args, check=True, timeout=None):
        return subprocess.run(list(args), env=self.client_env(), check=check, capture_output=True, text=True,
                              timeout=timeout)

    def msg(self, *args):
        out = self.run("swaymsg", *args).stdout
        return json.loads(out) if out.strip().startswith(("[", "{")) else out

    def outputs(self):
        return self.msg("-t", "get_outputs", "-r")

    def seat_capabilities(self):
        return self.msg("-t", "get_seats", "-r")[0]["capabilities"]

    def views(self, app_id="zentrix"):
        """The views of app_id, each as (output name, fullscreen mode, its rectangle)."""
        found = []

        def walk(node, output):
            if node.get("type") == "output":
                output = node["name"]
            if node.get("app_id") == app_id:
                found.append((output, node.get("fullscreen_mode"), node.get("rect")))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child, output)

        walk(self.msg("-t", "get_tree", "-r"), None)
        return found

    def capture(self, output):
        """The output's pixels as an RGB image, at its device pixels."""
        png = subprocess.run(["grim", "-o", output, "-"], env=self.client_env(), check=True,
                             capture_output=True).stdout
        return Image.open(io.BytesIO(png)).convert("RGB")

    def stop(self):
        for p in (self.vnc, self.sway):
            if p is not None and p.poll() is None:
                p.terminate()
                try:
                    p.wait(30)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)
