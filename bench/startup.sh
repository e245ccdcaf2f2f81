#!/usr/bin/env bash
# Start-up benchmark: the release program against a bare WebKitGTK window (see startup.mjs).
# RUNS=N sets the number of measured starts of each (default 7).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node_env.sh
program=build/release/src/shell/vesperline
[ -x "$program" ] || scripts/build.sh release
mkdir -p build/bench-startup
baseline=build/bench-startup/startup_baseline
if [ ! -x "$baseline" ] || [ bench/startup_baseline.c -nt "$baseline" ]; then
  # shellcheck disable=SC2046
  cc -O2 -Wall -Wextra -o "$baseline" bench/startup_baseline.c $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
fi
exec node bench/startup.mjs "$program" "$baseline"
