#!/usr/bin/env bash
# Runs every tests/e2e/*.test.mjs against the built program (build/dev unless VESPERLINE_PROGRAM
# says otherwise). Each test starts its own Xvfb, WebKitWebDriver and program and ends them; this
# script ends whatever a crashed test left behind.
set -euo pipefail
cd "$(dirname "$0")"
repo=$(cd ../.. && pwd)
program=${VESPERLINE_PROGRAM:-$repo/build/dev/src/shell/vesperline}
if [ ! -x "$program" ]; then
  echo "e2e: the program is not built ($program); run scripts/build.sh dev first" >&2
  exit 1
fi
if [ ! -d node_modules/selenium-webdriver ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi

ledger=$(mktemp)
cleanup() {
  while read -r pgid; do
    [ -n "$pgid" ] && kill -KILL -- "-$pgid" 2>/dev/null || true
  done < "$ledger"
  rm -f "$ledger"
}
trap cleanup EXIT INT TERM

cores=$(nproc)
concurrency=$(( cores > 2 ? 2 : 1 ))
export VESPERLINE_PROGRAM=$program VESPERLINE_E2E_PGIDS=$ledger
node --test --test-concurrency="$concurrency" --test-timeout=300000 ./*.test.mjs
