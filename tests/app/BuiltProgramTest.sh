#!/usr/bin/env bash
# The built program as a user starts it, on a display of the test run and a fresh configuration.
#   sigint:  it comes up, ends with status 0 on SIGINT and has written its settings;
#   refusal: with ALLOW_MORE_THAN_ONE off a second start ends at once while the first runs and shows a box.
set -u
program=$1
mode=$2

home=$(mktemp -d)
first=""
cleanup()
{
    [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT

export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
settings="$XDG_CONFIG_HOME/Corvane Audio/ZR4-Edit/ZR4-Edit.settings"
mkdir -p "$(dirname "$settings")"

windowsNamed()
{
    xdotool search --name '^ZR4-Edit$' 2>/dev/null | wc -l
}

waitFor()
{
    for _ in $(seq 1 200); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}

fail()
{
    echo "FAILED: $*"
    exit 1
}

case $mode in
sigint)
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="ALLOW_MORE_THAN_ONE" val="1"/>\n</PROPERTIES>\n' >"$settings"
    "$program" >/dev/null 2>&1 &
    first=$!
    waitFor '[ "$(windowsNamed)" -ge 1 ]' || fail "no window"
    kill -INT "$first"
    waitFor '! kill -0 $first 2>/dev/null' || fail "still running after SIGINT"
    wait "$first"
    status=$?
    first=""
    [ "$status" -eq 0 ] || fail "exit status $status"
    grep -q 'name="MAIN_WINDOW_STATE"' "$settings" || fail "settings not written"
    ;;
refusal)
    "$program" >/dev/null 2>&1 &
    first=$!
    waitFor '[ "$(windowsNamed)" -ge 1 ]' || fail "no window"
    timeout 20 "$program" >/dev/null 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "second start: status $status"
    kill -0 "$first" 2>/dev/null || fail "the first editor ended"
    waitFor '[ "$(windowsNamed)" -ge 2 ]' || fail "the first editor showed no box"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

echo "1 passed, 0 failed"
