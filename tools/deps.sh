#!/usr/bin/env bash
# Installs the Debian packages the tutor needs, when any is missing: "tools/deps.sh run" only what
# building and running it takes (tools/run), "tools/deps.sh package" that and what building and
# checking the Debian package takes (tools/package), plain "tools/deps.sh" also what the tests, the font
# generator, the benchmarks, the style checks, the report's rendering tests (chromium, poppler-utils),
# the fuzz targets (clang with libFuzzer's runtime) and the package's checks use. Read-aloud's speech
# engine comes with the run: its header to build, the library and its voices to run (the tutor loads it
# only when read-aloud is switched on). Uses sudo when not run as root.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libespeak-ng-dev libespeak-ng1 espeak-ng-data)
if [ "${1:-all}" = package ]; then
  packages+=(dpkg-dev lintian desktop-file-utils appstream man-db)
elif [ "${1:-all}" != run ]; then
  packages+=(libgtest-dev libbenchmark-dev hershey-fonts-data console-setup-linux xvfb xauth time
            clang-format clang-tidy clang libclang-rt-dev python3 chromium poppler-utils dpkg-dev lintian
            desktop-file-utils appstream man-db)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "tools/deps.sh: these packages are missing and sudo is not installed; as root, run:" >&2
      echo "  apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi
