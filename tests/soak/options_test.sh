#!/usr/bin/env bash
# The soak program's command line: help, a refusal of anything it does not
# know before a game is played, and its results alone on standard output, the
# game's log and the chess engine's lines only with --log, on standard error.
# Usage: options_test.sh <path to soak>
set -uo pipefail
soak=$1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

out=$("$soak" --help)
status=$?
[[ $status -eq 0 ]] || fail "--help gives status 0, got $status"
grep -q -- "--monkey" <<<"$out" || fail "--help names --monkey"

# Each of these is refused with the usage and status 2, and no game starts:
# a game would print its progress and figures on standard output.
for args in "--no-such-option" "--games" "--games ten" "--games -3" "--games 5x" \
    "--seed" "--seed 1.5" "--plies 99999999999" "-h2" "games 3"; do
    # shellcheck disable=SC2086
    out=$(timeout 20 "$soak" $args 2>"${TMPDIR:-/tmp}/soak-options.$$")
    status=$?
    err=$(cat "${TMPDIR:-/tmp}/soak-options.$$")
    [[ $status -eq 2 ]] || fail "'$args' gives status 2, got $status"
    [[ -z $out ]] || fail "'$args' played: $out"
    grep -q "^Usage: soak" <<<"$err" || fail "'$args' shows the usage, got: $err"
done

# One short game against the computer: every line on standard output is a
# result, "<name> <number>" or the progress line.
results='^(progress .*|[A-Za-z_.:/]+ -?[0-9][0-9.e+-]*)$'
for log in "" "--log"; do
    # shellcheck disable=SC2086
    out=$(timeout 60 "$soak" --games 1 --plies 6 $log 2>"${TMPDIR:-/tmp}/soak-options.$$")
    status=$?
    err=$(cat "${TMPDIR:-/tmp}/soak-options.$$")
    [[ $status -eq 0 ]] || fail "a short run${log:+ with $log} gives status 0, got $status: $err"
    grep -q "^computer_answers [1-9]" <<<"$out" || fail "the computer did not answer${log:+ with $log}: $out"
    others=$(grep -vE "$results" <<<"$out")
    [[ -z $others ]] || fail "standard output${log:+ with $log} holds more than results: $(head -3 <<<"$others")"
    if [[ -n $log ]]; then
        grep -q "^info depth " <<<"$err" || fail "--log shows no engine line on standard error"
    else
        [[ -z $err ]] || fail "without --log, standard error holds: $(head -3 <<<"$err")"
    fi
done
rm -f "${TMPDIR:-/tmp}/soak-options.$$"

[[ $failures -eq 0 ]] && echo "soak option checks passed"
exit $((failures > 0))
