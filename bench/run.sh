#!/usr/bin/env bash
# Times dirquill-cli against tree and find on generated trees and on /usr,
# and checks the speed and memory targets. It is a report: it exits 0
# whatever the figures, and non-zero only if it could not run at all.
#
# usage: bench/run.sh [--entries N] [--build-dir DIR]
#
# Environment:
#   BENCH_DIR          where the generated trees live (default /tmp/dirquill-bench)
#   BENCH_SYSTEM_TREE  real-world tree to time as well (default /usr; empty: none)
#   BENCH_REPS         timed runs per tool and tree (default 3)
#   TMPDIR             where the output files are written (removed at the end)

# The bench_cmd_* functions are called by name and fill globals lib.sh reads.
# shellcheck disable=SC2034,SC2317

set -u -o pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd -- "$here/.." && pwd)
# shellcheck source=lib.sh source-path=SCRIPTDIR
source "$here/lib.sh"

usage() {
    cat <<EOF
usage: bench/run.sh [--entries N] [--build-dir DIR]

  --entries N      entries in the large generated tree (default 1000000);
                   a second tree of N/4 entries is made for the linearity check
  --build-dir DIR  CMake binary folder holding src/cli/dirquill-cli
                   (default: out, in the source folder)

Trees are kept in \${BENCH_DIR:-/tmp/dirquill-bench}/tree-N and reused.
EOF
}

