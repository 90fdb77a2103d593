# Check: two low wooden bell strokes, a warning but never a shout.
layer a 0.34 pluck 392
shape a fade l 0.002 0 0.3 lowpass 3200
layer b 0.42 pluck 311.13
shape b fade l 0.002 0 0.38 lowpass 3200
delay b 0.15
knock wood 420 0.1
mix mix a b wood
peak=-5
fade_out=0.08
