#!/usr/bin/env bash
# Start-up and memory of the program as built (its own hardware-acceleration policy) beside the
# same program with WebKit's compositing mode switched off from outside
# (WEBKIT_DISABLE_COMPOSITING_MODE=1), through startup.mjs. On a machine without a GPU the two
# show what accelerated compositing over software GL costs. RUNS=N as for startup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node_env.sh
program=${1:-build/dev/src/shell/vesperline}
mkdir -p build/bench-startup
without=build/bench-startup/without-compositing
printf '#!/bin/sh\nWEBKIT_DISABLE_COMPOSITING_MODE=1 exec "%s" "$@"\n' "$(realpath "$program")" > "$without"
chmod +x "$without"
exec node bench/startup.mjs "$program" "$without"
