#!/usr/bin/env bash
# Lays out the host's tracked C and C++ files (src/, tests/, bench/) as .clang-format says; with
# --check, changes nothing and fails on the first file laid out otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = --check ] && mode=(--dry-run --Werror)
git ls-files -z 'src/*' 'tests/*' 'bench/*' | grep -zE '\.(c|cc|cpp|h|hpp)$' | xargs -0 clang-format "${mode[@]}"
