#!/usr/bin/env bash
# The built program as a user starts it, on a display of the test run and a fresh configuration.
#   sigint:  it comes up saying nothing, ends with status 0 on SIGINT and has written its settings;
#   refusal: with ALLOW_MORE_THAN_ONE off a second start ends at once while the first runs and shows a box;
#   handedit: a settings file edited by hand as the README invites (single quotes, a note after the root, its
#             "--" as people write them) keeps every value through a start and a quit, and nothing is said;
#   damaged:  a settings file and a language file it cannot read are said in one box once the window is up, the
#             settings file is kept aside, and the quit writes a fresh one; a second start refusing another file
#             keeps it beside the first, which stays;
#   nodisplay: with DISPLAY naming no X server, or not set where no first display exists, the start ends with status
#             1, saying on standard error that it needs a display and which it tried, and leaves the settings, the
#             single-instance lock and the configuration as they were.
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
language="$XDG_CONFIG_HOME/Corvane Audio/ZR4-Edit/english.laxml"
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

# Starts the program with ALLOW_MORE_THAN_ONE as the settings file has it, waits for at least $1 windows of its
# own, then ends it with SIGINT and expects status 0.
startAndQuit()
{
    "$program" >/dev/null 2>&1 &
    first=$!
    waitFor '[ "$(windowsOf $first)" -ge '"$1"' ]' || fail "fewer than $1 windows"
    # What the start shows comes at once; a box late by a few ticks is still seen. The search walks every window
    # of the shared display, which other tests open and close meanwhile, so one reading can miss a window: the
    # count must settle at what is expected within a few readings, and a box that stays is still counted.
    sleep 2
    local count=0
    for _ in $(seq 1 30); do
        count=$(windowsOf "$first")
        [ "$count" -eq "$1" ] && break
        sleep 0.1
    done
    [ "$count" -eq "$1" ] || fail "$count windows where $1 were expected"
    kill -INT "$first"
    waitFor '! kill -0 $first 2>/dev/null' || fail "still running after SIGINT"
    wait "$first"
    status=$?
    first=""
    [ "$status" -eq 0 ] || fail "exit status $status"
}

case $mode in
sigint)
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="ALLOW_MORE_THAN_ONE" val="1"/>\n</PROPERTIES>\n' >"$settings"
    startAndQuit 1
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
handedit)
    cat >"$settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="ALLOW_MORE_THAN_ONE" val="1"/>
  <VALUE name="KNOB_TRACKING" val="2"/>
  <VALUE name="CHECK_FOR_UPDATE" val="0"/>
  <VALUE name='EXCHANGE_ORIGIN' val='http://127.0.0.1:9/'/>
</PROPERTIES>
<!-- ---- the exchange's address, added by hand ---- -->
XML
    startAndQuit 1
    [ ! -e "$settings.damaged" ] || fail "the file was set aside"
    for value in 'name="KNOB_TRACKING" val="2"' 'name="CHECK_FOR_UPDATE" val="0"' \
        'name="EXCHANGE_ORIGIN" val="http://127.0.0.1:9/"'; do
        grep -q "$value" "$settings" || fail "lost at quit: $value"
    done
    ;;
damaged)
    printf '<PROPERTIES><VALUE name="PROMPT_YES" val="J&auml;"/></PROPERTIES>' >"$language"
    # Two starts in a row, each refusing the file it finds: the first refused file may be the user's own settings.
    for aside in "$settings.damaged" "$settings.damaged-2"; do
        printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="ALLOW_MORE_THAN_ONE" val="1"/>\n  <VALUE name="KNOB_TRACKING" val="2>\n</PROPERTIES>\n<!-- %s -->\n' "$aside" >"$settings"
        cp "$settings" "$home/$(basename "$aside")"
        # The box stays open, the editor goes on: one window more than the main one.
        startAndQuit 2
        grep -q 'name="MAIN_WINDOW_STATE"' "$settings" || fail "no fresh settings written"
    done
    for aside in "$settings.damaged" "$settings.damaged-2"; do
        cmp -s "$aside" "$home/$(basename "$aside")" || fail "not kept aside as it was: $aside"
    done
    ;;
nodisplay)
    # A damaged settings file, which any reading would set aside.
    printf '<PROPERTIES>\n  <VALUE name="KNOB_TRACKING" val="2>\n</PROPERTIES>\n' >"$settings"
    cp "$settings" "$home/before"
    number=4000
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
        number=$((number + 1))
    done

    # Starts the program with the given environment change; expects status 1 and the given words on standard error.
    startWithout()
    {
        env "$@" timeout 60 "$program" >/dev/null 2>"$home/said"
        status=$?
        [ "$status" -eq 1 ] || fail "$*: exit status $status"
        grep -qF "ZR4-Edit needs an X display and could not open $expected" "$home/said" ||
            fail "$*: said $(cat "$home/said")"
    }

    expected="\":$number\" (DISPLAY names it)."
    startWithout DISPLAY=":$number"
    if [ -e /tmp/.X11-unix/X0 ]; then
        echo "display :0 exists on this machine: a start without DISPLAY is not tried"
    else
        expected='":0.0" (DISPLAY is not set).'
        startWithout -u DISPLAY
    fi

    cmp -s "$settings" "$home/before" || fail "the settings file changed"
    [ "$(find "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -type f 2>/dev/null)" = "$settings" ] ||
        fail "files left: $(find "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -type f)"
    if [ -n "${ZR4_PRIVATE_VAR_TMP:-}" ]; then
        [ -z "$(ls -A /var/tmp)" ] || fail "left in /var/tmp: $(ls -A /var/tmp)"
    fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

echo "1 passed, 0 failed"
