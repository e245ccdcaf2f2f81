#!/usr/bin/env bash
# Large books in the real program (see large_book.mjs): the dev program and gateway_driver are
# built when missing. ROUNDS=N sets the opens of each size (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/dev/src/shell/vesperline ] || scripts/build.sh dev
[ -x build/dev/tests/tools/gateway_driver ] || cmake --build build/dev --target gateway_driver
VESPERLINE_PROGRAM="$PWD/build/dev/src/shell/vesperline" exec node bench/large_book.mjs "$PWD/build/dev/tests/tools/gateway_driver"
