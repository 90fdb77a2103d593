#!/usr/bin/env bash
# The launcher's promises on the command line: help and version, a clear
# refusal without a display, and a prompt clean end on SIGTERM and SIGINT.
# Usage: launcher_test.sh <path to velkor-chess>
set -uo pipefail
launcher=$1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

"$launcher" --help | grep -q -- "--log" || fail "--help names --log"
"$launcher" --version | grep -Eq '^velkor-chess [0-9]+\.[0-9]+' || fail "--version prints the version"
"$launcher" --no-such-option 2>/dev/null; [[ $? -eq 2 ]] || fail "an unknown option gives status 2"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$(mktemp -d)" "$launcher" 2>&1)
status=$?
[[ $status -eq 1 ]] || fail "without a display the status is 1, got $status"
[[ $(printf '%s\n' "$out" | wc -l) -eq 1 && -n $out ]] || fail "without a display one line, got: $out"

if command -v Xvfb >/dev/null; then
    display=":$((90 + RANDOM % 9))$((RANDOM % 10))"
    Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    sleep 1
    for signal in TERM INT; do
        DISPLAY=$display SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$(mktemp -d)" "$launcher" &
        game=$!
        sleep 2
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
