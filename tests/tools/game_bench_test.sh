#!/bin/sh
# The bench's quick run prints its eight figures, in order, one per line as
# "<name> <number>", and nothing else. Speed is not judged here.
set -eu
tool="$1"
out=$("$tool" --quick)
names=$(printf '%s\n' "$out" | awk '{print $1}' | tr '\n' ' ')
expected='start_ms select_ms move_ms draw_offer_ms hint_ms frame_ms peak_mb growth_mb '
[ "$names" = "$expected" ] || { echo "figures: $names"; printf '%s\n' "$out"; exit 1; }
printf '%s\n' "$out" | awk '
  NF != 2 || $2 !~ /^-?[0-9]+(\.[0-9]+)?$/ { print "not a figure: " $0; bad = 1 }
  $1 != "growth_mb" && $2 < 0 { print "negative: " $0; bad = 1 }
  ($1 == "start_ms" || $1 == "peak_mb") && $2 <= 0 { print "not measured: " $0; bad = 1 }
  END { exit bad }'
# A wrong argument is refused with the usage and no figures.
if "$tool" --slow >/dev/null 2>&1; then echo "an unknown argument was taken"; exit 1; fi
[ -z "$("$tool" --slow 2>/dev/null || true)" ] || { echo "figures after a refused argument"; exit 1; }
