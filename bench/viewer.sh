#!/usr/bin/env bash
# The million-entry list of run.sh shown in the results viewer: how long until it is on screen,
# how long the jump to its end and a character typed at its end and at its start take, and the
# checks that it stays scrollable and editable (bench/viewerbench). The list is the one
# dirquill-cli writes for the generated tree of run.sh; without that tree (or with --made-up)
# the driver makes up 1,000,000 lines of about 60 characters. A report: exits 0 whatever the
# figures.
#
# usage: bench/viewer.sh [--entries N] [--build-dir DIR] [--made-up]
#
# Needs a build with -DDIRQUILL_BENCH=ON (DIR/bench/viewerbench, and DIR/src/cli/dirquill-cli
# for the real list). Runs under xvfb-run when it is installed, else on the offscreen platform.

set -u -o pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd -- "$here/.." && pwd)
# shellcheck source=lib.sh source-path=SCRIPTDIR
source "$here/lib.sh"

entries=1000000
build_dir=$repo/out-bench
made_up=0
while (($#)); do
    case $1 in
    --entries) entries=$2; shift 2 ;;
    --build-dir) build_dir=$2; shift 2 ;;
    --made-up) made_up=1; shift ;;
    *) bench_die "unknown argument: $1 (see the head of $0)" ;;
    esac
done

driver=$build_dir/bench/viewerbench
cli=$build_dir/src/cli/dirquill-cli
[[ -x $driver ]] ||
    bench_die "$driver is missing: configure $build_dir with -DDIRQUILL_BENCH=ON and build viewerbench"

work=$(mktemp -d "${TMPDIR:-/tmp}/dirquill-viewer.XXXXXX") || exit 1
trap 'rm -rf -- "$work"' EXIT

tree=${BENCH_DIR:-/tmp/dirquill-bench}/tree-$entries
list=()
if ((made_up)); then
    :
elif [[ -d $tree && -x $cli ]]; then
    "$cli" -s -d write --details -y "$tree" -o "$work/list.txt" </dev/null >/dev/null ||
        bench_die "dirquill-cli failed on $tree"
    list=("$work/list.txt")
else
    bench_log "note: $tree or $cli is missing; the driver makes up its list"
    bench_log "      (bench/run.sh builds the tree; build dirquill-cli in $build_dir)"
fi

if command -v xvfb-run >/dev/null 2>&1; then
    run=(xvfb-run -a "$driver")
else
    run=(env QT_QPA_PLATFORM=offscreen "$driver")
fi
echo "source: $(git -C "$repo" describe --always --dirty 2>/dev/null || echo 'not a git checkout')"
"${run[@]}" "${list[@]}" 2>/dev/null
exit 0
