#!/usr/bin/env bash
# Installs the Debian packages the tutor builds, runs and tests with, when any is missing (chromium and
# poppler-utils render and print the progress report in its tests).
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libgtest-dev libbenchmark-dev libpng-dev
          hershey-fonts-data console-setup-linux xvfb xauth clang-format clang-tidy chromium poppler-utils)
missing=()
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
