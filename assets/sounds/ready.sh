# Ready to play: two plucked notes a fourth apart.
layer a 0.35 pluck 523.25
shape a fade l 0.002 0 0.32 lowpass 3500
layer b 0.5 pluck 698.46
shape b fade l 0.002 0 0.46 lowpass 3500
delay b 0.13
mix mix a b
peak=-6
fade_out=0.08
