#!/usr/bin/env bash
# Installs what the browser build and its test need, when any is missing: Debian's emscripten and
# chromium, and the pinned browser-test tooling from npm (into build/web/test-tools, not the source tree).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
packages=(emscripten chromium python3 nodejs)
missing=()
command -v npm >/dev/null 2>&1 || missing+=(npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
if [ "${1:-}" = "--test-tools" ]; then
  tools="$here/build/web/test-tools"
  mkdir -p "$tools"
  if ! cmp -s "$here/web/test/package-lock.json" "$tools/package-lock.json" || [ ! -d "$tools/node_modules" ]; then
    cp "$here/web/test/package.json" "$here/web/test/package-lock.json" "$tools/"
    (cd "$tools" && npm ci --no-audit --no-fund --silent)
  fi
fi
