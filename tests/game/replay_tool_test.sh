#!/bin/sh
# The replay tool reproduces games by taps: a mate, a refused step, an undo
# and a castle played again, promotions named and unnamed, one line per step
# and one end line per game.
set -eu
tool="$1"
out=$(printf '%s\n' \
  'e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7 a7a6' \
  'f2f3 e7e5 undo e7e5' \
  'e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 undo g8f6 e1g1' \
  'e2e4 d7d5 e4d5 hint d8d5 e7e8q' \
  'e2e4q' \
  'a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8' \
  'a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8n' | "$tool")
expect() {
  printf '%s\n' "$out" | grep -qxF -- "$1" || { echo "missing: $1"; printf '%s\n' "$out"; exit 1; }
}
expect 'h5f7 r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR -'
expect 'end 3'
expect 'a7a6 refused'
expect 'e7e5 refused'
expect 'e2e4 rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR a7a5,a7a6,b7b5,b7b6,b8a6,b8c6,c7c5,c7c6,d7d5,d7d6,e7e5,e7e6,f7f5,f7f6,g7g5,g7g6,g8f6,g8h6,h7h5,h7h6'
expect 'e7e8q refused'
expect 'e2e4q refused'
expect 'b7a8 refused'
printf '%s\n' "$out" | grep -q '^b7a8n N2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR ' ||
  { echo "the promotion to a knight was not played"; exit 1; }
printf '%s\n' "$out" | grep -q '^undo rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR a2a3,' ||
  { echo "the undo did not take both moves back"; exit 1; }
printf '%s\n' "$out" | grep -q '^e1g1 r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 ' ||
  { echo "castling was not played"; exit 1; }
[ "$(printf '%s\n' "$out" | grep -c '^e1g1 ')" -eq 2 ] || { echo "castling was not played again"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 54 ] || { echo "unexpected lines"; printf '%s\n' "$out"; exit 1; }
