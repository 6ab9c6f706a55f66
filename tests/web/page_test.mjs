// The page in headless Chromium, driven over the DevTools protocol on a pipe (no
// packages needed): the deterministic still's canvas (read back with getImageData,
// and a screenshot of the page at the canvas size) equals zentrix-tool render's PNG
// pixel for pixel, from a file and from a static server; the live page loads with no
// console error, fills the window, draws, and its check boxes change the settings.
// With --measure it also times the frames in the page (reported, never asserted).
// usage: node page_test.mjs PAGE NATIVE_TOOL [--measure]
import { spawn, execFile } from "node:child_process";
import { promisify } from "node:util";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const run = promisify(execFile);
const [pagePath, tool, ...flags] = process.argv.slice(2);
if (!tool) {
  console.error("usage: node page_test.mjs PAGE NATIVE_TOOL [--measure]");
  process.exit(2);
}
const measure = flags.includes("--measure");
const page = path.resolve(pagePath);

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok)
    ++failures;
}

// ---- PNG (8-bit RGB or RGBA, not interlaced) to RGB bytes ----
function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const kind = buffer.toString("latin1", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || (type !== 2 && type !== 6) || body[12] !== 0)
        throw new Error("unsupported PNG");
    } else if (kind === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 255;
    }
  }
  return { width, height, rgb: toRgb(rows, channels) };
}

function toRgb(bytes, channels) {
  if (channels === 3)
    return Buffer.from(bytes);
  const out = Buffer.alloc((bytes.length / 4) * 3);
  for (let i = 0, j = 0; i < bytes.length; i += 4, j += 3) {
    out[j] = bytes[i];
    out[j + 1] = bytes[i + 1];
    out[j + 2] = bytes[i + 2];
  }
  return out;
}

function differingPixels(a, b) {
  if (a.length !== b.length)
    return Infinity;
  let n = 0;
  for (let i = 0; i < a.length; i += 3)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2])
      ++n;
  return n;
}

// ---- Chromium over the DevTools pipe ----
function findChromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":"))
    for (const name of ["chromium", "chromium-browser", "google-chrome"])
      if (fs.existsSync(path.join(dir, name)))
        return path.join(dir, name);
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zentrix-chromium-"));
const args = ["--headless", "--remote-debugging-pipe", "--disable-gpu", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--disable-quic", `--user-data-dir=${profile}`, "about:blank"];
// Chromium refuses to start as root with its sandbox; users run it without this.
if (process.getuid?.() === 0)
  args.unshift("--no-sandbox");
const browser = spawn(findChromium(), args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
let browserLog = "";
browser.stderr.on("data", (d) => { browserLog += d; });
const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];

let nextId = 1;
const waiting = new Map();
const listeners = [];
let pending = "";
fromBrowser.on("data", (chunk) => {
  pending += chunk.toString("utf8");
  let end;
  while ((end = pending.indexOf("\0")) >= 0) {
    const message = JSON.parse(pending.slice(0, end));
    pending = pending.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error)
        reject(new Error(JSON.stringify(message.error)));
      else
        resolve(message.result);
    } else {
      for (const l of listeners)
        l(message);
    }
  }
});

