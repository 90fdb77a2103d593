#!/usr/bin/env bash
# Renders one sound effect: render.sh <sox> <recipe> <output.mp3>.
# A recipe is a bash fragment that builds its layers with the helpers below
# and leaves its result in "$work/mix.wav". Every effect then gets the same
# finish: a few milliseconds of fade at both ends, so nothing clicks, and a
# peak well below full scale, so nothing clips after encoding.
set -euo pipefail
sox=$1
recipe=$2
output=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
peak=-4     # dBFS of the loudest sample; a recipe may lower it
fade_out=0.03

# layer NAME SECONDS SYNTH-ARGS... [EFFECTS...]: one synthesised mono layer.
layer() {
  local name=$1 seconds=$2
  shift 2
  "$sox" -q -n -r "$rate" -c 1 -b 16 "$work/$name.wav" synth "$seconds" "$@"
}
# shape NAME EFFECTS...: runs effects on a layer in place.
shape() {
  local name=$1
  shift
  "$sox" -q "$work/$name.wav" "$work/$name.tmp.wav" "$@"
  mv "$work/$name.tmp.wav" "$work/$name.wav"
}
# delay NAME SECONDS: puts silence in front of a layer.
delay() { shape "$1" pad "$2" 0; }
# mix OUT LAYERS...: sums layers (each scaled down, so the sum cannot clip).
mix() {
  local out=$1
  shift
  local inputs=()
  for l in "$@"; do inputs+=("$work/$l.wav"); done
  if [[ $# -eq 1 ]]; then cp "${inputs[0]}" "$work/$out.wav"; else "$sox" -q -m "${inputs[@]}" "$work/$out.wav"; fi
}
times() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a * b }'; }
# knock NAME PITCH SECONDS: a struck piece of hard wood, a damped body tone
# under a short bright transient.
knock() {
  local name=$1 pitch=$2 seconds=$3
  layer "$name.body" "$seconds" sine "$pitch"
  shape "$name.body" fade l 0.0015 0 "$seconds"
  layer "$name.ring" "$(times "$seconds" 0.4)" sine "$(times "$pitch" 2.76)"
  shape "$name.ring" fade q 0.001 0 "$(times "$seconds" 0.4)" gain -6
  layer "$name.hit" 0.025 brownnoise
  shape "$name.hit" highpass 900 lowpass 5000 fade q 0.001 0 0.024
  layer "$name.thump" "$seconds" sine "$(times "$pitch" 0.5)"
  shape "$name.thump" fade l 0.001 0 "$seconds"
  mix "$name" "$name.body" "$name.ring" "$name.hit" "$name.thump"
}

# shellcheck source=/dev/null
source "$recipe"

"$sox" -q "$work/mix.wav" -C 160 "$output" fade h 0.004 0 "$fade_out" gain -n "$peak"
