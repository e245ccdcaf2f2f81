#!/usr/bin/env bash
# Runs every tests/e2e/*.test.mjs, or only the test files named on the command line, against the
# built program (build/dev unless VESPERLINE_PROGRAM says otherwise). Each test starts its own
# Xvfb, WebKitWebDriver and program and ends them; this script ends whatever a crashed test left
# behind.
set -euo pipefail
files=()
for file in "$@"; do files+=("$(realpath "$file")"); done
cd "$(dirname "$0")"
repo=$(cd ../.. && pwd)
source "$repo/scripts/node_env.sh"
program=${VESPERLINE_PROGRAM:-$repo/build/dev/src/shell/vesperline}
if [ ! -x "$program" ]; then
  echo "e2e: the program is not built ($program); run scripts/build.sh dev first" >&2
  exit 1
fi
if [ ! -d node_modules/selenium-webdriver ] || [ ! -d node_modules/axe-core ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi

# Process groups the tests started and have not ended yet, one file per group. A group is ended
# here only if its leader still carries this run's ledger in its environment (so a number the
# system has given to another process since is left alone).
ledger=$(mktemp -d)
cleanup() {
  for entry in "$ledger"/*; do
    [ -e "$entry" ] || continue
    pgid=$(basename "$entry")
    if tr '\0' '\n' < "/proc/$pgid/environ" 2>/dev/null | grep -qxF "VESPERLINE_E2E_PGIDS=$ledger"; then
      kill -KILL -- "-$pgid" 2>/dev/null || true
    fi
  done
  rm -rf "$ledger"
}
trap cleanup EXIT INT TERM

cores=$(nproc)
concurrency=$(( cores > 2 ? 2 : 1 ))
export VESPERLINE_PROGRAM=$program VESPERLINE_E2E_PGIDS=$ledger
[ ${#files[@]} -gt 0 ] || files=(./*.test.mjs)
node --test --test-concurrency="$concurrency" --test-timeout=300000 "${files[@]}"
