#!/usr/bin/env bash
# scripts/node_env.sh: which Node.js versions the web build takes, and that a checkout's own
# Node.js (where setup installed one) comes first on PATH. Node programs are stand-ins that only
# print their version.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# fake_node DIR VERSION: a node program in DIR that prints VERSION.
fake_node() {
  mkdir -p "$1"
  printf '#!/bin/sh\necho %s\n' "$2" > "$1/node"
  chmod +x "$1/node"
}

source "$here/../../scripts/node_env.sh"
while read -r version expected; do
  fake_node "$work/$version" "$version"
  if node_is_suitable "$work/$version/node"; then got=yes; else got=no; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: node $version suitable: $got, expected $expected"
    failures=$((failures + 1))
  fi
done <<'TABLE'
v18.20.4 no
v20.18.3 no
v20.19.0 yes
v20.20.2 yes
v21.7.3 no
v22.12.0 no
v22.13.0 yes
v22.24.0 yes
v23.11.0 no
v24.0.0 yes
v26.15.0 yes
v9.9.9 no
20.19.0 no
garbage no
TABLE
if node_is_suitable "$work/no-such-node"; then
  echo "FAIL: a missing node counts as suitable"
  failures=$((failures + 1))
fi

# A checkout whose setup installed its own Node.js: sourcing puts it ahead of an old system node.
mkdir -p "$work/checkout/scripts"
cp "$here/../../scripts/node_env.sh" "$work/checkout/scripts/"
fake_node "$work/checkout/.tools/node/bin" v22.24.0
fake_node "$work/system" v18.20.4
chosen=$(PATH="$work/system:/usr/bin:/bin" bash -c 'source "$1/checkout/scripts/node_env.sh" && command -v node' _ "$work")
if [ "$chosen" != "$work/checkout/.tools/node/bin/node" ]; then
  echo "FAIL: with the checkout's own Node.js installed, node is $chosen"
  failures=$((failures + 1))
fi
# Without one, the system's stays.
rm -rf "$work/checkout/.tools"
chosen=$(PATH="$work/system:/usr/bin:/bin" bash -c 'source "$1/checkout/scripts/node_env.sh" && command -v node' _ "$work")
if [ "$chosen" != "$work/system/node" ]; then
  echo "FAIL: without the checkout's own Node.js, node is $chosen"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "node_env: all cases pass"
exit "$failures"
