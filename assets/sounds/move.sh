# One step through a replay: a light, dry tap of a smaller piece of wood.
knock tap 760 0.08
shape tap highpass 300
mv "$work/tap.wav" "$work/mix.wav"
peak=-7
