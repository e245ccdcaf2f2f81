# Sourced by the scripts (not run): which Node.js the web build and the tests use. Vite, rolldown
# and the React plug-in need Node.js ^20.19.0 || >=22.12.0, jsdom ^20.19.0 || ^22.13.0 || >=24;
# together NODE_RANGE. The system's node serves when it is in that range; otherwise
# scripts/setup.sh puts this checkout's own (from the npm registry) into .tools/node, and sourcing
# this file puts that first on PATH.

NODE_RANGE="^20.19.0 || ^22.13.0 || >=24.0.0"
NODE_HOME="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/.tools/node"

# True when the node program named (default: the first on PATH) is in NODE_RANGE.
node_is_suitable() {
  local version major minor
  version=$("${1:-node}" --version 2>/dev/null) || return 1
  [[ $version =~ ^v([0-9]+)\.([0-9]+)\.[0-9]+ ]] || return 1
  major=${BASH_REMATCH[1]}
  minor=${BASH_REMATCH[2]}
  (( (major == 20 && minor >= 19) || (major == 22 && minor >= 13) || major >= 24 ))
}

if [ -x "$NODE_HOME/bin/node" ]; then
  PATH="$NODE_HOME/bin:$PATH"
  export PATH
fi
