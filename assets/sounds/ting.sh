# Promotion: a bright little chime that climbs.
for note in 1046.5:0 1318.5:0.07 1568:0.14 2093:0.21; do
  f=${note%%:*} at=${note##*:}
  layer "n$f" 0.5 sine "$f"
  shape "n$f" fade l 0.002 0 0.48
  delay "n$f" "$at"
done
mix mix n1046.5 n1318.5 n1568 n2093
shape mix reverb 30 50 40
peak=-7
fade_out=0.1
