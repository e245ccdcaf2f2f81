#!/usr/bin/env bash
# Configures and builds one build tree: dev (default), release or asan.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-dev}
case "$kind" in
  dev) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESPERLINE_WERROR=ON) ;;
  release) args=(-DCMAKE_BUILD_TYPE=Release -DVESPERLINE_TESTS=OFF -DVESPERLINE_BENCH=OFF) ;;
  asan) args=(-DCMAKE_BUILD_TYPE=Debug -DVESPERLINE_WERROR=ON -DVESPERLINE_SANITIZE=ON -DVESPERLINE_SHELL=OFF -DVESPERLINE_BENCH=OFF) ;;
  *) echo "usage: scripts/build.sh [dev|release|asan]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${args[@]}" >/dev/null
cmake --build "build/$kind" -j "$(nproc)"
