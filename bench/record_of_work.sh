#!/usr/bin/env bash
# Show Your Work on a history of about 50,000 records (see record_of_work.mjs): the dev program and
# gateway_driver are built when missing. RUNS=N sets the measured runs of each form (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node_env.sh
[ -x build/dev/src/shell/vesperline ] || scripts/build.sh dev
[ -x build/dev/tests/tools/gateway_driver ] || cmake --build build/dev --target gateway_driver
VESPERLINE_PROGRAM="$PWD/build/dev/src/shell/vesperline" exec node bench/record_of_work.mjs "$PWD/build/dev/tests/tools/gateway_driver"
