#!/usr/bin/env bash
# Installs what is missing, builds the program (release) and starts it.
# Without a display it says so; VESPERLINE_XVFB=1 runs it under a virtual display instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
program=build/release/src/shell/vesperline
if [ ! -x "$program" ]; then
  echo "The program is not built yet (no window in this build); the host library and tests are: scripts/test.sh" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ "${VESPERLINE_XVFB:-}" = 1 ]; then
    exec xvfb-run -a "$program" "$@"
  fi
  echo "No display: VESPERLINE needs a graphical desktop (set DISPLAY), or run VESPERLINE_XVFB=1 scripts/run.sh to start it under Xvfb." >&2
  exit 1
fi
exec "$program" "$@"
