#!/usr/bin/env bash
# A build started from the main window against the same build from dirquill-cli, on the
# generated tree of run.sh: the window's time must stay within 1.25 times the tool's, and the
# window must never go 100 ms without being able to repaint. A report: exits 0 whatever the
# figures.
#
# usage: bench/window.sh [--entries N] [--build-dir DIR]
#
# Needs a build with -DDIRQUILL_BENCH=ON (DIR/bench/windowbench), xvfb-run, python3.

set -u -o pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd -- "$here/.." && pwd)
# shellcheck source=lib.sh source-path=SCRIPTDIR
source "$here/lib.sh"

entries=1000000
build_dir=$repo/out-bench
while (($#)); do
    case $1 in
    --entries) entries=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    *) bench_die "unknown argument: $1 (see the head of $0)" ;;
    esac
done

driver=$build_dir/bench/windowbench
cli=$build_dir/src/cli/dirquill-cli
bench_require python3:python3 xvfb-run:xvfb || exit 1
[[ -x $driver && -x $cli ]] ||
    bench_die "$driver or $cli is missing: configure $build_dir with -DDIRQUILL_BENCH=ON and build"

tree=${BENCH_DIR:-/tmp/dirquill-bench}/tree-$entries
python3 "$here/make-tree.py" --entries "$entries" "$tree" >&2 || exit 1

work=$(mktemp -d "${TMPDIR:-/tmp}/dirquill-window.XXXXXX") || exit 1
trap 'rm -rf -- "$work"' EXIT
# The file is opened when the build is done; nothing is to be started for real.
mkdir -p "$work/bin" "$work/config"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

reps=${BENCH_REPS:-3}
"$cli" -s -d write --details -y "$tree" -o "$work/warm.txt" >/dev/null # warm the cache
cli_times=() window_times=() gaps=()
for ((i = 0; i < reps; i++)); do
    start=$(bench_now_us)
    "$cli" -s -d write --details -y "$tree" -o "$work/cli.txt" </dev/null >/dev/null
    cli_times+=("$(bench_us_to_s $(($(bench_now_us) - start)))")
    out=$(XDG_CONFIG_HOME=$work/config PATH=$work/bin:$PATH \
        xvfb-run -a "$driver" "$tree" "$work/window.txt" 2>/dev/null)
    window_times+=("$(awk '/^window_build_seconds/ { print $2 }' <<<"$out")")
    out=$(XDG_CONFIG_HOME=$work/config PATH=$work/bin:$PATH \
        xvfb-run -a "$driver" --probe "$tree" "$work/window.txt" 2>/dev/null)
    gaps+=("$(awk '/^longest_repaint_gap_ms/ { print $2 }' <<<"$out")")
done

cli_median=$(bench_median "${cli_times[@]}")
window_median=$(bench_median "${window_times[@]}")
worst_gap=$(printf '%s\n' "${gaps[@]}" | sort -n | tail -1)
ratio=$(bench_calc "$window_median / $cli_median")
echo "entries: $(bench_count_entries "$tree")"
echo "dirquill-cli: ${cli_times[*]} s (median $cli_median s)"
echo "window:       ${window_times[*]} s (median $window_median s)"
echo "repaint gaps: ${gaps[*]} ms (a repaint asked for every 10 ms)"
verdict() { if "$@"; then echo OK; else echo FAIL; fi; }
bench_check "window time <= 1.25 x dirquill-cli" "$(verdict bench_le "$ratio" 1.25)" "$ratio"
bench_check "longest repaint gap < 100 ms" "$(verdict bench_le "$worst_gap" 99)" "$worst_gap ms"
exit 0
