#!/usr/bin/env bash
# Installs the Debian 12 packages KQ builds, tests and benchmarks with.
# Idempotent: does nothing (and says nothing) when every package is present.
set -euo pipefail

packages=(
  g++ cmake ninja-build
  qt6-base-dev libqt6svg6-dev
  libjpeg62-turbo-dev
  fonts-liberation
  libgtest-dev libgmock-dev
  libbenchmark-dev
  libdbd-xbase-perl
  fp-compiler fp-units-rtl
  poppler-utils
  xvfb xauth
  hyperfine
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
