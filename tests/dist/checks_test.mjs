// The release folder served over HTTP, its page and its read-me checked as a phone and
// as a desktop browser show them: Lighthouse (all four categories) and axe-core, run
// in the project's own headless Chromium driver (axe-core and the width also on the
// developers' pages that the read-me links to). Fails on any accessibility or
// best-practices audit that fails and on any axe violation; performance and SEO are
// printed, never asserted.
//   node checks_test.mjs DIST_FOLDER NPM_FOLDER   (NPM_FOLDER: where tools/setup.sh
//                                                 installed package.json's packages)
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { findChromium, startChromium } from "../web/chromium.mjs";

const [folder, npm] = process.argv.slice(2).map((p) => path.resolve(p));
const modules = path.join(npm, "node_modules");
const { default: lighthouse } = await import(pathToFileURL(path.join(modules, "lighthouse/core/index.js")));
const { default: desktopConfig } = await import(pathToFileURL(path.join(modules, "lighthouse/core/config/desktop-config.js")));
const axeSource = fs.readFileSync(path.join(modules, "axe-core/axe.min.js"), "utf8");

const Pages = ["index.html", "README.html"];
// The developers' pages that README.html links to: axe-core and the width only.
const Linked = fs.readdirSync(path.join(folder, "docs")).filter((n) => n.endsWith(".html")).sort()
  .map((n) => `docs/${n}`);
// Lighthouse's own two: a Moto G Power's 412 x 823 at ratio 1.75, and 1350 x 940.
const Forms = [
  { name: "mobile", width: 412, height: 823, ratio: 1.75, mobile: true, config: undefined },
  { name: "desktop", width: 1350, height: 940, ratio: 1, mobile: false, config: desktopConfig },
];
const Asserted = ["accessibility", "best-practices"];
const Types = { ".html": "text/html; charset=utf-8", ".png": "image/png", ".gif": "image/gif",
                ".js": "text/javascript", ".json": "application/json", ".webmanifest": "application/manifest+json",
                ".svg": "image/svg+xml", ".ico": "image/x-icon", ".txt": "text/plain; charset=utf-8" };

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(folder, name);
    // Inside the folder: not the folder's name with more after it (dist-other).
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found");
      return;
    }
    res.writeHead(200, { "Content-Type": Types[path.extname(file)] || "application/octet-stream" });
    res.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// A headless Chromium that Lighthouse drives over its debugging port.
