// Headless Chromium driven over the DevTools protocol on a pipe (no packages
// needed), for the page's tests and its measurement: start it, open tabs that gather
// their console errors and requests, evaluate in them, close it. Each call of
// startChromium owns one browser and its throw-away profile.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function findChromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":"))
    for (const name of ["chromium", "chromium-browser", "google-chrome"])
      if (fs.existsSync(path.join(dir, name)))
        return path.join(dir, name);
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

// extraArgs go before the first page; the browser has no GPU, as on a server.
export function startChromium(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zentrix-chromium-"));
  const args = ["--headless", "--remote-debugging-pipe", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-quic", `--user-data-dir=${profile}`, ...extraArgs, "about:blank"];
  // Chromium refuses to start as root with its sandbox; users run it without this.
  if (process.getuid?.() === 0)
    args.unshift("--no-sandbox");
  const browser = spawn(findChromium(), args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  const chromium = { process: browser, profile, log: "" };
  browser.stderr.on("data", (d) => { chromium.log += d; });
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
  chromium.send = send;

  // A tab of width x height CSS pixels at the given device pixel ratio, with its
  // console errors and its requests gathered.
  chromium.openTab = async function (width, height, ratio = 1) {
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
    tab.resize = (w, h, r) => tab.send("Emulation.setDeviceMetricsOverride",
                                       { width: w, height: h, deviceScaleFactor: r, mobile: false });
    await tab.resize(width, height, ratio);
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
    // A left click at the middle of the element with this id.
    tab.click = async (id) => {
      const at = await tab.evaluate(`(() => { const r = document.getElementById("${id}").getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
      for (const type of ["mousePressed", "mouseReleased"])
        await tab.send("Input.dispatchMouseEvent", { type, x: at.x, y: at.y, button: "left", clickCount: 1 });
    };
    tab.key = async (key, code) => {
      await tab.send("Input.dispatchKeyEvent", { type: "keyDown", key, code, text: key });
      await tab.send("Input.dispatchKeyEvent", { type: "keyUp", key, code });
    };
    tab.close = () => send("Target.closeTarget", { targetId });
    return tab;
  };

  chromium.close = async function () {
    const exited = new Promise((resolve) => {
      if (browser.exitCode !== null || browser.signalCode !== null)
        resolve();
      else
        browser.once("exit", resolve);
    });
    send("Browser.close").catch(() => {});
    const timer = setTimeout(() => browser.kill("SIGKILL"), 5000);
    await exited;
    clearTimeout(timer);
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  return chromium;
}
