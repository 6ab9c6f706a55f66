#!/usr/bin/env bash
# The main job: until the saver window exists, print a figure with zentrix-tool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/build/native/tools/zentrix-tool" figure 3 | tail -n 5
