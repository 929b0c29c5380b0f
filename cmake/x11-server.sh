#!/usr/bin/env bash
# The X server the x11 tests draw on.
#   x11-server.sh start <dir> [openbox]   starts Xvfb on a free display (Xvfb picks it: -displayfd)
#                               and writes the display (":N") to <dir>/display and its process id to
#                               <dir>/pid; with "openbox", also that window manager (a reparenting
#                               one) on it, its process id in <dir>/wm-pid, once it manages windows.
#                               The manager reads openbox-rc.xml beside this script, and its home and
#                               XDG folders are in <dir>/wm-home, so that the user's own configuration
#                               plays no part and the user's home stays as it was
#   x11-server.sh stop <dir>    stops them
# When Xvfb cannot start, start fails with the cause, which it also writes to <dir>/failure for the
# tests to report.
set -uo pipefail
command=${1:?start or stop}
dir=${2:?folder}
manager=${3:-}
mkdir -p "$dir"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "x11 server: $*" >&2
    echo "$*" >"$dir/failure"
    exit 1
}

# Starts the window manager on the display and waits until it has taken the screen (it runs the
# start-up command only then).
start_manager() {
    local home=$dir/wm-home
    rm -rf "$home"
    mkdir -p "$home/config" "$home/config-dirs" "$home/cache" "$home/data" "$home/state"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_CONFIG_DIRS=$home/config-dirs XDG_CACHE_HOME=$home/cache \
        XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state XDG_DATA_DIRS=/usr/local/share:/usr/share \
        DISPLAY=$1 setsid openbox --sm-disable --config-file "$here/openbox-rc.xml" \
        --startup "touch '$dir/wm-ready'" >"$dir/wm-log" 2>&1 </dev/null &
    local wm=$!
    echo "$wm" >"$dir/wm-pid"
    for _ in $(seq 1 200); do
        [[ -f $dir/wm-ready ]] && return 0
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.05
    done
    local cause
    cause=$(tail -n 5 "$dir/wm-log" | tr '\n' ' ')
    kill "$wm" "$pid" 2>/dev/null
    fail "openbox did not take the screen within 10 s: $cause"
}

# Ends a process of ours and waits for it (at most 5 s, then it is killed).
end_process() {
    local target=$1
    kill "$target" 2>/dev/null
    for _ in $(seq 1 100); do
        kill -0 "$target" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -9 "$target" 2>/dev/null
}

case $command in
start)
    rm -f "$dir/display" "$dir/pid" "$dir/failure" "$dir/number" "$dir/wm-pid" "$dir/wm-ready"
    command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup installs the xvfb package)"
    case $manager in
    "") ;;
    openbox) command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup installs it)" ;;
    *) fail "unknown window manager $manager" ;;
    esac
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/number" >"$dir/log" 2>&1 </dev/null &
    pid=$!
    echo "$pid" >"$dir/pid"
    for _ in $(seq 1 200); do
        if grep -q '^[0-9][0-9]*$' "$dir/number" 2>/dev/null; then
            display=":$(cat "$dir/number")"
            [[ -z $manager ]] || start_manager "$display"
            echo "$display" >"$dir/display"
            echo "x11 server: Xvfb $display (process $pid)${manager:+ with $manager}"
            exit 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "Xvfb ended at start: $(tail -n 5 "$dir/log" | tr '\n' ' ')"
        sleep 0.05
    done
    kill "$pid" 2>/dev/null
    fail "Xvfb named no display within 10 s: $(tail -n 5 "$dir/log" | tr '\n' ' ')"
    ;;
stop)
    [[ -f $dir/wm-pid ]] && end_process "$(cat "$dir/wm-pid")"
    [[ -f $dir/pid ]] || exit 0
    end_process "$(cat "$dir/pid")"
    rm -f "$dir/pid" "$dir/display" "$dir/number" "$dir/wm-pid" "$dir/wm-ready"
    ;;
*)
    fail "unknown command $command"
    ;;
esac
