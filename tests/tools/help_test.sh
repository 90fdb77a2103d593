#!/usr/bin/env bash
# The programs answer --help alike: the usage, named after the program, on
# standard output, nothing on standard error and status 0. An option that a
# program does not know is refused with status 2, a message that names it on
# standard error and nothing on standard output. engine_bench takes any
# words as the benchmark's own settings, so only its help is checked.
# Usage: help_test.sh <program>...
set -uo pipefail
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
err="${TMPDIR:-/tmp}/help-test.$$"

for program in "$@"; do
    name=$(basename "$program")
    out=$(timeout 20 "$program" --help 2>"$err")
    status=$?
    [[ $status -eq 0 ]] || fail "$name --help gives status 0, got $status"
    grep -q "^Usage: $name" <<<"$out" || fail "$name --help shows its usage, got: $out"
    [[ ! -s $err ]] || fail "$name --help writes to standard error: $(head -3 "$err")"

    [[ $name == engine_bench ]] && continue
    out=$(timeout 20 "$program" --no-such-option 2>"$err")
    status=$?
    [[ $status -eq 2 ]] || fail "$name refuses an unknown option with status 2, got $status"
    [[ -z $out ]] || fail "$name writes to standard output on a refusal: $(head -3 <<<"$out")"
    grep -q -- "--no-such-option" "$err" || fail "$name names the unknown option: $(head -3 "$err")"
done
rm -f "$err"

[[ $failures -eq 0 ]] && echo "help checks passed for $#"
exit $((failures > 0))
