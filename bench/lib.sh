# shellcheck shell=bash
# Shared helpers for the benchmark scripts in bench/. Source this file;
# it does nothing on its own.
#
# Tools
#   A tool NAME is described by a function bench_cmd_NAME TARGET OUT that
#   fills two globals:
#     BENCH_CMD=(program args...)   the command to time
#     BENCH_STDOUT=path             where its standard output goes
#                                   (/dev/null if it writes OUT itself)
#   bench_measure then runs any list of such tools side by side.
#
# Results
#   After bench_measure LABEL TARGET TOOLS..., for each tool:
#     BENCH_SECS[LABEL|TOOL]   median wall time, seconds (3 decimals)
#     BENCH_RUNS[LABEL|TOOL]   every timed run, seconds, space separated
#     BENCH_RSS[LABEL|TOOL]    highest peak RSS over the timed runs, KiB
#     BENCH_OUT[LABEL|TOOL]    size of the output file, bytes
#     BENCH_RC[LABEL|TOOL]     first non-zero exit status seen, else 0
#   and BENCH_ENTRIES[LABEL] is the entry count of TARGET (find | wc -l,
#   so the top folder itself is counted).

BENCH_TIME=${BENCH_TIME:-/usr/bin/time}
BENCH_REPS=${BENCH_REPS:-3}

declare -gA BENCH_SECS=() BENCH_RUNS=() BENCH_RSS=() BENCH_OUT=() BENCH_RC=()
declare -gA BENCH_ENTRIES=()
declare -ga BENCH_CMD=()
BENCH_STDOUT=/dev/null

bench_log() { printf '%s\n' "$*" >&2; }
bench_die() { bench_log "error: $*"; exit 1; }

