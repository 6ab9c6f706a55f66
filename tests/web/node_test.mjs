// The web build's core against the native one, under node: every figure byte for
// byte against zentrix-tool figure N (and the first number past them refused alike), and the hashes of every frame (pose, blended
// points, changed pixels, overlay text) over a table of seeds, steps, sizes and
// settings, against web-check built natively.
// usage: node node_test.mjs NATIVE_TOOL NATIVE_WEB_CHECK WEB_CHECK_JS
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import os from "node:os";

const run = promisify(execFile);
const [tool, nativeCheck, webCheck] = process.argv.slice(2);
if (!webCheck) {
  console.error("usage: node node_test.mjs NATIVE_TOOL NATIVE_WEB_CHECK WEB_CHECK_JS");
  process.exit(2);
}
// Emscripten 3.1.6's loader takes node's own fetch for a browser's.
const node = [process.execPath, "--no-experimental-fetch", webCheck];
const options = { maxBuffer: 64 << 20 };

async function native(args) {
  return (await run(nativeCheck, args, options)).stdout;
}
async function web(args) {
  return (await run(node[0], [...node.slice(1), ...args], options)).stdout;
}

// Runs jobs at most `width` at a time.
async function pool(jobs, width) {
  const results = new Array(jobs.length);
  let next = 0;
  async function worker() {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await jobs[i]();
    }
  }
  await Promise.all(Array.from({ length: width }, worker));
  return results;
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok)
    ++failures;
}

// Seeds, steps (10, 16, 30 ms), sizes (two screens and the preview) and the four
// settings, each value in several rows; one long run for angles far from zero.
const Cases = [
  ["--seed", "1", "--step", "16", "--frames", "3000", "--size", "800x600"],
  ["--seed", "2", "--step", "10", "--frames", "3000", "--size", "800x600", "--move3d", "0"],
  ["--seed", "3", "--step", "30", "--frames", "3000", "--size", "800x600", "--unsort"],
  ["--seed", "12345", "--step", "10", "--frames", "3000", "--size", "800x600", "--fps"],
  ["--seed", "77", "--step", "16", "--frames", "3000", "--size", "1920x1080", "--fps", "--no-mouse-sens"],
  ["--seed", "4294967295", "--step", "30", "--frames", "3000", "--size", "1920x1080"],
  ["--seed", "1", "--step", "10", "--frames", "3000", "--size", "1920x1080", "--unsort", "--move3d", "0"],
  ["--seed", "5", "--step", "30", "--frames", "3000", "--size", "1920x1080", "--move3d", "0", "--unsort", "--fps"],
  ["--seed", "2", "--step", "16", "--frames", "3000", "--size", "152x112", "--preview"],
  ["--seed", "3", "--step", "30", "--frames", "3000", "--size", "152x112", "--preview", "--unsort", "--fps"],
  ["--seed", "77", "--step", "10", "--frames", "3000", "--size", "152x112", "--preview", "--move3d", "0"],
  ["--seed", "6", "--step", "30", "--frames", "40000", "--size", "800x600", "--every", "1000"],
];

const width = Math.max(2, Math.min(8, os.cpus().length));

// The last figure's number, as the tool's own message says it: "(0 to N)".
async function lastFigure() {
  try {
    await run(tool, ["figure"], options);
  } catch (e) {
    const m = /\(0 to ([0-9]+)\)/.exec(e.stderr);
    if (m)
      return Number(m[1]);
  }
  throw new Error("zentrix-tool figure does not name its last figure");
}

// The code, the exit status and the messages of a run, whether it fails or not.
async function outcome(command, args) {
  try {
    const r = await run(command, args, options);
    return { code: 0, stdout: r.stdout, stderr: r.stderr };
  } catch (e) {
    return { code: e.code, stdout: e.stdout, stderr: e.stderr };
  }
}

const last = await lastFigure();
check(last > 0, `the tool names figures 0 to ${last}`);
const figureJobs = [];
for (let n = 0; n <= last; ++n) {
  figureJobs.push(async () => {
    const [a, b] = await Promise.all([
      run(tool, ["figure", String(n)], options).then((r) => r.stdout),
      web(["figure", String(n)]),
    ]);
    check(a === b && a.length > 0, `figure ${n}: ${a.split("\n").length - 1} lines, byte for byte`);
  });
}
figureJobs.push(async () => {
  const past = String(last + 1);
  const [a, b] = await Promise.all([outcome(tool, ["figure", past]), outcome(node[0], [...node.slice(1), "figure", past])]);
  check(a.code === 2 && b.code === 2 && a.stdout === "" && b.stdout === "" && b.stderr.endsWith(a.stderr.replace(/^zentrix-tool/, "")),
        `figure ${past}: refused by both (${a.stderr.trim()})`);
});
await pool(figureJobs, width);

const hashJobs = Cases.map((args) => async () => {
  const started = Date.now();
  const [a, b] = await Promise.all([native(["hashes", ...args]), web(["hashes", ...args])]);
  const lines = a.trim().split("\n");
  let first = -1;
  const other = b.trim().split("\n");
  for (let i = 0; i < Math.max(lines.length, other.length) && first < 0; ++i)
    if (lines[i] !== other[i])
      first = i;
  const where = first < 0 ? "" : `; first difference: native '${lines[first]}', web '${other[first]}'`;
  check(first < 0 && lines.length > 1,
        `hashes ${args.join(" ")}: ${lines.length} checkpoints (${Date.now() - started} ms)${where}`);
});
await pool(hashJobs, width);

console.log(failures === 0 ? "all web core checks passed" : `${failures} web core checks failed`);
process.exit(failures === 0 ? 0 : 1);