function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  const message = { id, method, params };
  if (sessionId)
    message.sessionId = sessionId;
  toBrowser.write(JSON.stringify(message) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A tab with its console errors gathered.
async function openTab(width, height) {
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const tab = { sessionId, targetId, errors: [], requests: [] };
  listeners.push((m) => {
    if (m.sessionId !== sessionId)
      return;
    if (m.method === "Runtime.exceptionThrown")
      tab.errors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
    if (m.method === "Runtime.consoleAPICalled" && (m.params.type === "error" || m.params.type === "warning"))
      tab.errors.push(m.params.args.map((a) => a.value ?? a.description).join(" "));
    if (m.method === "Log.entryAdded" && m.params.entry.level === "error")
      tab.errors.push(m.params.entry.text);
    if (m.method === "Network.requestWillBeSent" && !m.params.request.url.startsWith("data:"))
      tab.requests.push(m.params.request.url.replace(/[?#].*/, ""));
  });
  tab.send = (method, params) => send(method, params, sessionId);
  await tab.send("Runtime.enable");
  await tab.send("Log.enable");
  await tab.send("Page.enable");
  await tab.send("Network.enable");
  await tab.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
  tab.evaluate = async (expression) => {
    const r = await tab.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails)
      throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  };
  tab.until = async (expression, ms = 60000) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (await tab.evaluate(expression))
        return true;
      await sleep(50);
    }
    return false;
  };
  tab.close = () => send("Target.closeTarget", { targetId });
  return tab;
}

// The page asks for nothing but itself: no module, icon or font from anywhere.
function checkRequests(tab, base, what) {
  const others = tab.requests.filter((url) => url !== base);
  check(others.length === 0, `${what}: no request but the page itself ${others.join(" ")}`);
}

// ---- A static server over the page's folder ----
function serve(folder) {
  const server = http.createServer((req, res) => {
    const file = path.join(folder, decodeURIComponent(new URL(req.url, "http://x").pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": file.endsWith(".html") ? "text/html; charset=utf-8" : "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---- The still against the native render ----
const Stills = [
  { seed: 1, step: 16, frames: 2000, size: "800x600" },
  { seed: 2, step: 10, frames: 700, size: "152x112", preview: 1 },
  { seed: 3, step: 30, frames: 1500, size: "1920x1080", unsort: 1, move3d: 0 },
];

async function checkStill(still, base, how) {
  const [w, h] = still.size.split("x").map(Number);
  const out = path.join(profile, `still-${still.seed}.png`);
  const toolArgs = ["render", "--seed", String(still.seed), "--step", String(still.step), "--frames",
                    String(still.frames), "--size", still.size, "--out", out];
  if (still.preview) toolArgs.push("--preview");
  if (still.unsort) toolArgs.push("--unsort");
  if (still.move3d === 0) toolArgs.push("--move3d", "0");
  await run(tool, toolArgs);
  const native = decodePng(fs.readFileSync(out));

  const query = new URLSearchParams();
  for (const [k, v] of Object.entries(still))
    query.set(k, String(v));
  const tab = await openTab(w, h);
  await tab.send("Page.navigate", { url: `${base}?${query}` });
  const done = await tab.until("document.body && document.body.dataset.still === 'done'");
  check(done, `${how} still ${query}: drawn`);
  if (!done) {
    await tab.close();
    return;
  }
  const canvas = await tab.evaluate(`(() => {
    const c = document.getElementById("view");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = ""; const chunk = 0x8000;
    for (let i = 0; i < d.length; i += chunk) s += String.fromCharCode.apply(null, d.subarray(i, i + chunk));
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, left: r.left, top: r.top, cssW: r.width, cssH: r.height, data: btoa(s) };
  })()`);
  const fromCanvas = toRgb(Buffer.from(canvas.data, "base64"), 4);
  check(canvas.w === w && canvas.h === h && canvas.left === 0 && canvas.top === 0 &&
        canvas.cssW === w && canvas.cssH === h, `${how} still: a ${w}x${h} canvas at the top-left, unscaled`);
  check(differingPixels(fromCanvas, native.rgb) === 0,
        `${how} still: getImageData equals zentrix-tool render (${differingPixels(fromCanvas, native.rgb)} pixels differ)`);
  const shot = await tab.send("Page.captureScreenshot", { format: "png", clip: { x: 0, y: 0, width: w, height: h, scale: 1 } });
  const screen = decodePng(Buffer.from(shot.data, "base64"));
  const d = differingPixels(screen.rgb, native.rgb);
  check(screen.width === w && screen.height === h && d === 0, `${how} still: the screenshot equals it (${d} pixels differ)`);
  check(tab.errors.length === 0, `${how} still: no console error ${tab.errors.join("; ")}`);
  checkRequests(tab, base, `${how} still`);
  await tab.close();
}

// ---- The live page ----
async function checkLive(base) {
  const tab = await openTab(1024, 768);
  await tab.send("Page.navigate", { url: base });
  check(await tab.until("window.zentrix !== undefined"), "live page: the module starts");
  await sleep(1000);
  const view = await tab.evaluate(`(() => { const c = document.getElementById("view");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let lit = 0; for (let i = 0; i < d.length; i += 4) if (d[i] > 0) ++lit;
    return { w: c.width, h: c.height, iw: innerWidth, ih: innerHeight, lit }; })()`);
  check(view.w === view.iw && view.h === view.ih, `live page: the canvas fills the window (${view.w}x${view.h})`);
  check(view.lit > 50, `live page: the cloud is drawn (${view.lit} lit pixels)`);

  // A labelled check box for every setting of the core's table, in its order; each
  // flips its setting, and back.
  const names = await tab.evaluate(`Array.from({ length: window.zentrix.core._WebSettingCount() },
    (_, i) => window.zentrix.core.UTF8ToString(window.zentrix.core._WebSettingName(i)))`);
  const boxes = await tab.evaluate(`Array.from(document.querySelectorAll("#panel input[type=checkbox]"),
    (b) => ({ id: b.id, label: b.parentElement.textContent.trim() }))`);
  check(names.length > 0 && boxes.length === names.length && boxes.every((b, i) => b.id === names[i] && b.label !== ""),
        `live page: a labelled box for each setting (${boxes.map((b) => b.id).join(", ")})`);
  for (const name of names) {
    const before = await tab.evaluate(`window.zentrix.setting("${name}")`);
    const box = await tab.evaluate(`(() => { const r = document.getElementById("${name}").getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2, checked: document.getElementById("${name}").checked }; })()`);
    check(box.checked === before, `live page: box ${name} shows the setting (${before})`);
    const click = async () => {
      for (const type of ["mousePressed", "mouseReleased"])
        await tab.send("Input.dispatchMouseEvent", { type, x: box.x, y: box.y, button: "left", clickCount: 1 });
    };
    await click();
    const after = await tab.evaluate(`window.zentrix.setting("${name}")`);
    check(after === !before, `live page: a click on ${name} turns it ${after ? "on" : "off"}`);
    if (name === "ShowFPS") {
      await sleep(500);
      const white = await tab.evaluate(`(() => { const d = document.getElementById("view").getContext("2d")
        .getImageData(10, 10, 80, 16).data; let n = 0; for (let i = 0; i < d.length; i += 4) if (d[i] > 128) ++n; return n; })()`);
      const text = await tab.evaluate(`window.zentrix.core.UTF8ToString(window.zentrix.core._WebFpsText(Math.floor(performance.now()) >>> 0))`);
      check(white > 10 && / кадр\/с$/.test(text), `live page: the overlay shows "${text}"`);
    }
    await click();
    check(await tab.evaluate(`window.zentrix.setting("${name}")`) === before, `live page: a second click on ${name} turns it back`);
  }

  // Full screen from the button; a key leaves it.
  const button = await tab.evaluate(`(() => { const r = document.getElementById("fullscreen").getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  for (const type of ["mousePressed", "mouseReleased"])
    await tab.send("Input.dispatchMouseEvent", { type, x: button.x, y: button.y, button: "left", clickCount: 1 });
  const entered = await tab.until("document.fullscreenElement === document.getElementById('view')", 3000);
  check(entered, "live page: the button shows the canvas full screen");
  if (entered) {
    await tab.send("Input.dispatchKeyEvent", { type: "keyDown", key: "a", code: "KeyA", text: "a" });
    await tab.send("Input.dispatchKeyEvent", { type: "keyUp", key: "a", code: "KeyA" });
    check(await tab.until("document.fullscreenElement === null", 3000), "live page: a key leaves full screen");
  }

  if (measure)
    await measureFrames(tab);
  check(tab.errors.length === 0, `live page: no console error ${tab.errors.join("; ")}`);
  checkRequests(tab, base, "live page");
  await tab.close();
}

// Time per frame of the core in the page (the frame's own work) and with the copy to
// the canvas, at two sizes, plus the rate the live page reaches.
async function measureFrames(tab) {
  for (const [w, h] of [[800, 600], [1920, 1080]]) {
    const r = await tab.evaluate(`(() => {
      const core = window.zentrix.core;
      core._WebStart(1 << window.zentrix.settingIndex.Move3D | 1 << window.zentrix.settingIndex.MouseSens, 1, 0, 0);
      core._WebResize(${w}, ${h}, 0);
      const frames = 2000;
      let t0 = performance.now();
      for (let i = 1; i <= frames; ++i) core._WebFrame(i * 16);
      const coreMs = (performance.now() - t0) / frames;
      const c = document.createElement("canvas"); c.width = ${w}; c.height = ${h};
      const ctx = c.getContext("2d", { alpha: false });
      const image = () => new ImageData(new Uint8ClampedArray(core.HEAPU8.buffer, core._WebPixels(), ${w * h * 4}), ${w}, ${h});
      t0 = performance.now();
      for (let i = 1; i <= 500; ++i) {
        const ch = new Int32Array(core.HEAP32.buffer, core._WebFrame(frames * 16 + i * 16), 14);
        const img = image();
        for (let k = 0; k < ch[1]; ++k)
          ctx.putImageData(img, 0, 0, ch[2 + 4 * k], ch[3 + 4 * k], ch[4 + 4 * k] - ch[2 + 4 * k], ch[5 + 4 * k] - ch[3 + 4 * k]);
      }
      const withCopyMs = (performance.now() - t0) / 500;
      t0 = performance.now();
      for (let i = 0; i < 50; ++i) ctx.putImageData(image(), 0, 0);
      const fullCopyMs = (performance.now() - t0) / 50;
      return { coreMs, withCopyMs, fullCopyMs };
    })()`);
    console.log(`measure ${w}x${h}: core frame ${r.coreMs.toFixed(3)} ms, with the changed rectangles copied ` +
                `${r.withCopyMs.toFixed(3)} ms, a full copy alone ${r.fullCopyMs.toFixed(3)} ms`);
  }
}

// The rate the live page reaches in a window of w x h over five seconds.
async function measureLiveRate(base, w, h) {
  const tab = await openTab(w, h);
  await tab.send("Page.navigate", { url: base });
  await tab.until("window.zentrix !== undefined");
  await sleep(5000);
  const text = await tab.evaluate(`window.zentrix.core.UTF8ToString(window.zentrix.core._WebFpsText(Math.floor(performance.now()) >>> 0))`);
  console.log(`measure live page ${w}x${h}: "${text}" (the overlay's average since the start)`);
  await tab.close();
}

try {
  const folder = path.dirname(page);
  const server = await serve(folder);
  const httpBase = `http://127.0.0.1:${server.address().port}/${path.basename(page)}`;
  const fileBase = `file://${page}`;
  for (const still of Stills)
    await checkStill(still, fileBase, "file");
  await checkStill(Stills[0], httpBase, "http");
  await checkLive(fileBase);
  await checkLive(httpBase);
  if (measure)
    await measureLiveRate(fileBase, 1920, 1080);
  server.close();
} catch (e) {
  check(false, `page test: ${e.stack || e}`);
  if (browserLog)
    console.log(browserLog.split("\n").slice(-20).join("\n"));
} finally {
  const exited = new Promise((resolve) => browser.once("exit", resolve));
  send("Browser.close").catch(() => {});
  const timer = setTimeout(() => browser.kill("SIGKILL"), 5000);
  await exited;
  clearTimeout(timer);
  fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
}
console.log(failures === 0 ? "all page checks passed" : `${failures} page checks failed`);
process.exit(failures === 0 ? 0 : 1);
