#!/usr/bin/env bash
# Installs the Debian 12 packages KQ builds, tests and benchmarks with.
# Idempotent: does nothing (and says nothing) when every package is present.
set -euo pipefail

packages=(
  g++ cmake ninja-build
  qt6-base-dev qt6-svg-dev  # libqt6svg6-dev is a virtual name for qt6-svg-dev
  libjpeg62-turbo-dev
  fonts-liberation
  libgtest-dev libgmock-dev
  libbenchmark-dev
  libdbd-xbase-perl
  fp-compiler fp-units-rtl
  poppler-utils
  xvfb xauth
  hyperfine time
  python3  # the CSV test reads exports with its csv module
)

# The independent ADIF parser the interoperability test and bench/import read
# KQ's exports with (npm registry; installed into the test folder).
install_adif_parser() {
  local dir
  dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/convert/interop"
  [[ -d "$dir/node_modules/adif-parser-ts" ]] && return 0
  if ! command -v npm >/dev/null 2>&1; then
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
  fi
  echo "Installing the ADIF parser for the interoperability test"
  (cd "$dir" && npm ci --no-audit --no-fund --silent >/dev/null)
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  install_adif_parser
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
install_adif_parser
