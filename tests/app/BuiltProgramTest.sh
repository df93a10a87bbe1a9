#!/usr/bin/env bash
# The built program as a user starts it, on a display of the test run and a fresh configuration.
#   sigint:  it comes up, ends with status 0 on SIGINT and has written its settings;
#   refusal: with ALLOW_MORE_THAN_ONE off a second start ends at once while the first runs and shows a box.
#
# The single-instance lock, and the channel beside it, live in /var/tmp and so belong to the whole machine:
# any other editor running there would refuse this test's first start, or receive its second. Where the
# kernel allows it, the test therefore runs in a mount namespace of its own with a private /var/tmp; the rule
# the program applies is the same, only its scope is this test. Windows are counted by the process that owns
# them, since other editors may share the display.
set -u
program=$1
mode=$2

if [ -z "${ZR4_PRIVATE_VAR_TMP:-}" ] && [ -d /var/tmp ] && unshare --user --map-root-user --mount true 2>/dev/null; then
    exec unshare --user --map-root-user --mount env ZR4_PRIVATE_VAR_TMP=1 \
        bash -c 'mount -t tmpfs zr4-test /var/tmp && exec "$0" "$@"' "$0" "$@"
fi
[ -n "${ZR4_PRIVATE_VAR_TMP:-}" ] && echo "single-instance lock: private to this test" ||
    echo "single-instance lock: shared with the machine (no user namespaces here)"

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

windowsOf()
{
    xdotool search --all --pid "$1" --name '^ZR4-Edit$' 2>/dev/null | wc -l
}

# Polls up to a minute: a loaded machine running the whole suite starts the program slowly.
waitFor()
{
    for _ in $(seq 1 600); do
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
    waitFor '[ "$(windowsOf $first)" -ge 1 ]' || fail "no window"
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
    waitFor '[ "$(windowsOf $first)" -ge 1 ]' || fail "no window"
    timeout 60 "$program" >/dev/null 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "second start: status $status"
    kill -0 "$first" 2>/dev/null || fail "the first editor ended"
    waitFor '[ "$(windowsOf $first)" -ge 2 ]' || fail "the first editor showed no box"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

echo "1 passed, 0 failed"
