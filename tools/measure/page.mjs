// The page's measurement, run by tools/measure-page.sh: the page (page-old: in the
// form before its parts, one window-sized canvas, index.html#whole-canvas), the floor
// page, the floor changing one square a frame and the canvas peer (floor.html?peer=1)
// in turn, each in a fresh headless Chromium with a tab of the size asked for, and
// the CPU (user + system, from /proc) of all the browser's processes over the
// measured seconds, with the frames per second and the pixels uploaded per frame
// that the page counts itself. Prints one line per run for the script's table.
// usage: node page.mjs PAGE FLOOR_PAGE SIZE VARIANT SECONDS SETTLE
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";

import { sleep, startChromium } from "../../tests/web/chromium.mjs";

const [page, floor, size, variant, seconds, settle] = process.argv.slice(2);
const [w, h] = size.split("x").map(Number);
const tickHz = Number(execFileSync("getconf", ["CLK_TCK"]).toString());

// Every process under pid with its kind (browser, renderer, gpu-process, ...) and
// its CPU ticks so far.
function tree(root) {
  const children = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(entry))
      continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue;  // gone meanwhile
    }
    // The name may hold blanks and parentheses: the fields start after the last ")".
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const pid = Number(entry), ppid = Number(fields[1]);
    ticks.set(pid, Number(fields[11]) + Number(fields[12]));
    if (!children.has(ppid))
      children.set(ppid, []);
    children.get(ppid).push(pid);
  }
  const found = new Map();
  const walk = (pid) => {
    if (!ticks.has(pid))
      return;
    let kind = "browser";
    try {
      const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, "utf8"));
      if (m)
        kind = m[1];
    } catch {
      return;
    }
    found.set(pid, { kind, ticks: ticks.get(pid) });
    for (const c of children.get(pid) || [])
      walk(c);
  };
  walk(root);
  return found;
}

const chromium = startChromium();
let failed = null;
try {
  const tab = await chromium.openTab(w, h);
  const url = variant === "floor" ? `file://${path.resolve(floor)}` :
    variant === "one-square" ? `file://${path.resolve(floor)}?square=1` :
    variant === "peer" ? `file://${path.resolve(floor)}?peer=1` :
    variant === "page-old" ? `file://${path.resolve(page)}#whole-canvas` :
    `file://${path.resolve(page)}`;
  await tab.send("Page.navigate", { url });
  if (!await tab.until("window.zentrix !== undefined && window.zentrix.stats !== undefined", 30000))
    throw new Error(`${url} did not start`);
  if (variant === "page-fps")
    await tab.evaluate(`document.getElementById("ShowFPS").click()`);
  await sleep(Number(settle) * 1000);
  const read = () => tab.evaluate(`(() => { const s = window.zentrix.stats, r = { ...s, at: performance.now() };
    s.maxPixels = 0; return r; })()`);
  const before = tree(chromium.process.pid);
  const a = await read();
  await sleep(Number(seconds) * 1000);
  const b = await read();
  const after = tree(chromium.process.pid);
  const spent = {};
  for (const [pid, p] of after) {
    const was = before.get(pid)?.ticks ?? 0;
    spent[p.kind] = (spent[p.kind] || 0) + (p.ticks - was);
  }
  const elapsed = (b.at - a.at) / 1000;
  const pct = (t) => (100 * (t || 0) / tickHz / elapsed);
  const total = Object.values(spent).reduce((x, y) => x + y, 0);
  const frames = b.frames - a.frames;
  const result = {
    total: pct(total), renderer: pct(spent.renderer), gpu: pct(spent["gpu-process"]),
    other: pct(total - (spent.renderer || 0) - (spent["gpu-process"] || 0)),
    fps: frames / elapsed,
    pixels: frames > 0 ? (b.pixels - a.pixels) / frames : 0,
    maxPixels: b.maxPixels,
    everything: b.everything - a.everything,
  };
  console.log(JSON.stringify(result));
} catch (e) {
  failed = e;
} finally {
  await chromium.close();
}
if (failed) {
  console.error(`measure-page: ${failed.message}`);
  process.exit(1);
}
