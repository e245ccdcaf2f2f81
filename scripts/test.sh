#!/usr/bin/env bash
# Installs what is missing, checks the host's format, builds, and runs every test: host tests, the
# lint of the web code and of the end-to-end tests, benchmark scripts and bridge script, the web
# tests, the host tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the
# end-to-end tests, and a set of them again against the program built with those sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh
source scripts/node_env.sh

echo "== format"
scripts/format.sh --check

echo "== build"
scripts/build.sh dev

echo "== host tests"
ctest --test-dir build/dev --output-on-failure -j "$jobs" -LE e2e

if [ -f web/package.json ]; then
  echo "== web lint"
  (cd web && npx eslint --max-warnings 0)
  echo "== lint of the end-to-end tests, benchmark scripts and bridge script"
  web/node_modules/.bin/eslint --config web/eslint.scripts.config.js --max-warnings 0 tests/e2e bench src/shell
  echo "== web tests"
  (cd web && npm test --silent)
fi

echo "== host tests under ASan + UBSan"
scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE e2e

if [ -x tests/e2e/run.sh ]; then
  echo "== end-to-end tests"
  tests/e2e/run.sh
  echo "== end-to-end tests of the program under ASan + UBSan"
  tests/e2e/sanitizers/run.sh
fi
echo "== all tests passed"