# bench_require CMD:PACKAGE ...
# Checks that every CMD (a name on PATH or an absolute path) exists. If any
# is missing, says which Debian packages provide them and returns 1.
bench_require() {
    local req cmd pkg missing=() pkgs=()
    for req in "$@"; do
        cmd=${req%%:*} pkg=${req#*:}
        if [[ $cmd == /* ]]; then
            [[ -x $cmd ]] && continue
        else
            command -v "$cmd" >/dev/null 2>&1 && continue
        fi
        missing+=("$cmd")
        [[ " ${pkgs[*]} " == *" $pkg "* ]] || pkgs+=("$pkg")
    done
    ((${#missing[@]} == 0)) && return 0
    bench_log "missing: ${missing[*]}"
    bench_log "install with:  sudo apt-get install ${pkgs[*]}"
    return 1
}

# Microseconds since the epoch, from bash's own clock (no fork).
bench_now_us() {
    local t=$EPOCHREALTIME
    t=${t//[!0-9]/}          # the separator follows the locale: drop it
    printf '%s' "$((10#$t))"
}

# bench_us_to_s MICROSECONDS -> seconds with 3 decimals
bench_us_to_s() {
    local us=$1
    printf '%d.%03d' "$((us / 1000000))" "$(((us % 1000000) / 1000))"
}

# bench_median NUMBER... -> the median (mean of the middle two if even)
bench_median() {
    printf '%s\n' "$@" | LC_ALL=C sort -g | LC_ALL=C awk '
        { v[NR] = $1 }
        END {
            if (NR == 0) exit 1
            if (NR % 2) printf "%.3f\n", v[(NR + 1) / 2]
            else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2
        }'
}

# bench_calc EXPR -> result of an awk expression, e.g. bench_calc '1.5/3'
bench_calc() { LC_ALL=C awk "BEGIN { printf \"%.3f\", $1 }"; }

# bench_le A B -> status 0 if A <= B (decimal numbers)
bench_le() { LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 <= b + 0) }'; }

bench_kib_to_mib() { bench_calc "$1 / 1024"; }
bench_bytes_to_mib() { bench_calc "$1 / 1048576"; }

# bench_count_entries DIR -> number of lines find prints for DIR
bench_count_entries() { find "$1" 2>/dev/null | wc -l; }

# bench_run_once TOOL TARGET OUT ERRFILE
# Runs the tool once under $BENCH_TIME with stdin not a terminal.
# Sets BENCH_LAST_US (wall, microseconds), BENCH_LAST_RSS (KiB), BENCH_LAST_RC.
bench_run_once() {
    local tool=$1 target=$2 out=$3 err=$4 tf="$4.time" t0 t1 e="" rss=""
    "bench_cmd_$tool" "$target" "$out"
    rm -f -- "$out" "$tf"
    t0=$(bench_now_us)
    "$BENCH_TIME" -f '%e %M' -o "$tf" -- "${BENCH_CMD[@]}" \
        <"/dev/null" >"$BENCH_STDOUT" 2>"$err"
    BENCH_LAST_RC=$?
    t1=$(bench_now_us)
    BENCH_LAST_US=$((t1 - t0))
    # time writes "Command exited with non-zero status N" first if so;
    # the figures are on the last line
    read -r e rss < <(tail -n 1 -- "$tf" 2>/dev/null)
    [[ $rss =~ ^[0-9]+$ ]] || rss=0
    BENCH_LAST_RSS=$rss
    # a clock far finer than time's %e is used for the wall figure; fall
    # back to %e if bash's clock was unusable
    if ((BENCH_LAST_US <= 0)) && [[ $e =~ ^[0-9.]+$ ]]; then
        BENCH_LAST_US=$(LC_ALL=C awk -v e="$e" 'BEGIN { printf "%d", e * 1000000 }')
    fi
}

# bench_measure LABEL TARGET WORKDIR TOOL...
# One untimed pass of each tool (warms the cache, catches failures early),
# then BENCH_REPS rounds in which every tool runs once, in turn, so any
# drift in the machine's state is shared out evenly. Output files are
# deleted at the end; only their sizes are kept.
bench_measure() {
    local label=$1 target=$2 work=$3 tool rep key
    shift 3
    local -a tools=("$@")
    local -A t_runs=() t_rss=() t_rc=()

    BENCH_ENTRIES[$label]=$(bench_count_entries "$target")

    bench_log "[$label] warming up: ${tools[*]}"
    for tool in "${tools[@]}"; do
        bench_run_once "$tool" "$target" "$work/$tool.out" "$work/$tool.err"
        if ((BENCH_LAST_RC != 0)); then
            bench_log "[$label] $tool exited with status $BENCH_LAST_RC:"
            tail -n 5 -- "$work/$tool.err" | sed 's/^/    /' >&2
        fi
    done

    for ((rep = 1; rep <= BENCH_REPS; rep++)); do
        bench_log "[$label] round $rep of $BENCH_REPS"
        for tool in "${tools[@]}"; do
            bench_run_once "$tool" "$target" "$work/$tool.out" "$work/$tool.err"
            t_runs[$tool]+="$BENCH_LAST_US "
            ((BENCH_LAST_RSS > ${t_rss[$tool]:-0})) && t_rss[$tool]=$BENCH_LAST_RSS
            ((BENCH_LAST_RC != 0 && ${t_rc[$tool]:-0} == 0)) && t_rc[$tool]=$BENCH_LAST_RC
        done
    done

    for tool in "${tools[@]}"; do
        key="$label|$tool"
        local -a secs=()
        local us
        for us in ${t_runs[$tool]}; do
            secs+=("$(bench_us_to_s "$us")")
        done
        BENCH_RUNS[$key]="${secs[*]}"
        BENCH_SECS[$key]=$(bench_median "${secs[@]}")
        BENCH_RSS[$key]=${t_rss[$tool]:-0}
        BENCH_RC[$key]=${t_rc[$tool]:-0}
        if [[ -f $work/$tool.out ]]; then
            BENCH_OUT[$key]=$(stat -c %s -- "$work/$tool.out")
        else
            BENCH_OUT[$key]=0
        fi
        rm -f -- "$work/$tool.out" "$work/$tool.err" "$work/$tool.err.time"
    done
}

# Results table, as Markdown so it can be pasted into bench/README.md.
bench_table_header() {
    printf '| %-14s | %9s | %-9s | %8s | %-23s | %8s | %8s | %-6s |\n' \
        tree entries tool 'median s' 'runs s' 'RSS MiB' 'out MiB' exit
    printf '|%s|%s|%s|%s|%s|%s|%s|%s|\n' \
        "$(printf -- '-%.0s' {1..16})" "$(printf -- '-%.0s' {1..10})-" \
        "$(printf -- '-%.0s' {1..11})" "$(printf -- '-%.0s' {1..9})-" \
        "$(printf -- '-%.0s' {1..25})" "$(printf -- '-%.0s' {1..9})-" \
        "$(printf -- '-%.0s' {1..9})-" "$(printf -- '-%.0s' {1..8})"
}

# bench_table_row LABEL TOOL
bench_table_row() {
    local key="$1|$2"
    printf '| %-14s | %9s | %-9s | %8s | %-23s | %8s | %8s | %-6s |\n' \
        "$1" "${BENCH_ENTRIES[$1]}" "$2" "${BENCH_SECS[$key]}" \
        "${BENCH_RUNS[$key]}" "$(bench_kib_to_mib "${BENCH_RSS[$key]}")" \
        "$(bench_bytes_to_mib "${BENCH_OUT[$key]}")" "${BENCH_RC[$key]}"
}

# bench_check DESCRIPTION OK|FAIL|SKIP [DETAIL]
BENCH_CHECKS_FAILED=0
bench_check() {
    local word
    case $2 in
        OK) word=PASS ;;
        SKIP) word=SKIP ;;
        *) word=FAIL; BENCH_CHECKS_FAILED=$((BENCH_CHECKS_FAILED + 1)) ;;
    esac
    printf '%-4s  %s%s\n' "$word" "$1" "${3:+  ($3)}"
}

# bench_machine_info DIR... -> a few lines describing where the figures
# come from
bench_machine_info() {
    local cpu mem d
    cpu=$(LC_ALL=C awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null)
    mem=$(LC_ALL=C awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo 2>/dev/null)
    printf 'date:    %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')"
    printf 'machine: %s, %s cores, %s RAM, kernel %s\n' \
        "${cpu:-unknown CPU}" "$(nproc 2>/dev/null || echo '?')" "${mem:-?}" "$(uname -r)"
    for d in "$@"; do
        [[ -d $d ]] || continue
        printf 'fs:      %s on %s\n' "$d" "$(stat -f -c %T -- "$d" 2>/dev/null || echo '?')"
    done
}
