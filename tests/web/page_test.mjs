// The page in headless Chromium, driven over the DevTools protocol on a pipe (no
// packages needed): the deterministic still's canvas (read back with getImageData,
// and a screenshot of the page at the canvas size) equals zentrix-tool render's PNG
// pixel for pixel, from a file and from a static server; the live page loads with no
// console error, fills the window, draws, and its check boxes change the settings;
// served, it installs as an app (its icons the saver's render) and, after one visit,
// loads with the server stopped.
// With --measure it also times the frames in the page (reported, never asserted).
// usage: node page_test.mjs PAGE NATIVE_TOOL [--measure]
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";

import { sleep, startChromium } from "./chromium.mjs";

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

const chromium = startChromium();
const openTab = chromium.openTab;

// The page asks for nothing but itself: no module, icon or font from anywhere; served,
// it may also ask for what makes it an app, beside it.
const AppFiles = ["manifest.webmanifest", "sw.js", "icon-192.png", "icon-512.png"];
function checkRequests(tab, base, what) {
  const app = base.startsWith("http") ? AppFiles.map((name) => new URL(name, base).href) : [];
  const others = tab.requests.filter((url) => url !== base && !app.includes(url));
  check(others.length === 0, `${what}: no request but the page itself ${others.join(" ")}`);
}

// ---- A static server over the page's folder ----
const Types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png",
                ".webmanifest": "application/manifest+json" };
