#!/usr/bin/env bash
# Installs what is missing, builds, and starts kq7 with a writable program
# folder inside the build tree (build/home), seeded with the files of data/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKQ_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target kq7
mkdir -p build/home
cp -rn data/. build/home/
exec build/bin/kq7 --home build/home "$@"
