#!/usr/bin/env bash
# Configures and builds one build tree: dev (default), release or asan.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node_env.sh
kind=${1:-dev}
case "$kind" in
  dev) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESPERLINE_WERROR=ON) ;;
  release) args=(-DCMAKE_BUILD_TYPE=Release -DVESPERLINE_TESTS=OFF -DVESPERLINE_BENCH=OFF) ;;
  asan) args=(-DCMAKE_BUILD_TYPE=Debug -DVESPERLINE_WERROR=ON -DVESPERLINE_SANITIZE=ON -DVESPERLINE_SHELL=ON -DVESPERLINE_BENCH=OFF) ;;
  *) echo "usage: scripts/build.sh [dev|release|asan]" >&2; exit 2 ;;
esac
# The web build's Node.js and npm: this checkout's own where setup installed them, else the system's.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  args+=(-DNODE="$(command -v node)" -DNPM="$(command -v npm)")
fi
cmake -S . -B "build/$kind" -G Ninja "${args[@]}" >/dev/null
cmake --build "build/$kind" -j "$(nproc)"
