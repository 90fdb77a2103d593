# A piece lifted to travel: a soft felt-on-wood brush, rising a little.
layer brush 0.11 pinknoise
shape brush bandpass 900 2q lowpass 2500 fade q 0.03 0 0.07
knock lift 620 0.05
shape lift gain -8
mix mix brush lift
peak=-9
