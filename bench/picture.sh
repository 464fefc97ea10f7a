#!/usr/bin/env bash
# Peak memory of the picture export, against the size the whole picture's raster would take.
# Exports a results file of LINES lines of LENGTH characters (UTF-16 with a byte-order mark,
# CR LF, as the program writes them) with bench/picturebench, and an empty one for the
# program's own footprint. A report: exits 0 whatever the figures.
#
# usage: bench/picture.sh [--build-dir DIR] [--lines N] [--length L]
#
# Needs a build with -DDIRQUILL_BENCH=ON (DIR/bench/picturebench), python3 and GNU time.

set -u -o pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd -- "$here/.." && pwd)
# shellcheck source=lib.sh source-path=SCRIPTDIR
source "$here/lib.sh"

build_dir=$repo/out
lines=2000
length=100
while (($#)); do
    case $1 in
    --build-dir) build_dir=$2; shift 2 ;;
    --lines) lines=$2; shift 2 ;;
    --length) length=$2; shift 2 ;;
    *) bench_die "unknown argument: $1 (see the head of $0)" ;;
    esac
done

driver=$build_dir/bench/picturebench
bench_require python3:python3 "$BENCH_TIME:time" || exit 1
[[ -x $driver ]] || bench_die "$driver is missing: configure with -DDIRQUILL_BENCH=ON and build picturebench"

work=$(mktemp -d "${TMPDIR:-/tmp}/dirquill-picture.XXXXXX") || exit 1
trap 'rm -rf -- "$work"' EXIT

# make_results FILE LINES LENGTH
make_results() {
    python3 - "$@" <<'PY'
import sys
path, count, length = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
line = ("|-- " + "abcdefghij" * (length // 10 + 1))[:length]
with open(path, "wb") as f:
    f.write(b"\xff\xfe")
    f.write("".join(line + "\r\n" for _ in range(count)).encode("utf-16-le"))
PY
}

# measure FILE: sets rss_kib, elapsed and size ("WIDTH HEIGHT")
measure() {
    local out="$work/out.txt" err="$work/time.txt" t0 t1
    t0=$(bench_now_us)
    QT_QPA_PLATFORM=offscreen "$BENCH_TIME" -f '%M' -o "$err" "$driver" "$1" >"$out" 2>"$work/log.txt" ||
        { cat -- "$work/log.txt" >&2; bench_die "picturebench failed on $1"; }
    t1=$(bench_now_us)
    rss_kib=$(tail -n 1 "$err")
    elapsed=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')
    size=$(awk '{ print $3, $4 }' "$out")
    rm -f -- "$1".jpg
}

make_results "$work/empty.txt" 0 0
measure "$work/empty.txt"
base_kib=$rss_kib

make_results "$work/list.txt" "$lines" "$length"
measure "$work/list.txt"
read -r width height <<<"$size"
raster_kib=$((width * height * 3 / 1024))

printf 'picture export, %d lines of %d characters: %d x %d pixels, %.3f s\n' \
    "$lines" "$length" "$width" "$height" "$elapsed"
printf '  %-34s %10s MiB\n' "whole raster (width x height x 3)" "$(bench_kib_to_mib "$raster_kib")"
printf '  %-34s %10s MiB\n' "peak RSS, this export" "$(bench_kib_to_mib "$rss_kib")"
printf '  %-34s %10s MiB\n' "peak RSS, empty results file" "$(bench_kib_to_mib "$base_kib")"
printf '  %-34s %10s MiB\n' "peak RSS the lines add" "$(bench_kib_to_mib $((rss_kib - base_kib)))"
