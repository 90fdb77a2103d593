#!/usr/bin/env bash
# Lays the twelve built piece pictures out on both square colours, at full
# size and at the seat panel's 0.41, enlarged for a close look:
#   assets/tools/contact-sheet.sh <build>/share/velkor-chess out.png
# Needs ImageMagick.
set -euo pipefail
share=${1:?packaged folder}
out=${2:?output picture}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chess=$share/img_portrait/game/chess
rows=()
for team in W B; do
  for square in efd7ab a8713f; do
    cells=()
    for type in P N B R Q K; do
      cell=$work/$team$type$square.png
      convert -size 85x85 "xc:#$square" "$chess/$type$team.png" -gravity south -composite "$cell"
      cells+=("$cell")
    done
    convert "${cells[@]}" +append "$work/row$team$square.png"
    rows+=("$work/row$team$square.png")
  done
done
convert "${rows[@]}" -append "$work/full.png"
convert "$work/full.png" -resize 41% -scale 200% "$work/small.png"
convert "$work/full.png" -scale 200% "$work/small.png" -background '#14233f' -gravity center -append "$out"