entries=1000000
build_dir=$repo/out
while (($#)); do
    case $1 in
        --entries) [[ $# -ge 2 ]] || { usage >&2; exit 2; }; entries=$2; shift 2 ;;
        --entries=*) entries=${1#*=}; shift ;;
        --build-dir) [[ $# -ge 2 ]] || { usage >&2; exit 2; }; build_dir=$2; shift 2 ;;
        --build-dir=*) build_dir=${1#*=}; shift ;;
        -h|--help) usage; exit 0 ;;
        *) bench_log "unknown argument: $1"; usage >&2; exit 2 ;;
    esac
done
if ! [[ $entries =~ ^[0-9]+$ ]] || ((entries < 8)); then
    bench_die "--entries wants a whole number of at least 8"
fi

bench_require python3:python3 find:findutils tree:tree "$BENCH_TIME:time" \
    awk:mawk stat:coreutils || exit 1

bench_dir=${BENCH_DIR:-/tmp/dirquill-bench}
system_tree=${BENCH_SYSTEM_TREE-/usr}
small=$((entries / 4))
big_label="tree-$entries"
small_label="tree-$small"

# ----- the tools -----------------------------------------------------------

dirquill=$build_dir/src/cli/dirquill-cli


# stdin is not a terminal, so preselected answers are taken; -y as well,
# so no question can ever hold a run up
bench_cmd_dirquill() {
    BENCH_CMD=("$dirquill" -s -d write --details -y "$1" -o "$2")
    BENCH_STDOUT=/dev/null
}

bench_cmd_tree() {
    BENCH_CMD=(tree -a -s -D --du "$1" -o "$2")
    BENCH_STDOUT=/dev/null
}

bench_cmd_find() {
    BENCH_CMD=(find "$1" -printf '%s %TY %p\n')
    BENCH_STDOUT=$2
}

tools=()
if [[ -x $dirquill ]]; then
    tools+=(dirquill)
    have_dirquill=1
else
    bench_log "note: $dirquill is not built; timing the other tools only"
    bench_log "      (build it with: cmake --build $build_dir --target dirquill-cli)"
    have_dirquill=0
fi
tools+=(tree find)
# taken now: the checkout may move on while the benchmark runs
source_rev=$(git -C "$repo" describe --always --dirty 2>/dev/null || echo 'not a git checkout')

# ----- trees ---------------------------------------------------------------

mkdir -p -- "$bench_dir" || bench_die "cannot create $bench_dir"
for n in "$entries" "$small"; do
    python3 "$here/make-tree.py" --entries "$n" "$bench_dir/tree-$n" ||
        bench_die "could not build $bench_dir/tree-$n"
done

labels=("$big_label" "$small_label")
declare -A target_of=([$big_label]=$bench_dir/tree-$entries [$small_label]=$bench_dir/tree-$small)
if [[ -n $system_tree ]]; then
    if [[ -d $system_tree ]]; then
        labels+=("$system_tree")
        target_of[$system_tree]=$system_tree
    else
        bench_log "note: $system_tree is not a folder; skipped"
    fi
fi

# ----- measure -------------------------------------------------------------

work=$(mktemp -d "${TMPDIR:-/tmp}/dirquill-bench-out.XXXXXX") || bench_die "mktemp failed"
trap 'rm -rf -- "$work"' EXIT
trap 'exit 130' INT TERM

for label in "${labels[@]}"; do
    bench_measure "$label" "${target_of[$label]}" "$work" "${tools[@]}"
done

# ----- report --------------------------------------------------------------

echo
bench_machine_info "$bench_dir" "$system_tree"
# shellcheck disable=SC2185
printf 'tools:   %s; %s\n' "$(tree --version 2>/dev/null | awk '{ print $1, $2; exit }')" \
    "$(find --version 2>/dev/null | head -n 1)"
if ((have_dirquill)); then
    printf 'dirquill-cli: %s (built %s; source %s at start)\n' "$dirquill" \
        "$(date -u -r "$dirquill" '+%Y-%m-%d %H:%M UTC')" "$source_rev"
fi
echo
bench_table_header
for label in "${labels[@]}"; do
    for tool in "${tools[@]}"; do
        bench_table_row "$label" "$tool"
    done
done
echo
echo "checks:"

if ((have_dirquill)); then
    # a run that failed proves nothing: its check fails, whatever the figures
    dq_failed() {
        local rc=${BENCH_RC[$2|dirquill]}
        ((rc == 0)) && return 1
        bench_check "$1" FAIL "dirquill exited with status $rc on $2"
    }

    for label in "${labels[@]}"; do
        what="dirquill time <= tree time on $label"
        d=${BENCH_SECS[$label|dirquill]} t=${BENCH_SECS[$label|tree]}
        dq_failed "$what" "$label" && continue
        if bench_le "$d" "$t"; then
            bench_check "$what" OK "$d s vs $t s"
        else
            bench_check "$what" FAIL "$d s vs $t s"
        fi
    done

    what="dirquill time($big_label) / time($small_label) <= 4.5"
    big=${BENCH_SECS[$big_label|dirquill]} little=${BENCH_SECS[$small_label|dirquill]}
    if dq_failed "$what" "$big_label" || dq_failed "$what" "$small_label"; then
        :
    elif bench_le "$little" 0; then
        bench_check "$what" FAIL "time($small_label) is 0"
    else
        ratio=$(bench_calc "$big / $little")
        if bench_le "$ratio" 4.5; then
            bench_check "$what" OK "$big / $little = $ratio"
        else
            bench_check "$what" FAIL "$big / $little = $ratio"
        fi
    fi

    for label in "${labels[@]}"; do
        what="dirquill peak RSS <= 2 x results file + 64 MiB on $label"
        dq_failed "$what" "$label" && continue
        rss_mib=$(bench_kib_to_mib "${BENCH_RSS[$label|dirquill]}")
        outm=$(bench_bytes_to_mib "${BENCH_OUT[$label|dirquill]}")
        limit=$(bench_calc "2 * $outm + 64")
        if bench_le "$rss_mib" "$limit"; then
            bench_check "$what" OK "$rss_mib <= 2 x $outm + 64 = $limit MiB"
        else
            bench_check "$what" FAIL "$rss_mib > 2 x $outm + 64 = $limit MiB"
        fi
    done
else
    bench_check "dirquill time <= tree time" SKIP "dirquill-cli not built"
    bench_check "dirquill time(N) / time(N/4) <= 4.5" SKIP "dirquill-cli not built"
    bench_check "dirquill peak RSS <= 2 x results file + 64 MiB" SKIP "dirquill-cli not built"
fi

# the same ratio for the others, to tell a slow algorithm from a noisy machine
for tool in tree find; do
    big=${BENCH_SECS[$big_label|$tool]} little=${BENCH_SECS[$small_label|$tool]}
    if ! bench_le "$little" 0; then
        printf 'info  %s time(%s) / time(%s) = %s\n' "$tool" "$big_label" "$small_label" \
            "$(bench_calc "$big / $little")"
    fi
done

if ((BENCH_CHECKS_FAILED)); then
    echo "$BENCH_CHECKS_FAILED check(s) failed"
fi
exit 0
