#!/usr/bin/env bash
# Installs what the build needs and is missing: Debian packages, then the web project's npm
# packages. Does nothing on a machine that already has everything.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libsimdjson-dev libssl-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libglib2.0-bin
  webkit2gtk-driver xvfb xauth xdotool x11-utils openbox imagemagick webp hunspell-en-us xdg-utils poppler-utils sqlite3
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages, reinstalled only when the lock file changed: the web project and the
# end-to-end tests' WebDriver client.
for project in web tests/e2e; do
  [ -f "$project/package-lock.json" ] || continue
  stamp=$project/node_modules/.vesperline-lock-stamp
  want=$(sha256sum "$project/package-lock.json" | cut -d' ' -f1)
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
    echo "setup: npm ci in $project/"
    (cd "$project" && npm ci --no-audit --no-fund --loglevel=error)
    echo "$want" > "$stamp"
  fi
done
