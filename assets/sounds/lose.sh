# A game lost: a gentle fall through a minor chord, low and unhurried.
notes=(440:0 349.23:0.18 293.66:0.36 220:0.56)
names=()
for note in "${notes[@]}"; do
  f=${note%%:*} at=${note##*:}
  layer "m$f" 1.0 pluck "$f"
  shape "m$f" fade l 0.002 0 0.95 lowpass 2500
  delay "m$f" "$at"
  names+=("m$f")
done
mix mix "${names[@]}"
shape mix reverb 40 60 60
peak=-6
fade_out=0.25
