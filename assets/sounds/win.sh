# A game won: a warm marimba run up a major chord, resting on the octave.
notes=(523.25:0 659.25:0.11 783.99:0.22 1046.5:0.36)
names=()
for note in "${notes[@]}"; do
  f=${note%%:*} at=${note##*:}
  layer "m$f" 0.9 pluck "$f"
  shape "m$f" fade l 0.002 0 0.85 lowpass 3500
  layer "o$f" 0.5 sine "$f"
  shape "o$f" fade l 0.002 0 0.48 gain -6
  mix "v$f" "m$f" "o$f"
  delay "v$f" "$at"
  names+=("v$f")
done
mix mix "${names[@]}"
shape mix reverb 40 50 60
peak=-5
fade_out=0.2
