#!/usr/bin/env bash
# The launcher's promises on the command line: help and version, a clear
# refusal without a display, and a prompt clean end on SIGTERM and SIGINT.
# Usage: launcher_test.sh <path to velkor-chess>
set -uo pipefail
launcher=$1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Every run of the game gets an empty data folder inside this one, which goes
# at the end however the script ends.
dir=$(mktemp -d "${TMPDIR:-/tmp}/velkor-launcher.XXXXXX") || exit 1
xvfb=
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
fresh_data() { mktemp -d "$dir/data.XXXXXX"; }

"$launcher" --help | grep -q -- "--log" || fail "--help names --log"
"$launcher" --version | grep -Eq '^velkor-chess [0-9]+\.[0-9]+' || fail "--version prints the version"
"$launcher" --no-such-option 2>/dev/null; [[ $? -eq 2 ]] || fail "an unknown option gives status 2"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$(fresh_data)" "$launcher" 2>&1)
status=$?
[[ $status -eq 1 ]] || fail "without a display the status is 1, got $status"
[[ $(printf '%s\n' "$out" | wc -l) -eq 1 && -n $out ]] || fail "without a display one line, got: $out"

if command -v Xvfb >/dev/null; then
    # The server picks a free display number and writes it out, so tests
    # running side by side never share one.
    Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [[ -s $dir/display ]] && break; sleep 0.1; done
    display=":$(head -n 1 "$dir/display")"
    [[ $display != ":" ]] || fail "Xvfb did not start"
    for signal in TERM INT; do
        DISPLAY=$display SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$(fresh_data)" "$launcher" &
        game=$!
        # Signal the game once its window is up, so a slow start on a busy
        # machine is not mistaken for a slow end.
        timeout 30 xdotool search --sync --pid "$game" >/dev/null 2>&1 || sleep 2
        kill -s "$signal" "$game"
        for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$game" 2>/dev/null; then
            fail "SIG$signal did not end the game within 5 s"
            kill -9 "$game"
        fi
        wait "$game"
        status=$?
        [[ $status -eq 0 ]] || fail "SIG$signal ends with status 0, got $status"
    done
fi

[[ $failures -eq 0 ]] && echo "launcher checks passed"
exit $((failures > 0))