function startDebuggable() {
  const profile = fs.mkdtempSync(path.join(fs.realpathSync("/tmp"), "zentrix-lighthouse-"));
  const args = ["--headless", "--remote-debugging-port=0", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`, "about:blank"];
  if (process.getuid?.() === 0)
    args.unshift("--no-sandbox");
  // A group of its own, so that its helpers end with it before its profile goes.
  const browser = spawn(findChromium(), args, { stdio: ["ignore", "ignore", "pipe"], detached: true });
  return new Promise((resolve, reject) => {
    let log = "";
    browser.stderr.on("data", (d) => {
      log += d;
      const m = log.match(/DevTools listening on ws:\/\/127\.0\.0\.1:(\d+)\//);
      if (m)
        resolve({ port: Number(m[1]), stop: async () => {
          if (browser.exitCode === null && browser.signalCode === null) {
            const exited = new Promise((done) => browser.once("exit", done));
            process.kill(-browser.pid, "SIGTERM");
            await exited;
          }
          try { process.kill(-browser.pid, "SIGKILL"); } catch { /* the group is gone */ }
          fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        } });
    });
    browser.once("exit", (code) => reject(new Error(`chromium ended (${code}) before it listened:\n${log}`)));
  });
}

const failures = [];
const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/`;
const rows = [];
try {
  for (const page of Pages) {
    for (const form of Forms) {
      const browser = await startDebuggable();
      try {
        const result = await lighthouse(base + page, { port: browser.port, output: "json", logLevel: "error" },
                                        form.config);
        const lhr = result.lhr;
        if (lhr.runtimeError)
          failures.push(`${page} ${form.name}: Lighthouse: ${lhr.runtimeError.message}`);
        const score = (c) => (lhr.categories[c]?.score == null ? "-" : Math.round(lhr.categories[c].score * 100));
        rows.push({ page, form: form.name, performance: score("performance"), accessibility: score("accessibility"),
                    "best-practices": score("best-practices"), seo: score("seo") });
        for (const category of Asserted) {
          // A category that Lighthouse could not score would pass with no audit failing.
          if (lhr.categories[category]?.score == null)
            failures.push(`${page} ${form.name}: ${category}: no score`);
          for (const ref of lhr.categories[category]?.auditRefs || []) {
            const audit = lhr.audits[ref.id];
            if (audit.scoreDisplayMode === "binary" || audit.scoreDisplayMode === "numeric")
              if (audit.score !== null && audit.score < 1)
                failures.push(`${page} ${form.name}: ${category}: ${ref.id}: ${audit.title}` +
                              (audit.details?.items?.length ? ` (${JSON.stringify(audit.details.items[0]).slice(0, 300)})` : ""));
          }
        }
        for (const id of ["installable-manifest", "service-worker"]) {
          if (lhr.audits[id])
            console.log(`checks_test: ${page} ${form.name}: ${id}: ${lhr.audits[id].score}`);
        }
        const seoFailed = (lhr.categories.seo?.auditRefs || []).map((r) => lhr.audits[r.id])
          .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === "binary").map((a) => a.id);
        if (seoFailed.length)
          console.log(`checks_test: ${page} ${form.name}: SEO audits below full marks: ${seoFailed.join(", ")}`);
      } finally {
        await browser.stop();
      }
    }
  }

  // axe-core in the project's own driver, at the same two sizes.
  const chromium = startChromium();
  try {
    for (const page of [...Pages, ...Linked]) {
      for (const form of Forms) {
        const tab = await chromium.openTab(form.width, form.height, form.ratio);
        await tab.send("Emulation.setDeviceMetricsOverride",
                       { width: form.width, height: form.height, deviceScaleFactor: form.ratio, mobile: form.mobile });
        await tab.send("Page.navigate", { url: base + page });
        if (!(await tab.until(`document.readyState === "complete"`)))
          failures.push(`${page} ${form.name}: the page did not load`);
        await tab.evaluate(axeSource + "\n;true");
        const violations = await tab.evaluate(`axe.run(document).then((r) => r.violations.map((v) =>
            ({ id: v.id, impact: v.impact, nodes: v.nodes.length, target: String(v.nodes[0]?.target) })))`);
        const width = await tab.evaluate("document.documentElement.scrollWidth");
        let row = rows.find((r) => r.page === page && r.form === form.name);
        if (!row)
          rows.push(row = { page, form: form.name, performance: "", accessibility: "", "best-practices": "", seo: "" });
        row.axe = violations.length;
        row.width = width;
        for (const v of violations)
          failures.push(`${page} ${form.name}: axe: ${v.id} (${v.impact}, ${v.nodes} elements, first ${v.target})`);
        if (width > form.width)
          failures.push(`${page} ${form.name}: ${width} px wide in a ${form.width} px window: it scrolls sideways`);
        await tab.close();
      }
    }
  } finally {
    await chromium.close();
  }
} finally {
  server.close();
}

console.log("checks_test: page               form     perf  a11y  best  seo  axe  width");
for (const r of rows)
  console.log(`checks_test: ${r.page.padEnd(18)} ${r.form.padEnd(8)} ${String(r.performance).padStart(4)}  ` +
              `${String(r.accessibility).padStart(4)}  ${String(r["best-practices"]).padStart(4)}  ` +
              `${String(r.seo).padStart(3)}  ${String(r.axe).padStart(3)}  ${String(r.width).padStart(5)}`);
for (const f of failures)
  console.log("FAIL:", f);
process.exit(failures.length ? 1 : 0);
