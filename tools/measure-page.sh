#!/usr/bin/env bash
# What the page costs the browser, side by side with a floor page (the same canvas
# at the same size, a requestAnimationFrame loop that draws nothing): percent of one
# core for all of headless Chromium's processes (the renderer, the GPU process and
# the rest apart), the frames per second and the pixels uploaded per frame that the
# page counts itself, at 800x600, 1920x1080 and 3840x2160. The variants take turns
# (the floor; the floor changing one 3x3 square a frame, the least a frame can
# change; the canvas peer, the plainest page for the same picture, fillRect black
# over the old squares and grey for the new on a window-sized canvas; the page, which
# shows the cloud and the overlay each in a canvas a little larger than it; the page
# in its old form, one window-sized canvas; the page with the frame-rate overlay),
# each in a fresh browser, run ZX_MEASURE_SECONDS (10) after ZX_SETTLE_SECONDS (2),
# ZX_MEASURE_REPEATS (3) times; the table gives the medians, each variant's total
# against the floor's, the peer's, the one-square canvas's and the old form's, and
# each run's line is in build/measure-page/. The
# machine's cores and its load at each run go with the table.
#   tools/measure-page.sh             the whole table (about 11 minutes)
#   ZX_MEASURE_SIZES=800x600 ZX_MEASURE_REPEATS=1 tools/measure-page.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
make --no-print-directory native web >/dev/null 2>&1 || { echo "measure-page: make native web failed" >&2; exit 1; }

out="$root/build/measure-page"
mkdir -p "$out"
seconds=${ZX_MEASURE_SECONDS:-10}
settle=${ZX_SETTLE_SECONDS:-2}
repeats=${ZX_MEASURE_REPEATS:-3}
sizes=${ZX_MEASURE_SIZES:-800x600 1920x1080 3840x2160}
variants=${ZX_MEASURE_VARIANTS:-floor one-square peer page page-old page-fps}
samples="$out/samples.txt"
: >"$samples"

for size in $sizes; do
  for rep in $(seq "$repeats"); do
    for variant in $variants; do
      echo "measure-page: $size $variant ($rep of $repeats), load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
      if ! line=$(node tools/measure/page.mjs build/web/index.html tools/measure/floor.html \
                    "$size" "$variant" "$seconds" "$settle"); then
        echo "measure-page: the run of $variant at $size failed; no table" >&2
        exit 1
      fi
      echo "$size $variant $line" >>"$samples"
    done
  done
done

# The medians, and each variant's total against the floor's, the peer's, the
# one-square canvas's and the page's old form at the same size.
echo "cores: $(nproc) of $(nproc --all); load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
node - "$samples" "$repeats" <<'JS'
const fs = require("fs");
const [file, repeats] = process.argv.slice(2);
const runs = {};
for (const line of fs.readFileSync(file, "utf8").trim().split("\n")) {
  const [size, variant, ...json] = line.split(" ");
  const key = `${size} ${variant}`;
  (runs[key] = runs[key] || []).push(JSON.parse(json.join(" ")));
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b), n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const m = (key, field) => median(runs[key].map((r) => r[field]));
const row = (...c) => console.log(c.map((x, i) => String(x).padStart(i < 2 ? 0 : 9).padEnd(i < 2 ? 10 : 0)).join(" "));
row("size", "variant", "total %", "renderer", "GPU", "other", "vs floor", "vs peer", "vs 1 sq.", "vs old", "fps", "px/frame", "px max");
for (const key of Object.keys(runs)) {
  const [size, variant] = key.split(" ");
  if (runs[key].length !== Number(repeats)) {
    console.error(`measure-page: ${key} has ${runs[key].length} runs of ${repeats}`);
    process.exit(1);
  }
  const ratio = (other) => { const k = `${size} ${other}`;
    return other === variant || !runs[k] ? "" : (m(key, "total") / m(k, "total")).toFixed(2) + "x"; };
  row(size, variant, m(key, "total").toFixed(1), m(key, "renderer").toFixed(1), m(key, "gpu").toFixed(1),
      m(key, "other").toFixed(1), ratio("floor"), ratio("peer"), ratio("one-square"),
      variant.startsWith("page") ? ratio("page-old") : "", m(key, "fps").toFixed(1),
      variant === "floor" ? "" : Math.round(m(key, "pixels")), variant === "floor" ? "" : Math.max(...runs[key].map((r) => r.maxPixels)));
}
JS
