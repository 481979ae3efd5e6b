#!/bin/bash
# The main job end to end through kq7cli: a generated ADIF file of QSOS QSOs
# with STATIONS stations -> new log -> fill -> PDF of all labels -> ADIF
# export. Prints each step's wall time and peak memory, and the total.
# Usage: bench/e2e/run.sh [build dir] [QSOS] [STATIONS]
# (defaults: build-cli, 100000, 30000). KQ_BENCH_KEEP=1 keeps the work folder.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build-cli}
qsos=${2:-100000}
stations=${3:-30000}
cli=$build/bin/kq7cli
[ -x "$cli" ] || { echo "no $cli: cmake --build $build --target kq7cli" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kq-e2e.XXXXXX")
[ -n "${KQ_BENCH_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home/layouts" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
cp "$src/data/layouts/sample.kqd" "$home/layouts/"

# Station s gets QSOs s, s + STATIONS, s + 2 STATIONS, ... on rotating bands
# and modes; one in ten already has its card sent.
awk -v n="$qsos" -v s="$stations" 'BEGIN {
    split("160M 80M 40M 30M 20M 17M 15M 12M 10M 6M", band, " ")
    split("SSB CW RTTY FM AM", mode, " ")
    printf "Generated log for the end-to-end benchmark\n<ADIF_VER:5>3.1.4 <EOH>\n"
    for (i = 0; i < n; i++) {
        st = i % s
        call = sprintf("%c%c%d%c%c", 65 + st % 26, 65 + int(st / 26) % 26, int(st / 676) % 10,
                       65 + int(st / 6760) % 26, 65 + int(st / 175760) % 26)
        d = 20200101 + int(i / 3000) % 28 + 100 * (int(i / 84000) % 12)
        t = sprintf("%02d%02d00", int(i / 60) % 24, i % 60)
        b = band[1 + (i * 7) % 10]; m = mode[1 + (i * 3) % 5]
        q = (st % 10 == 0) ? "Y" : "N"
        printf "<CALL:%d>%s <QSO_DATE:8:D>%d <TIME_ON:6>%s <BAND:%d>%s <MODE:%d>%s <RST_SENT:2>59 <RST_RCVD:2>59 <QSL_SENT:1>%s <QSL_RCVD:1>N <EOR>\n",
               length(call), call, d, t, length(b), b, length(m), m, q
    }
}' > "$work/log.adi"

total=0
step() {
    local name=$1; shift
    if ! /usr/bin/time -v -o "$work/time.txt" "$cli" "$@" > "$work/out.txt" 2> "$work/err.txt"; then
        echo "$name failed:" >&2; cat "$work/err.txt" >&2; exit 1
    fi
    local wall rss
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0
           for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/time.txt")
    rss=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$work/time.txt")
    total=$(awk -v a="$total" -v b="$wall" 'BEGIN { print a + b }')
    printf '%-12s %7.2f s %6s MiB   %s\n' "$name" "$wall" "$rss" "$(tr '\n' ' ' < "$work/out.txt")"
}

echo "kq7cli end to end: $qsos QSOs, $stations stations"
step new-log new-log --home "$home" --adif "$work/log.adi" --name big --call Q9XYZ
step fill fill --home "$home" --log big
step print print --home "$home" --pdf "$work/labels.pdf"
step export-adif export-adif --home "$home" --out "$work/export.adi" --empty-queue
printf '%-12s %7.2f s\n' total "$total"
echo "PDF: $(pdfinfo "$work/labels.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }') pages, $(du -k "$work/labels.pdf" | cut -f1) KiB"
