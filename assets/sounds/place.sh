# A piece set down on the board: a full, low wooden tock.
knock set 330 0.16
shape set lowpass 3200
mv "$work/set.wav" "$work/mix.wav"
peak=-3