function serve(where) {
  const folder = path.resolve(where);
  const server = http.createServer((req, res) => {
    const file = path.join(folder, decodeURIComponent(new URL(req.url, "http://x").pathname));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    // Nothing in the browser's own cache: a page that loads offline came from the worker.
    res.writeHead(200, { "Content-Type": Types[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-store" });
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

// Each pixel of rgb (w x h) as a k x k block.
function upscale(rgb, w, h, k) {
  if (k === 1)
    return rgb;
  const out = Buffer.alloc(rgb.length * k * k);
  for (let y = 0; y < h * k; ++y)
    for (let x = 0; x < w * k; ++x)
      rgb.copy(out, (y * w * k + x) * 3, ((y / k | 0) * w + (x / k | 0)) * 3, ((y / k | 0) * w + (x / k | 0)) * 3 + 3);
  return out;
}

async function nativeStill(still) {
  const out = path.join(chromium.profile, `still-${still.seed}.png`);
  const toolArgs = ["render", "--seed", String(still.seed), "--step", String(still.step), "--frames",
                    String(still.frames), "--size", still.size, "--out", out];
  if (still.preview) toolArgs.push("--preview");
  if (still.unsort) toolArgs.push("--unsort");
  if (still.move3d === 0) toolArgs.push("--move3d", "0");
  await run(tool, toolArgs);
  return decodePng(fs.readFileSync(out));
}

// The still's canvas and a screenshot against the native render. At a device pixel
// ratio r the canvas keeps its size and is shown k = floor(r) device pixels to the
// pixel, so that the screenshot (in device pixels) is the render scaled k times.
// before: parameters put ahead of the still's own (a repeated one: the last counts).
async function checkStill(still, base, how, { ratio = 1, before = "" } = {}) {
  const [w, h] = still.size.split("x").map(Number);
  const k = Math.max(1, Math.floor(ratio)), cssW = w * k / ratio, cssH = h * k / ratio;
  const native = await nativeStill(still);

  const query = new URLSearchParams(before);
  for (const [name, v] of Object.entries(still))
    query.append(name, String(v));
  const tab = await openTab(Math.ceil(cssW), Math.ceil(cssH), ratio);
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
    return { w: c.width, h: c.height, left: r.left, top: r.top, cssW: r.width, cssH: r.height, data: btoa(s),
             progress: document.getElementById("progress").hidden };
  })()`);
  const fromCanvas = toRgb(Buffer.from(canvas.data, "base64"), 4);
  check(canvas.w === w && canvas.h === h && canvas.left === 0 && canvas.top === 0 &&
        Math.abs(canvas.cssW - cssW) < 0.05 && Math.abs(canvas.cssH - cssH) < 0.05 && canvas.progress,
        `${how} still: a ${w}x${h} canvas at the top-left, ${+cssW.toFixed(2)}x${+cssH.toFixed(2)} CSS pixels, no progress shown`);
  check(differingPixels(fromCanvas, native.rgb) === 0,
        `${how} still: getImageData equals zentrix-tool render (${differingPixels(fromCanvas, native.rgb)} pixels differ)`);
  const shot = await tab.send("Page.captureScreenshot", { format: "png", clip: { x: 0, y: 0, width: cssW, height: cssH, scale: 1 } });
  const screen = decodePng(Buffer.from(shot.data, "base64"));
  const d = differingPixels(screen.rgb, upscale(native.rgb, w, h, k));
  check(screen.width === w * k && screen.height === h * k && d === 0,
        `${how} still: the screenshot (${screen.width}x${screen.height}) is it, ${k} device pixels to the pixel (${d} pixels differ)`);
  check(tab.errors.length === 0, `${how} still: no console error ${tab.errors.join("; ")}`);
  checkRequests(tab, base, `${how} still`);
  await tab.close();
}

// ---- The live page ----
async function checkLive(base) {
  const tab = await openTab(1024, 768);
  await tab.send("Page.navigate", { url: base });
  check(await tab.until("window.zentrix !== undefined"), "live page: the module starts");
  check(await tab.until("window.zentrix.stats.frames > 2"), "live page: frames are drawn");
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
      const whiteInCorner = `(() => { const d = document.getElementById("view").getContext("2d")
        .getImageData(10, 10, 80, 16).data; let n = 0; for (let i = 0; i < d.length; i += 4) if (d[i] > 128) ++n; return n; })()`;
      // Once a frame has drawn the overlay.
      await tab.until(`${whiteInCorner} > 10`, 10000);
      const white = await tab.evaluate(whiteInCorner);
      const text = await tab.evaluate(`window.zentrix.core.UTF8ToString(window.zentrix.core._WebOverlayText())`);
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
  const entered = await tab.until("document.fullscreenElement === document.getElementById('view')", 15000);
  check(entered, "live page: the button shows the canvas full screen");
  if (entered) {
    // The middle button and the system keys (F10, a key with Alt held) do not leave;
    // the frames after them still show full screen.
    for (const type of ["mousePressed", "mouseReleased"])
      await tab.send("Input.dispatchMouseEvent", { type, x: 50, y: 50, button: "middle", clickCount: 1 });
    for (const key of [{ key: "F10", code: "F10", modifiers: 0 }, { key: "a", code: "KeyA", modifiers: 1 }]) {
      await tab.send("Input.dispatchKeyEvent", { type: "keyDown", ...key });
      await tab.send("Input.dispatchKeyEvent", { type: "keyUp", ...key });
    }
    await tab.evaluate(`new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(0))))`);
    check(await tab.evaluate("document.fullscreenElement !== null"),
          "live page: the middle button, F10 and Alt with a key do not leave full screen");
    await tab.send("Input.dispatchKeyEvent", { type: "keyDown", key: "a", code: "KeyA", text: "a" });
    await tab.send("Input.dispatchKeyEvent", { type: "keyUp", key: "a", code: "KeyA" });
    check(await tab.until("document.fullscreenElement === null", 15000), "live page: a key leaves full screen");
  }

  if (measure)
    await measureFrames(tab);
  check(tab.errors.length === 0, `live page: no console error ${tab.errors.join("; ")}`);
  checkRequests(tab, base, "live page");
  await tab.close();
}

// ---- Addresses the tool would refuse ----

// Resolves to null when the promise takes longer than ms: a page that computes
// without a break answers nothing at all.
function within(ms, promise) {
  return Promise.race([promise, sleep(ms).then(() => null)]);
}

// The page's lit pixels on its canvas, as an expression.
const CanvasLit = `(() => { const c = document.getElementById("view");
  const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  let lit = 0; for (let i = 0; i < d.length; i += 4) if (d[i] > 0) ++lit; return lit; })()`;

// Resolves once the page has had n animation frames and n rounds of posted messages
// (the still's slices go by posted messages): the turns in which a thing that must
// not happen would have happened.
const PageTurns = (n) => `new Promise((done) => {
  let frames = 0, messages = 0;
  const c = new MessageChannel(), end = () => { if (frames >= ${n} && messages >= ${n}) done(true); };
  c.port1.onmessage = () => { if (++messages < ${n}) c.port2.postMessage(0); else end(); };
  const f = () => { if (++frames < ${n}) requestAnimationFrame(f); else end(); };
  requestAnimationFrame(f); c.port2.postMessage(0); })`;

// What the page shows: the live saver, filling the window, its boxes on the
// settings' values; and the message, if any.
async function liveState(tab) {
  return tab.evaluate(`(() => { const c = document.getElementById("view");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let lit = 0; for (let i = 0; i < d.length; i += 4) if (d[i] > 0) ++lit;
    const boxes = {}, settings = {};
    for (const name in window.zentrix.settingIndex) {
      boxes[name] = document.getElementById(name).checked;
      settings[name] = window.zentrix.setting(name);
    }
    const m = document.getElementById("message");
    return { w: c.width, h: c.height, iw: innerWidth, ih: innerHeight, lit, boxes, settings,
             message: m.hidden ? "" : m.textContent }; })()`);
}

const Defaults = { ShowFPS: false, UnSortPoints: false, MouseSens: true, Move3D: true };
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Each bad address: [query, the message's core, the tool's arguments that give
// the same refusal, where it has such an option]. The first bad value is refused
// even when a later one is good, as on the command line.
const BadAddresses = [
  ["seed=abc", null, ["--seed", "abc"]],
  ["seed=", null, ["--seed", ""]],
  ["seed=4294967296", null, ["--seed", "4294967296"]],
  ["step=-1", null, ["--step", "-1"]],
  ["step=1.5", null, ["--step", "1.5"]],
  ["frames=0", null, ["--frames", "0"]],
  ["frames=100000001", null, ["--frames", "100000001"]],
  ["frames=4294967295", null, ["--frames", "4294967295"]],
  ["size=0x600", null, ["--size", "0x600"]],
  ["size=800", null, ["--size", "800"]],
  ["size=16385x10", null, ["--size", "16385x10"]],
  ["size=800x600x2", null, ["--size", "800x600x2"]],
  ["move3d=2", null, ["--move3d", "2"]],
  ["seed=abc&seed=1", null, ["--seed", "abc", "--seed", "1"]],
  ["seed=1&frames=5&frames=0", null, ["--seed", "1", "--frames", "5", "--frames", "0"]],
  ["unsort=yes", "bad value for unsort: 'yes' (want 0 or 1)", null],
  ["preview=2", "bad value for preview: '2' (want 0 or 1)", null],
  ["seed=1&colour=red", "unknown parameter 'colour'", null],
  // The names an object has from its prototype.
  ...["constructor", "__proto__", "toString", "valueOf", "hasOwnProperty"].map(
    (name) => [`${name}=1`, `unknown parameter '${name}'`, null]),
];

// The tool's refusal, worded for the page: no program name, no dashes.
async function toolRefusal(args) {
  try {
    await run(tool, ["render", ...args, "--step", "10", "--frames", "1", "--out", "/dev/null"]);
  } catch (e) {
    return e.stderr.trim().replace(/^[^:]*: render: /, "").replace(/--/g, "");
  }
  return "(the tool accepted it)";
}

async function checkBadAddresses(base) {
  const tab = await openTab(900, 700);
  for (const [query, words, toolArgs] of BadAddresses) {
    const want = words ?? await toolRefusal(toolArgs);
    await tab.send("Page.navigate", { url: `${base}?${query}` });
    const started = await tab.until(`window.zentrix !== undefined && location.search === "?${query}"`, 10000);
    // Once the message is up and the saver has drawn.
    await tab.until(`!document.getElementById("message").hidden && ${CanvasLit} > 50`, 10000);
    const s = started ? await liveState(tab) : null;
    check(s !== null && s.message.includes(want),
          `bad address ?${query}: the page says "${want}" (${s && s.message})`);
    check(s !== null && s.w === s.iw && s.h === s.ih && s.lit > 50 && same(s.boxes, Defaults) &&
          same(s.settings, Defaults), `bad address ?${query}: the saver runs in the whole window with the defaults`);
  }
  // The controls work: a box changes its setting, the button shows full screen.
  await tab.click("Move3D");
  check(await tab.evaluate(`window.zentrix.setting("Move3D")`) === false, "bad address: the boxes work");
  await tab.click("Move3D");
  await tab.click("fullscreen");
  check(await tab.until("document.fullscreenElement === document.getElementById('view')", 15000),
        "bad address: full screen works");
  await tab.key("a", "KeyA");
  check(tab.errors.length === 0, `bad addresses: no console error ${tab.errors.join("; ")}`);
  await tab.close();
}

// A still of a million frames (minutes of work) is drawn in slices: the page keeps
// answering, shows how far it is, and stops when asked.
async function checkLongStill(base) {
  const tab = await openTab(800, 600);
  await tab.send("Page.navigate", { url: `${base}?seed=1&frames=1000000` });
  const shown = await within(10000, tab.until(`document.getElementById("progress")?.hidden === false`, 8000));
  check(shown === true, "long still: the progress shows");
  if (shown !== true) {
    await tab.close();
    return;
  }
  const read = () => within(10000, tab.evaluate(`({ frame: Number(document.body.dataset.frame),
    text: document.getElementById("progress-text").textContent })`));
  const a = await read();
  await within(20000, tab.until(`Number(document.body.dataset.frame) > ${a ? a.frame : 0}`, 15000));
  const b = await read();
  check(a !== null && b !== null && b.frame > a.frame && / of 1000000\b/.test(b.text),
        `long still: the page answers while it computes ("${b && b.text}")`);
  await tab.click("stop");
  const stopped = await within(15000, tab.until(`document.body.dataset.still === "stopped"`, 10000));
  const c = await read();
  await within(20000, tab.evaluate(PageTurns(20)));
  const d = await read();
  const lit = await within(10000, tab.evaluate(`(() => { const v = document.getElementById("view");
    const p = v.getContext("2d").getImageData(0, 0, v.width, v.height).data;
    let n = 0; for (let i = 0; i < p.length; i += 4) if (p[i] > 0) ++n; return n; })()`));
  check(stopped === true && c !== null && d !== null && c.frame === d.frame && c.frame < 1000000 && lit > 50,
        `long still: Stop ends it and shows the frame reached ("${d && d.text}", ${lit} lit pixels)`);
  await tab.close();
}

// A still on a canvas too big to make within a slice says so before it begins; one
// just below that size says nothing.
async function checkBigStill(base) {
  const tab = await openTab(800, 600);
  for (const [size, said] of [["4097x4096", true], ["4096x4096", false]]) {
    await tab.send("Page.navigate", { url: `${base}?size=${size}` });
    const done = await within(40000, tab.until(
      `location.search === "?size=${size}" && document.body?.dataset.still === "done"`, 30000));
    const notice = await within(10000, tab.evaluate(`document.body.dataset.notice ?? ""`));
    const want = said ? new RegExp(`^Making a canvas of ${size.replace("x", " × ")} pixels \\(64 MiB\\).*a while`) : /^$/;
    check(done === true && want.test(notice), `big still ${size}: drawn, ${said ? "said so first" : "nothing said"} ("${notice}")`);
  }
  check(tab.errors.length === 0, `big still: no console error ${tab.errors.join("; ")}`);
  await tab.close();
}

// ---- What the page keeps, and what it offers ----

const StoreKey = "zentrix-settings";

async function checkKept(base) {
  const tab = await openTab(1024, 768);
  await tab.send("Page.navigate", { url: base });
  await tab.until("window.zentrix !== undefined");
  await tab.evaluate(`localStorage.clear()`);
  const reload = async () => {
    await tab.evaluate(`delete window.zentrix`);
    await tab.send("Page.reload", {});
    return tab.until("window.zentrix !== undefined", 10000);
  };
  await reload();
  let s = await liveState(tab);
  check(same(s.boxes, Defaults) && same(s.settings, Defaults), "kept: a first visit has the defaults");
  await tab.click("ShowFPS");
  await tab.click("Move3D");
  await reload();
  s = await liveState(tab);
  const changed = { ...Defaults, ShowFPS: true, Move3D: false };
  check(same(s.boxes, changed) && same(s.settings, changed), `kept: a reload keeps the boxes ticked ${JSON.stringify(s.boxes)}`);

  // A still draws what the tool draws, whatever a visit stored.
  await checkStill(Stills[1], base, "with settings stored");

  await tab.evaluate(`localStorage.setItem("${StoreKey}", "{not json")`);
  await reload();
  s = await liveState(tab);
  check(same(s.boxes, Defaults) && same(s.settings, Defaults) && tab.errors.length === 0,
        `kept: a damaged entry gives the defaults ${tab.errors.join("; ")}`);

  // The hidden box comes back with the small button or the key H.
  const shown = () => tab.evaluate(`[!document.getElementById("panel").hidden, !document.getElementById("show").hidden]`);
  await tab.click("hide");
  check(same(await shown(), [false, true]), "box: Hide this box hides it and leaves a small button");
  await tab.click("show");
  check(same(await shown(), [true, false]), "box: the small button shows it again");
  await tab.key("h", "KeyH");
  const hidden = await shown();
  await tab.key("h", "KeyH");
  check(same(hidden, [false, true]) && same(await shown(), [true, false]), "box: the key H hides and shows it");
  await tab.evaluate(`localStorage.clear()`);
  await tab.close();
}

// Asked for less motion, the page shows the first figure standing still until the
// button starts it.
async function checkReducedMotion(base) {
  const tab = await openTab(800, 600);
  await tab.send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-reduced-motion", value: "reduce" }] });
  await tab.send("Page.navigate", { url: base });
  await tab.until("window.zentrix !== undefined");
  await tab.until(`${CanvasLit} > 50`, 10000);
  const a = await tab.evaluate(`window.zentrix.stats.frames`);
  await within(20000, tab.evaluate(PageTurns(30)));
  const s = await liveState(tab);
  const b = await tab.evaluate(`window.zentrix.stats.frames`);
  const label = await tab.evaluate(`document.getElementById("motion").textContent`);
  check(a === b && s.lit > 50 && label === "Start the animation",
        `reduced motion: a still figure (${s.lit} lit pixels, ${b} frames) and "${label}"`);
  check(await shownAfterResize(tab, 640, 480), "reduced motion: a resize shows the figure at the new size");
  await tab.click("motion");
  check(await tab.until(`window.zentrix.stats.frames > ${b + 10}`), "reduced motion: the button starts it");
  await tab.click("motion");
  check(await shownAfterResize(tab, 900, 700), "stopped: a resize shows the figure at the new size");
  await tab.close();
}

// Resizes the tab; true once the canvas has the new size and shows a figure on it,
// though nothing animates.
async function shownAfterResize(tab, w, h) {
  await tab.resize(w, h, 1);
  return tab.until(`(() => { const c = document.getElementById("view");
    if (c.width !== ${w} || c.height !== ${h}) return false;
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let lit = 0; for (let i = 0; i < d.length; i += 4) if (d[i] > 0) ++lit;
    return lit > 50; })()`, 15000);
}

// A phone held sideways: the whole box can be reached.
async function checkShortWindow(base) {
  const tab = await openTab(844, 390);
  await tab.send("Page.navigate", { url: base });
  await tab.until("window.zentrix !== undefined");
  const r = await tab.evaluate(`(() => { const p = document.getElementById("panel").getBoundingClientRect();
    const h = document.getElementById("hide"); h.scrollIntoView({ block: "nearest" });
    const b = h.getBoundingClientRect();
    return { top: p.top, bottom: p.bottom, hideTop: b.top, hideBottom: b.bottom }; })()`);
  check(r.top >= 0 && r.bottom <= 390 && r.hideTop >= 0 && r.hideBottom <= 390,
        `short window: the box (${r.top}..${r.bottom}) and its last button (${r.hideTop}..${r.hideBottom}) on screen`);
  await tab.close();
}

// ---- The overlay and the upload ----

async function checkOverlay(base) {
  const tab = await openTab(640, 480);
  await tab.send("Page.navigate", { url: base });
  await tab.until("window.zentrix !== undefined");
  await tab.click("ShowFPS");
  // What the canvas shows is what the core drew: every change was uploaded.
  let worst = 0;
  for (let i = 0; i < 5; ++i) {
    const frames = await tab.evaluate(`window.zentrix.stats.frames`);
    await tab.until(`window.zentrix.stats.frames >= ${frames + 10}`, 10000);
    worst = Math.max(worst, await tab.evaluate(`(() => { const z = window.zentrix, core = z.core;
      const c = document.getElementById("view");
      const shown = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      const drawn = new Uint8Array(core.HEAPU8.buffer, core._WebPixels(), c.width * c.height * 4);
      let n = 0;
      for (let p = 0; p < shown.length; p += 4)
        if (shown[p] !== drawn[p] || shown[p + 1] !== drawn[p + 1] || shown[p + 2] !== drawn[p + 2]) ++n;
      return n; })()`));
  }
  check(worst === 0, `overlay: the canvas shows the core's pixels after each frame (${worst} differ)`);
  // And only what changed went up: the squares out and in, with room for the overlay.
  const stats = await tab.evaluate(`window.zentrix.stats`);
  check(stats.frames > 30 && stats.maxPixels > 0 && stats.maxPixels <= 4 * 9 * 200,
        `upload: at most ${4 * 9 * 200} pixels a frame (${stats.maxPixels} at most over ${stats.frames} frames)`);
  await tab.click("ShowFPS");
  await tab.click("motion");

  // Then the core alone, on a clock of its own. Away from the cloud the box holds the
  // bitmap font: white dots of 2 x 2 pixels on black, nothing smoothed, in pixels a
  // canvas takes as opaque (a canvas may show a clear one black); in a small view
  // the points are drawn over the box, as on Windows.
  const box = await tab.evaluate(`(() => { const z = window.zentrix, core = z.core, i = z.settingIndex;
    const look = (w, h, frames) => {
      core._WebStart(1 << i.ShowFPS | 1 << i.Move3D, 1, 0, 0);
      core._WebResize(w, h, 0);
      for (let f = 1; f <= frames; ++f) core._WebFrame(f * 16);
      const px = new Uint8Array(core.HEAPU8.buffer, core._WebPixels(), w * h * 4);
      let white = 0, grey = 0, ragged = 0, clear = 0;
      for (let p = 3; p < px.length; p += 4)
        if (px[p] !== 255) ++clear;
      for (let y = 10; y < Math.min(h, 32); ++y)
        for (let x = 10; x < Math.min(w, 160); ++x) {
          const v = px[(y * w + x) * 4];
          if (v === 255) {
            ++white;
            const x0 = x - ((x - 10) & 1), y0 = y - ((y - 10) & 1);
            for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]])
              if (px[((y0 + dy) * w + x0 + dx) * 4] !== 255) ++ragged;
          } else if (v !== 0) {
            ++grey;
          }
        }
      return { white, grey, ragged, clear };
    };
    return { away: look(800, 600, 20), over: look(48, 36, 50) }; })()`);
  check(box.away.white > 100 && box.away.grey === 0 && box.away.ragged === 0 && box.away.clear === 0,
        `overlay: the bitmap font in its box, every pixel opaque for the canvas (${JSON.stringify(box.away)})`);
  check(box.over.grey > 0, `overlay: the points over the box (${JSON.stringify(box.over)})`);
  check(tab.errors.length === 0, `overlay: no console error ${tab.errors.join("; ")}`);
  await tab.close();
}

// The canvas follows the device pixel ratio: at a whole ratio the core keeps the
// CSS size, at a fractional one it fills the window with 1-pixel squares.
async function checkRatioChange(base) {
  const tab = await openTab(1000, 600, 1);
  await tab.send("Page.navigate", { url: base });
  await tab.until("window.zentrix !== undefined");
  const read = () => tab.evaluate(`(() => { const c = document.getElementById("view"), r = c.getBoundingClientRect();
    return [c.width, c.height, Math.round(r.width), Math.round(r.height)]; })()`);
  const seen = [];
  for (const [ratio, want] of [[2, [1000, 600]], [1.5, [1500, 900]], [3, [1000, 600]], [1, [1000, 600]]]) {
    await tab.resize(1000, 600, ratio);
    const ok = await tab.until(`(() => { const c = document.getElementById("view");
      return c.width === ${want[0]} && c.height === ${want[1]}; })()`, 15000);
    const got = await read();
    seen.push(`${ratio}: ${got.join(" ")}`);
    check(ok && got[2] === 1000 && got[3] === 600,
          `ratio ${ratio}: a ${want.join("x")} canvas over the 1000x600 window (${got.join(" ")})`);
  }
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
  const text = await tab.evaluate(`window.zentrix.core.UTF8ToString(window.zentrix.core._WebOverlayText())`);
  console.log(`measure live page ${w}x${h}: "${text}" (the overlay's average since the start)`);
  await tab.close();
}

// ---- Served, an app: installable, started offline after one visit ----
async function checkApp(folder) {
  const server = await serve(folder);
  const base = `http://127.0.0.1:${server.address().port}/${path.basename(page)}`;
  const tab = await openTab(800, 600);
  await tab.send("Page.navigate", { url: base });
  check(await tab.until("window.zentrix !== undefined"), "app: the page loads");
  check(await tab.until("navigator.serviceWorker.controller !== null"), "app: the service worker takes the page");
  const { installabilityErrors } = await tab.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0, `app: installable ${JSON.stringify(installabilityErrors)}`);
  const manifest = await tab.evaluate(`fetch("manifest.webmanifest").then((r) => r.json())`);
  check(manifest.display === "fullscreen" && manifest.background_color === "#000000" &&
        manifest.theme_color === "#000000" && manifest.start_url && manifest.name === "Zentrix",
        `app: the manifest's name, start, full screen and black ${JSON.stringify(manifest)}`);
  // The icons are the saver's own render, as the web build's notes give it.
  for (const size of [192, 512]) {
    const want = (await run(tool, ["render", "--seed", "1", "--step", "10", "--frames", "1",
                                   "--size", `${size}x${size}`, "--out", "-"],
                            { encoding: "buffer", maxBuffer: 1 << 26 })).stdout;
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    const file = icon && path.join(folder, icon.src);
    check(icon && fs.existsSync(file) && Buffer.compare(fs.readFileSync(file), want) === 0,
          `app: the ${size} px icon is the saver's render of seed 1, frame 1`);
  }
  // The server gone, the page comes from the worker's copy.
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await tab.send("Page.reload", { ignoreCache: false });
  check(await tab.until("document.readyState === 'complete' && window.zentrix !== undefined"),
        "app: after one visit the page loads with the server stopped");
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
  // Crisp on dense screens: whole ratios scale, fractional ones draw 1:1.
  await checkStill(Stills[1], fileBase, "ratio 2", { ratio: 2 });
  await checkStill(Stills[1], fileBase, "ratio 1.5", { ratio: 1.5 });
  // As the tool reads its command line, the last of a repeated parameter counts.
  await checkStill(Stills[0], fileBase, "repeated", { before: "frames=1&seed=9&size=20x20" });
  await checkLive(fileBase);
  await checkLive(httpBase);
  await checkApp(folder);
  await checkBadAddresses(fileBase);
  await checkLongStill(fileBase);
  await checkBigStill(fileBase);
  await checkKept(fileBase);
  await checkReducedMotion(fileBase);
  await checkShortWindow(fileBase);
  await checkOverlay(fileBase);
  await checkRatioChange(fileBase);
  if (measure)
    await measureLiveRate(fileBase, 1920, 1080);
  server.close();
} catch (e) {
  check(false, `page test: ${e.stack || e}`);
  if (chromium.log)
    console.log(chromium.log.split("\n").slice(-20).join("\n"));
} finally {
  await chromium.close();
}
console.log(failures === 0 ? "all page checks passed" : `${failures} page checks failed`);
process.exit(failures === 0 ? 0 : 1);
