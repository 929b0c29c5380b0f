#!/usr/bin/env bash
# The X server the x11 tests draw on.
#   x11-server.sh start <dir>   starts Xvfb on a free display (Xvfb picks it: -displayfd) and writes
#                               the display (":N") to <dir>/display and its process id to <dir>/pid
#   x11-server.sh stop <dir>    stops it
# When Xvfb cannot start, start fails with the cause, which it also writes to <dir>/failure for the
# tests to report.
set -uo pipefail
command=${1:?start or stop}
dir=${2:?folder}
mkdir -p "$dir"

fail() {
    echo "x11 server: $*" >&2
    echo "$*" >"$dir/failure"
    exit 1
}

case $command in
start)
    rm -f "$dir/display" "$dir/pid" "$dir/failure" "$dir/number"
    command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup installs the xvfb package)"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/number" >"$dir/log" 2>&1 </dev/null &
    pid=$!
    echo "$pid" >"$dir/pid"
    for _ in $(seq 1 200); do
        if grep -q '^[0-9][0-9]*$' "$dir/number" 2>/dev/null; then
            echo ":$(cat "$dir/number")" >"$dir/display"
            echo "x11 server: Xvfb $(cat "$dir/display") (process $pid)"
            exit 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "Xvfb ended at start: $(tail -n 5 "$dir/log" | tr '\n' ' ')"
        sleep 0.05
    done
    kill "$pid" 2>/dev/null
    fail "Xvfb named no display within 10 s: $(tail -n 5 "$dir/log" | tr '\n' ' ')"
    ;;
stop)
    [[ -f $dir/pid ]] || exit 0
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null
    rm -f "$dir/pid" "$dir/display" "$dir/number"
    ;;
*)
    fail "unknown command $command"
    ;;
esac
